// The complete substructure matcher: a query prepared once, targets given as records or as
// targets prepared once for many queries. The searches run without the interpreter lock.
#include <pybind11/stl.h>

#include <mutex>
#include <optional>
#include <vector>

#include "bindings.h"
#include "records/MolRecord.h"

namespace chemdesk_python {

namespace py = pybind11;

namespace {

// A record's table made ready for many queries; Python keeps the record alive, and records
// cannot be changed from Python.
class Target {
 public:
  explicit Target(const bex::TMolRecord& Record) : FTarget(Record.Table()) {}

  // The target makes its screen on first use, so threads take turns with it.
  bool MatchedBy(const bex::TSubstructMatcher& Matcher) const {
    // The lock is held for the whole match. Two threads screening the same Target run one after
    // the other, while matches on different Targets proceed side by side.
    const std::lock_guard<std::mutex> one(FUse);
    return Matcher.Matches(FTarget);
  }

 private:
  bex::TMatchTarget FTarget;
  // The mutex is mutable so that the const MatchedBy can lock it. Because a mutex can be neither
  // copied nor moved, neither can a Target.
  mutable std::mutex FUse;
};

using Mapping = std::vector<int32_t>;  // the target atom of each query atom, in query order

// Matcher takes no lock of its own. Each search releases the interpreter lock, so several Python
// threads can search with one Matcher at the same time, and only a shared Target makes them wait.
class Matcher {
 public:
  // FAtoms is declared before FMatcher, so it is initialized first from the same query table. The
  // empty-query check runs only after FMatcher has been built, so a query with no atoms still gets
  // a matcher constructed before the ValueError is thrown.
  Matcher(const bex::TMolRecord& Query, bool Bonds, bool Charges, bool Isotopes)
      : FAtoms(Query.Table().GetNAtoms()),
        FMatcher(Query.Table(),
                 {.CompareBonds = Bonds, .CompareCharges = Charges, .CompareIsotopes = Isotopes}) {
    if (FAtoms == 0) throw py::value_error("the query has no atoms");
  }

  bool Matches(const bex::TMolRecord& Record) const {
    // Record is only borrowed here. The Python argument keeps it alive for the duration of the
    // call, even while the interpreter lock is released.
    const py::gil_scoped_release unlocked;
    return FMatcher.Matches(Record.Table());
  }

  // This is bound as the second overload of "matches". pybind11 tries overloads in registration
  // order, so a Record argument reaches Matches and a Target reaches this one.
  bool MatchesPrepared(const Target& Prepared) const {
    const py::gil_scoped_release unlocked;
    // The interpreter lock is released before the Target's mutex is taken. A thread waiting for a
    // busy Target therefore does not stall every other Python thread.
    return Prepared.MatchedBy(FMatcher);
  }

  std::optional<Mapping> Match(const bex::TMolRecord& Record) const {
    bex::TAtomMapping mapping;
    bool found = false;
    {
      const py::gil_scoped_release unlocked;
      found = FMatcher.Matches(Record.Table(), &mapping);
    }
    if (!found) return std::nullopt;
    return MappingOf(mapping);
  }

  std::vector<Mapping> AllMatches(const bex::TMolRecord& Record, int64_t Limit) const {
    std::vector<Mapping> mappings;
    const py::gil_scoped_release unlocked;
    FMatcher.ForEachMatch(Record.Table(), [&](const bex::TAtomMapping& Found) {
      mappings.push_back(MappingOf(Found));
      // Returning false stops the search. With Limit 2, the first match leaves size 1 < 2 and the
      // search goes on; the second leaves size 2, which is not < 2, so it stops with two mappings.
      // A Limit of 0 or less never stops it early.
      return Limit <= 0 || static_cast<int64_t>(mappings.size()) < Limit;
    });
    return mappings;
  }

  int64_t CountUnique(const bex::TMolRecord& Record) const {
    const py::gil_scoped_release unlocked;
    return FMatcher.CountUniqueMatches(Record.Table());
  }

 private:
  Mapping MappingOf(const bex::TAtomMapping& Found) const {
    Mapping mapping;
    // Found is indexed by 1-based query atom, while the result is 0-based. For a three-atom query
    // with Found[1]=5, Found[2]=6 and Found[3]=9, the result is [5, 6, 9].
    for (int32_t q = 1; q <= FAtoms; ++q) mapping.push_back(Found[q]);
    return mapping;
  }

  int32_t FAtoms;
  bex::TSubstructMatcher FMatcher;
};

}  // namespace

// Target is registered before Matcher so that the signature shown for the prepared "matches"
// overload names the Python type.
void BindMatcher(py::module_& Module) {
  py::class_<Target>(Module, "Target",
                     "A record prepared once to be screened for many queries; the record must "
                     "stay as it is while the target lives.")
      .def(py::init<const bex::TMolRecord&>(), py::arg("record"), py::keep_alive<1, 2>());
  py::class_<Matcher>(Module, "Matcher",
                      "The exact substructure search: every query atom gets its own target "
                      "atom of its element, every query bond a target bond.")
      .def(py::init<const bex::TMolRecord&, bool, bool, bool>(), py::arg("query"), py::kw_only(),
           py::arg("bonds") = false, py::arg("charges") = false, py::arg("isotopes") = false,
           "Prepares the query record's structure (copied). bonds, charges, isotopes: those "
           "must agree too. ValueError for a query without atoms.")
      .def("matches", &Matcher::Matches, py::arg("target"),
           "True when the query occurs in the target record.")
      .def("matches", &Matcher::MatchesPrepared, py::arg("target"),
           "True when the query occurs in the prepared target.")
      .def("match", &Matcher::Match, py::arg("target"),
           "The first match as the target atom of each query atom; None when there is none.")
      .def("all_matches", &Matcher::AllMatches, py::arg("target"), py::arg("limit") = 0,
           "Every match (symmetric copies included), at most limit when limit > 0.")
      .def("count_unique", &Matcher::CountUnique, py::arg("target"),
           "The number of matches on different sets of target atoms.");
}

}  // namespace chemdesk_python
