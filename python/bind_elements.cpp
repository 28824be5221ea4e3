// Element data, isotopes, CAS numbers, EDX lines and name compression as module functions. An
// atomic number outside the table raises ValueError instead of giving "" or 0.
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bindings.h"
#include "chemdata/BEX_CData.h"

namespace chemdesk_python {

namespace py = pybind11;

namespace {

// The valid range is 1..kMaxElement. The number is returned unchanged, so the check can be used
// inline.
int32_t CheckedAtomicNumber(int32_t AtNum) {
  if (AtNum < 1 || AtNum > bex::kMaxElement)
    throw py::value_error("atomic number must be 1.." + std::to_string(bex::kMaxElement) +
                          ", not " + std::to_string(AtNum));
  return AtNum;
}

// An element given by its atomic number or its exact symbol.
int32_t ElementOf(const py::object& Element) {
  if (py::isinstance<py::str>(Element)) {
    const auto symbol = Element.cast<std::string>();
    const int32_t z = bex::AtomicNumber(symbol);
    // AtomicNumber returns 0 for an unknown symbol, and that 0 becomes ValueError here.
    if (z == 0) throw py::value_error("no element has the symbol '" + symbol + "'");
    return z;
  }
  return CheckedAtomicNumber(Element.cast<int32_t>());
}

py::dict ElementData(const py::object& Element) {
  // An invalid element raises here, before any table lookup is made.
  const int32_t z = ElementOf(Element);
  int32_t column = 0, row = 0;
  // PerSysCoord reports the periodic-table position through its two output arguments.
  bex::PerSysCoord(z, column, row);
  py::list isotopes;
  for (const bex::TIsotope& isotope : bex::ElementIsotopes(z))
    isotopes.append(py::make_tuple(isotope.MassNumber, isotope.Mass, isotope.Abundance));
  py::dict data;
  data["Z"] = z;
  data["symbol"] = bex::CElemSymb(z);
  data["name"] = bex::CElemName(z);
  data["nominal"] = bex::IntAtWeight(z);
  data["exact"] = bex::ExactAtWeight(z);
  data["chemical"] = bex::ChemAtWeight(z);
  data["standard"] = bex::StandardAtWeight(z);
  data["outer_electrons"] = bex::NumOuterElectrons(z);
  data["config"] = bex::ShortElectronConfig(z);
  data["full_config"] = bex::FullElectronConfig(z);
  data["vdw_radius"] = bex::VDWRadius(z);
  data["column"] = column;
  data["row"] = row;
  data["most_abundant_isotope"] = bex::MostAbundantIsotope(z);
  data["isotopes"] = isotopes;
  return data;
}

int32_t ParseCAS(const std::string& Text) {
  int32_t number = 0;
  // ConvertStrToCASNr fills number and reports whether parsing and the check digit succeeded; a
  // false result raises ValueError.
  if (!bex::ConvertStrToCASNr(Text, number))
    throw py::value_error("'" + Text + "' is not a CAS number with a right check digit");
  return number;
}

std::tuple<double, double, double> EDXLines(int32_t AtNum) {
  double k = 0.0, l = 0.0, m = 0.0;
  // A negative result marks an atomic number without tabulated lines. The number is not
  // range-checked here, so GetEDXLines alone decides.
  if (bex::GetEDXLines(AtNum, k, l, m) < 0)
    throw py::value_error("EDX lines are tabulated for atomic numbers 4..92, not " +
                          std::to_string(AtNum));
  return {k, l, m};
}

std::vector<std::pair<double, int32_t>> EDXLinesBetween(double Low, double High) {
  bex::TDoubleArray energies;
  bex::TIntArray atoms;
  // The returned count bounds the copy loop over both parallel arrays.
  const int32_t count = bex::GetEDXLines(Low, High, energies, atoms);
  std::vector<std::pair<double, int32_t>> lines;
  for (int32_t i = 0; i < count; ++i)
    lines.emplace_back(energies[static_cast<size_t>(i)], atoms[static_cast<size_t>(i)]);
  return lines;
}

}  // namespace

void BindElements(py::module_& Module) {
  Module.def("element", &ElementData, py::arg("element"),
             "Every datum of one element (atomic number or exact symbol) as a dict; isotopes "
             "as (mass number, mass, abundance). ValueError for an unknown element.");
  Module.def(
      "atomic_number", [](const std::string& Symbol) { return ElementOf(py::str(Symbol)); },
      py::arg("symbol"),
      "The atomic number of an exact symbol ('Co', not 'CO'); ValueError when none has it.");
  Module.def(
      "symbol", [](int32_t Z) { return bex::CElemSymb(CheckedAtomicNumber(Z)); }, py::arg("z"),
      "The symbol of element z (1..103).");
  Module.def(
      "isotope_mass",
      [](const py::object& Element, int32_t MassNumber) -> std::optional<double> {
        // A mass of 0.0 marks an isotope missing from the table, which becomes None in Python.
        const double mass = bex::IsotopeMass(ElementOf(Element), MassNumber);
        if (mass == 0.0) return std::nullopt;
        return mass;
      },
      py::arg("element"), py::arg("mass_number"),
      "The atomic mass of one isotope (AME2020); None when the isotope table lacks it.");
  Module.def(
      "chemical_weight",
      [](const py::object& Element, const std::string& Table) {
        // An unknown table name raises ValueError before any weight is looked up.
        return bex::ChemAtWeight(ElementOf(Element), WeightTableNamed(Table));
      },
      py::arg("element"), py::arg("table") = "classic",
      "The average atomic weight from the element table ('classic') or IUPAC 2021 "
      "('standard2021'); 0.0 where the table has none.");
  Module.def("cas_valid", &bex::CheckCASNr, py::arg("number"),
             "True when the check digit of a CAS number (digits run together) is right.");
  Module.def("format_cas", &bex::FormatCASNr, py::arg("number"),
             "The CAS number with its hyphens: 7732185 -> '7732-18-5'.");
  Module.def("parse_cas", &ParseCAS, py::arg("text"),
             "The number of a CAS text such as '7732-18-5'; ValueError when it is malformed or "
             "its check digit is wrong.");
  Module.def("edx_lines", &EDXLines, py::arg("z"),
             "The K, L and M line energies (keV) of element z (4..92); 0.0 where absent.");
  Module.def("edx_lines_between", &EDXLinesBetween, py::arg("low"), py::arg("high"),
             "Every EDX line from low to high keV as (energy, atomic number), by energy.");
  Module.def("compress_name", &bex::CompressChemName, py::arg("name"),
             "The name in lower case with frequent fragments coded as U+0080..U+00FF.");
  Module.def("decompress_name", &bex::DeCompressChemName, py::arg("text"),
             "The compressed name expanded again.");
}

}  // namespace chemdesk_python
