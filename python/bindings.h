// The parts of the chemdesk Python module, one per subsystem, and the few types they share:
// the formula object (a TMolForm used as a value) and the conversion of option names.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <string>

#include "formula/BEX_cform.h"

namespace chemdesk_python {

void BindElements(pybind11::module_& Module);
void BindFormula(pybind11::module_& Module);
void BindRecords(pybind11::module_& Module);
void BindMatcher(pybind11::module_& Module);
void BindDrawing(pybind11::module_& Module);
void BindSmiles(pybind11::module_& Module);

/// A sum formula as a Python value: a TMolForm that never paints.
class Formula {
 public:
  Formula();
  explicit Formula(const std::string& Text);
  explicit Formula(const bex::TFormulaRec& Parts);
  Formula(const Formula& Other);
  Formula& operator=(const Formula& Other);
  Formula(Formula&&) noexcept = default;
  Formula& operator=(Formula&&) noexcept = default;
  ~Formula() = default;

  bex::TMolForm& Get() { return *FForm; }
  const bex::TMolForm& Get() const { return *FForm; }

 private:
  std::unique_ptr<bex::TMolForm> FForm;
};

/// The formula as text, parts separated by single blanks: "C2 H6 O".
std::string FormulaText(const Formula& Form);

/// The weight table named "classic" (the element table's) or "standard2021"; ValueError for
/// any other name.
bex::TWeightTable WeightTableNamed(const std::string& Name);

}  // namespace chemdesk_python
