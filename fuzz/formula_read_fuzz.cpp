// Fuzzes the plain formula parser (no bracket groups) with the same checks as ScanMolFormula.
#include "formula_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  chemdesk_fuzz::FuzzFormulaParser(Data, Size, &bex::TMolForm::ReadFromString);
  return 0;
}
