// Sum formulas: parsing, the nominal, exact, monoisotopic and chemical weights, comparison, and
// the search by mass as a Python iterator that releases the interpreter lock while it searches.
#include <pybind11/operators.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bindings.h"
#include "chemdata/BEX_CData.h"

namespace chemdesk_python {

namespace py = pybind11;

namespace {

using Part = std::tuple<int32_t, int32_t, int32_t>;  // atomic number, mass number, count

// The printed formula with single blanks between the parts: the library ends every part with
// a blank and prints a part of count 0 as nothing.
std::string Trimmed(const std::string& Text) {
  // Drops a leading blank and every blank that follows another, then a final blank: "C2  O "
  // becomes "C2 O".
  std::string text;
  text.reserve(Text.size());
  for (const char c : Text)
    if (c != ' ' || (!text.empty() && text.back() != ' ')) text.push_back(c);
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}
// Mass numbers and counts are stored in single bytes, hence the range 0..255.
void CheckByte(int32_t Value, const char* What) {
  if (Value < 0 || Value > 255)
    throw py::value_error(std::string(What) + " must be 0..255, not " + std::to_string(Value));
}

// The message states 103 literally, while the test uses kMaxElement.
int32_t CheckedElement(int32_t AtNum) {
  if (AtNum < 1 || AtNum > bex::kMaxElement)
    throw py::value_error("atomic number must be 1..103, not " + std::to_string(AtNum));
  return AtNum;
}

// An element of a bound or part: an atomic number, a symbol, "D", or a symbol with its mass
// number in front ("13C"). Gives the atomic number and the mass number (the usual one if none).
std::pair<int32_t, int32_t> ElementAndMass(const py::object& Element) {
  if (!py::isinstance<py::str>(Element)) {
    const int32_t z = CheckedElement(Element.cast<int32_t>());
    // An integer element gets its usual mass number.
    return {z, bex::IntAtWeight(z)};
  }
  const auto text = Element.cast<std::string>();
  size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  const std::string symbol = text.substr(digits);
  // Only a bare "D" means deuterium; "2D" falls through to AtomicNumber("D").
  if (symbol == "D" && digits == 0) return {1, 2};
  const int32_t z = bex::AtomicNumber(symbol);
  // At most three digits are allowed, so std::stoi cannot overflow; CheckByte then limits the mass
  // to 255. For example, "13C" gives 2 digits, symbol "C" and mass 13.
  if (z == 0 || digits > 3) throw py::value_error("'" + text + "' names no element or isotope");
  const int32_t mass = digits == 0 ? bex::IntAtWeight(z) : std::stoi(text.substr(0, digits));
  CheckByte(mass, "a mass number");
  return {z, mass};
}

Formula FromParts(const std::vector<Part>& Parts) {
  // The part count is checked before any part is stored, so the record's arrays are never overrun.
  if (Parts.size() > bex::kMaxFormParts)
    throw py::value_error("a formula holds at most 20 parts, not " + std::to_string(Parts.size()));
  bex::TFormulaRec record;
  for (const auto& [z, mass, count] : Parts) {
    CheckedElement(z);
    CheckByte(mass, "a mass number");
    CheckByte(count, "a count");
    // FLeng is incremented before each write, so the parts occupy indices 1..FLeng; PartsOf
    // likewise reads from index 1.
    ++record.FLeng;
    record.AtNum[record.FLeng] = static_cast<uint8_t>(z);
    // A mass number of 0 means the element's usual one.
    record.AtWgt[record.FLeng] = static_cast<uint8_t>(mass == 0 ? bex::IntAtWeight(z) : mass);
    record.AtCnt[record.FLeng] = static_cast<uint8_t>(count);
  }
  return Formula(record);
}

std::vector<Part> PartsOf(const Formula& Form) {
  const bex::TMolForm& form = Form.Get();
  std::vector<Part> parts;
  for (int32_t k = 1; k <= form.GetNumAtoms(); ++k)
    parts.emplace_back(form.GetAtNum(k), form.GetAtWgt(k), form.GetAtCnt(k));
  return parts;
}

std::optional<double> Monoisotopic(const Formula& Form) {
  const double mass = Form.Get().MonoisotopicMolWgt();
  // A zero mass for a non-empty formula means a part names an isotope the table lacks. An empty
  // formula gives 0.0.
  if (mass == 0.0 && Form.Get().GetNumAtoms() > 0) return std::nullopt;
  return mass;
}

bool SameFormula(const Formula& A, const Formula& B) {
  // When either formula is empty, only the part counts are compared, so two empty formulas are
  // equal and an empty one differs from any other.
  if (A.Get().GetNumAtoms() == 0 || B.Get().GetNumAtoms() == 0)
    return A.Get().GetNumAtoms() == B.Get().GetNumAtoms();
  return A.Get().CompareTo(B.Get()) == 0;
}

// The formulas within a window of a mass, one per next().
class MassSearch {
 public:
  MassSearch(double Mass, const std::vector<std::tuple<py::object, int32_t, int32_t>>& Bounds,
             double Tolerance, bool Exact, bool Plausible)
      : FExact(Exact), FPlausible(Plausible) {
    bex::TFormulaRec low, high;
    for (const auto& [element, lowCount, highCount] : Bounds) {
      const auto [z, mass] = ElementAndMass(element);
      CheckByte(lowCount, "a count");
      CheckByte(highCount, "a count");
      if (lowCount > highCount)
        throw py::value_error("the lowest count " + std::to_string(lowCount) +
                              " exceeds the highest " + std::to_string(highCount));
      // AppendSearchBound refuses an element once the bounds are full.
      if (!bex::AppendSearchBound(low, high, z, mass, lowCount, highCount))
        throw py::value_error("a mass search takes at most 20 elements");
    }
    // Each bound is validated before this check, so an empty list reaches it only after the loop
    // has done nothing.
    if (Bounds.empty()) throw py::value_error("a mass search needs at least one element");
    if (!FSearch.Get().InitFindFormula(Mass, Tolerance, low, high))
      throw py::value_error("the mass search cannot start with these bounds");
  }

