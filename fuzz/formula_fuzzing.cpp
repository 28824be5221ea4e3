// Checks of the formula parser targets.
#include "formula_fuzzing.h"

#include "invariants.h"

namespace chemdesk_fuzz {

namespace {

// Parts that print as themselves: a known element and a count of at least one.
bool AllPartsPrint(const bex::TMolForm& Formula) {
  for (int32_t k = 1; k <= Formula.GetNumAtoms(); ++k)
    if (Formula.GetAtNum(k) < 1 || Formula.GetAtNum(k) > 103 || Formula.GetAtCnt(k) < 1)
      return false;
  return true;
}

bex::TMolForm& Reused(bex::TMolForm& Formula) {
  // Transparent controls only invalidate on a change, so parsing paints nothing.
  Formula.SetTransparent(true);
  return Formula;
}

}  // namespace

void FuzzFormulaParser(const uint8_t* Data, size_t Size, FormulaParse Parse) {
  static bex::TMolForm formula, reread;
  static bex::TMolForm& parsed = Reused(formula);
  static bex::TMolForm& back = Reused(reread);
  (parsed.*Parse)(std::string(reinterpret_cast<const char*>(Data), Size));
  const int32_t parts = parsed.GetNumAtoms();
  Require(parts >= 0 && parts <= bex::kMaxFormParts, "part count " + std::to_string(parts));
  if (!AllPartsPrint(parsed)) return;
  // Without mass numbers: a part printed as "1H" before "16O" would take 16 as its count.
  const std::string printed = parsed.AsString(0);
  back.ReadFromString(printed);
  Require(back.GetNumAtoms() == parts, "part count after printing " + printed);
  for (int32_t k = 1; k <= parts; ++k)
    Require(back.GetAtNum(k) == parsed.GetAtNum(k) && back.GetAtCnt(k) == parsed.GetAtCnt(k),
            "part " + std::to_string(k) + " after printing " + printed);
}

}  // namespace chemdesk_fuzz
