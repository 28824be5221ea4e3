// The compiled part of the chemdesk package: element data, formulas, structure records with
// SMILES and InChI, the substructure matcher and drawing, each bound in its own file. The
// library's input/output errors become chemdesk.InOutError (an OSError), its conversion
// refusals chemdesk.ConvertError.
#include "bindings.h"
#include "platform/Errors.h"

PYBIND11_MODULE(_chemdesk, module) {
  module.doc() = "chemdesk: element data, formulas, structure records, search and drawing";
  pybind11::register_exception<bex::EInOutError>(module, "InOutError", PyExc_OSError);
  pybind11::register_exception<bex::EConvertError>(module, "ConvertError", PyExc_ValueError);
  chemdesk_python::BindElements(module);
  chemdesk_python::BindFormula(module);
  chemdesk_python::BindRecords(module);
  chemdesk_python::BindSmiles(module);
  chemdesk_python::BindMatcher(module);
  chemdesk_python::BindDrawing(module);
}
