// SMILES, identity and InChI for Python: a record from a SMILES string (laid out, so it draws),
// its canonical SMILES, whether two records hold the same molecule, and its InChI and key.
#include <pybind11/stl.h>

#include "bindings.h"
#include "records/InChI.h"
#include "records/RecordLayout.h"
#include "records/Smiles.h"

namespace py = pybind11;

namespace chemdesk_python {

namespace {

// Reads and lays out with the interpreter lock released; the ValueError carrying the reader's
// column and reason is thrown only after the block ends and the lock is held again.
bex::TMolRecord FromSmiles(const std::string& Text) {
  bex::TMolRecord record;
  bool read = false;
  {
    const py::gil_scoped_release release;
    read = bex::ReadSmiles(Text, record);
    // A SMILES record has no coordinates, so it gets a 2D layout here and can be drawn.
    if (read) bex::LayOutIfMissing(record);
  }
  if (!read) throw py::value_error(record.Error);
  return record;
}

std::string CanonicalSmiles(const bex::TMolRecord& Record, bool Isomeric, bool Aromatic) {
  // An unread record's table is empty or partial, so it is refused instead of written.
  if (!Record.Ok) throw py::value_error("a record that could not be read has no SMILES");
  const py::gil_scoped_release release;
  return bex::WriteSmiles(Record, {Isomeric, Aromatic});
}

py::object InChIOf(const bex::TMolRecord& Record) {
  // None covers both an unread record and a structure the InChI library rejected; its message is
  // dropped.
  if (!Record.Ok) return py::none();
  bex::TInChI inchi;
  {
    const py::gil_scoped_release release;
    inchi = bex::RecordInChI(Record);
  }
  if (!inchi.Ok) return py::none();
  return py::make_tuple(inchi.InChI, inchi.Key);
}

}  // namespace

void BindSmiles(py::module_& Module) {
  // Extends the Record class BindRecords registered, so BindRecords must run before BindSmiles.
  auto record = py::reinterpret_borrow<py::class_<bex::TMolRecord>>(Module.attr("Record"));
  record
      .def_static("from_smiles", &FromSmiles, py::arg("smiles"),
                  "A record of one SMILES string, laid out in 2D; ValueError (column and reason) "
                  "when it cannot be read.")
      .def("smiles", &CanonicalSmiles, py::arg("isomeric") = true, py::arg("aromatic") = true,
           "The canonical SMILES: one text per molecule, whatever its numbering or Kekulé form.")
      .def(
          "same_molecule",
          [](const bex::TMolRecord& A, const bex::TMolRecord& B) {
            // A record that was not read never matches, not even another unread one.
            return A.Ok && B.Ok && bex::SameMolecule(A, B);
          },
          py::arg("other"), "True when both records hold the same molecule.")
      .def_property_readonly("inchi", &InChIOf,
                             "(InChI, InChIKey) of the standard InChI; None when there is none.");
}

}  // namespace chemdesk_python