  Formula Next() {
    bool found = false;
    {
      // The search runs without the interpreter lock. The mutex keeps two threads from advancing
      // the same search at once.
      const py::gil_scoped_release unlocked;
      const std::lock_guard<std::mutex> one(FNextCall);
      // Once the search is done, every later call stops at once without calling the library again.
      found = FDone    ? false
              : FExact ? FSearch.Get().FindFormulaExactMass(FPlausible)
                       : FSearch.Get().FindFormulaNominalMass(FPlausible);
    }
    if (!found) {
      FDone = true;  // a further find call would start a new pass
      throw py::stop_iteration();
    }
    // Returns a copy of the formula just found, made with the lock held, so later calls do not
    // change it.
    return FSearch;
  }

 private:
  Formula FSearch;
  bool FExact, FPlausible, FDone = false;
  std::mutex FNextCall;  // threads may share a search while the interpreter lock is released
};

}  // namespace

// Every constructor starts here with an invisible, cleared form that this Formula alone owns.
Formula::Formula() : FForm(std::make_unique<bex::TMolForm>()) {
  FForm->SetVisible(false);
  FForm->Clear();
}

Formula::Formula(const std::string& Text) : Formula() {
  FForm->SetMolFormula(Text);
}

Formula::Formula(const bex::TFormulaRec& Parts) : Formula() {
  FForm->SetParts(Parts);
}

// The copy gets a new form of its own and takes the other's contents by Assign, so no form is
// shared.
Formula::Formula(const Formula& Other) : Formula() {
  FForm->Assign(Other.FForm.get());
}

Formula& Formula::operator=(const Formula& Other) {
  FForm->Assign(Other.FForm.get());
  return *this;
}

std::string FormulaText(const Formula& Form) {
  // Argument 0 prints without mass numbers; text_with_masses uses 1.
  return Trimmed(Form.Get().AsString(0));
}

bex::TWeightTable WeightTableNamed(const std::string& Name) {
  if (Name == "classic") return bex::wtClassic;
  if (Name == "standard2021") return bex::wtStandard2021;
  throw py::value_error("the weight table is 'classic' or 'standard2021', not '" + Name + "'");
}

void BindFormula(py::module_& Module) {
  py::class_<Formula>(Module, "Formula", "A sum formula: parts, weights and comparison.")
      .def(py::init([](const std::string& Text) {
             Formula form(Text);
             // Blank or empty text gives an empty formula; only non-blank text that yields no
             // parts raises ValueError.
             if (form.Get().GetNumAtoms() == 0 && Text.find_first_not_of(' ') != std::string::npos)
               throw py::value_error("no formula read from '" + Text +
                                     "' (symbols need a count or a blank between them: 'C H4')");
             return form;
           }),
           py::arg("text") = "",
           "Parses text such as 'C2 H6 O', '13C6 H12' or 'C2H6O'; ValueError when nothing "
           "can be read.")
      .def_static("from_parts", &FromParts, py::arg("parts"),
                  "A formula of (atomic number, mass number, count) parts; mass number 0 is "
                  "the element's usual one.")
      .def_property_readonly("parts", &PartsOf, "The parts as (atomic number, mass number, count).")
      .def_property_readonly(
          "text_with_masses", [](const Formula& F) { return Trimmed(F.Get().AsString(1)); },
          "The formula with mass numbers in front: '12C2 1H6 16O'.")
      .def_property_readonly(
          "nominal", [](const Formula& F) { return F.Get().NominalMolWgt(); },
          "The sum of mass numbers times counts.")
      .def_property_readonly(
          "exact", [](const Formula& F) { return F.Get().ExactMolWgt(); },
          "The sum of the elements' reference isotope masses (mass numbers ignored).")
      .def_property_readonly("monoisotopic", &Monoisotopic,
                             "The sum of each part's own isotope mass; None when a part names "
                             "an isotope the isotope table lacks.")
      .def_property_readonly(
          "chemical", [](const Formula& F) { return F.Get().ChemMolWgt(); },
          "The average molecular weight from the element table's atomic weights.")
      .def(
          "chemical_weight",
          [](const Formula& F, const std::string& Table) {
            // The copy takes the chosen weight table, so F's own table is left unchanged.
            Formula copy(F);
            copy.Get().SetWeightTable(WeightTableNamed(Table));
            return copy.Get().ChemMolWgt();
          },
          py::arg("table") = "classic",
          "The average weight from the 'classic' or 'standard2021' atomic weights.")
      .def(
          "compare", [](const Formula& A, const Formula& B) { return A.Get().CompareTo(B.Get()); },
          py::arg("other"),
          "0 same, 1 this holds the other and more, 2 the reverse, -1 neither, -2 one empty.")
      .def(
          "contains",
          [](const Formula& A, const Formula& B) {
            const int32_t result = A.Get().CompareTo(B.Get());
            // Result 1 means this formula holds the other and more; result 0 means the two are the
            // same.
            return result == 0 || result == 1;
          },
          py::arg("other"), "True when this formula holds every part of other.")
      .def("__eq__", &SameFormula, py::is_operator())
      .def("__hash__",
           [](const Formula& F) {
             std::vector<Part> parts = PartsOf(F);
             // The parts are sorted first, so the hash does not depend on the order in which the
             // parts are stored.
             std::sort(parts.begin(), parts.end());
             return py::hash(py::tuple(py::cast(parts)));
           })
      .def("__len__", [](const Formula& F) { return F.Get().GetNumAtoms(); })
      .def("__str__", &FormulaText)
      .def("__repr__", [](const Formula& F) { return "Formula('" + FormulaText(F) + "')"; })
      .def("__copy__", [](const Formula& F) { return Formula(F); })
      .def("__deepcopy__", [](const Formula& F, const py::dict&) { return Formula(F); });

  py::class_<MassSearch>(Module, "MassSearch",
                         "The formulas that fit a mass, one at a time, in the search's order.")
      .def(py::init<double, const std::vector<std::tuple<py::object, int32_t, int32_t>>&, double,
                    bool, bool>(),
           py::arg("mass"), py::arg("elements"), py::kw_only(), py::arg("tolerance") = 0.05,
           py::arg("exact") = false, py::arg("plausible") = false,
           "elements: (element, lowest count, highest count) with the element as an atomic "
           "number, a symbol, 'D' or '13C'. Nominal search on round(mass) unless exact, then "
           "|exact weight - mass| < tolerance; plausible keeps H + halogens <= 2 C + N + 2.")
      .def("__iter__", [](MassSearch& Search) -> MassSearch& { return Search; })
      .def("__next__", &MassSearch::Next);
}

}  // namespace chemdesk_python
