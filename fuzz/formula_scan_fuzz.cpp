// Fuzzes the formula parser with bracket groups: at most 20 parts, and a formula whose parts
// all print must parse back from its printed text to the same parts.
#include "formula_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  chemdesk_fuzz::FuzzFormulaParser(Data, Size, &bex::TMolForm::ScanMolFormula);
  return 0;
}
