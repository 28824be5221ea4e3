// The molecular formula of a connection table, implicit hydrogens included, copied into a
// formula control, which prints, weighs and draws it. Shared by the example programs.
#pragma once

#include <cstdint>

#include "ctab/BEX_cstruct.h"
#include "formula/BEX_cform.h"

// Gives Form the formula of Table; false (Form emptied) when the table holds more than 20
// kinds of (element, mass number).
inline bool CopyFormula(const bex::TCTab& Table, bex::TMolForm& Form) {
  Form.Clear();
  bex::TFormulaRec formula;
  if (!Table.CalcMolecularFormula(formula) || formula.FLeng == 0) return false;
  Form.SetNumAtoms(formula.FLeng);
  for (int32_t k = 1; k <= formula.FLeng; ++k) {
    Form.SetAtNum(k, formula.AtNum[k]);
    Form.SetAtWgt(k, formula.AtWgt[k]);
    Form.SetAtCnt(k, formula.AtCnt[k]);
  }
  return true;
}
