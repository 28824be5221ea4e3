// TMolForm's search by mass: the bounds and the current combination live in the object, and
// each find call delivers the next fitting combination as the formula.
#include <algorithm>

#include "chemdata/BEX_CData.h"
#include "formula/BEX_cform.h"
#include "formula/mass_search_plan.h"
#include "platform/SysUtils.h"

namespace bex {

namespace {

// An element's side in "H + F + Cl + Br + I <= 2 C + N + 2", moved to the left.
int32_t PlausibilityTerm(int32_t AtNum) {
  switch (AtNum) {
    case 1:
    case 9:
    case 17:
    case 35:
    case 53:
      return 1;
    case 6:
      return -2;
    case 7:
      return -1;
    default:
      return 0;
  }
}

TSearchBox MakeBox(const TFormulaRec& Low, const TFormulaRec& High, bool Nominal) {
  TSearchBox box;
  box.n = High.FLeng;
  for (int32_t k = 0; k < box.n; ++k) {
    const int32_t entry = k + 1;
    box.weight[k] = Nominal ? High.AtWgt[entry] : ExactAtWeight(High.AtNum[entry]);
    box.high[k] = High.AtCnt[entry];
    // A low bound above the high one leaves the count at the high one.
    box.low[k] = std::min<int32_t>(Low.AtCnt[entry], box.high[k]);
    box.plausTerm[k] = PlausibilityTerm(High.AtNum[entry]);
  }
  return box;
}

}  // namespace

bool AppendSearchBound(TFormulaRec& LowF, TFormulaRec& HighF, int32_t AtNum, int32_t AtWgt,
                       int32_t LowCount, int32_t HighCount) {
  if (HighF.FLeng < 0 || HighF.FLeng >= kMaxFormParts) return false;
  const int32_t k = ++HighF.FLeng;
  LowF.FLeng = k;
  LowF.AtNum[k] = HighF.AtNum[k] = static_cast<uint8_t>(AtNum);
  LowF.AtWgt[k] = HighF.AtWgt[k] = static_cast<uint8_t>(AtWgt);
  LowF.AtCnt[k] = static_cast<uint8_t>(LowCount);
  HighF.AtCnt[k] = static_cast<uint8_t>(HighCount);
  return true;
}

bool TMolForm::InitFindFormula(double mass, double tol, const TFormulaRec& LowF,
                               const TFormulaRec& HighF) {
  FMassBForm = mass;
  FTolBForm = tol;
  FLowBForm = LowF;
  FHighBForm = HighF;
  for (int32_t k = 1; k <= std::min(HighF.FLeng, kMaxFormParts); ++k)
    FPermutCnt[k] = HighF.AtCnt[k];
  return true;
}

bool TMolForm::FindFormulaNominalMass(bool CheckPlausibility) {
  return FindFormulaIntern(true, CheckPlausibility);
}

bool TMolForm::FindFormulaExactMass(bool CheckPlausibility) {
  return FindFormulaIntern(false, CheckPlausibility);
}

bool TMolForm::FindFormulaIntern(bool Nominal, bool CheckPlausibility) {
  const int32_t n = FHighBForm.FLeng;
  if (n < 1 || n > kMaxFormParts) return false;  // no elements to search: leave all as it is
  const TSearchBox box = MakeBox(FLowBForm, FHighBForm, Nominal);
  TSearchTarget target;
  target.nominal = Nominal;
  target.mass = FMassBForm;
  target.tol = FTolBForm;
  target.nominalMass = static_cast<double>(Round(FMassBForm));
  target.checkPlausibility = CheckPlausibility;

  TSearchCounts state{};
  for (int32_t k = 0; k < n; ++k) state[k] = FPermutCnt[k + 1];
  if (!FSearchCache) FSearchCache = std::make_unique<TFormulaSearchCache>();
  TSearchCounts fit{};
  const bool found = FSearchCache->PlanFor(box, Nominal).FindFrom(target, state, fit);
  if (found) {
    FBFLeng = n;
    for (int32_t k = 1; k <= n; ++k) {
      FAtNum[k] = FHighBForm.AtNum[k];
      FAtWgt[k] = FHighBForm.AtWgt[k];
      FAtCnt[k] = static_cast<uint8_t>(fit[k - 1]);
    }
    state = fit;
    StepDown(box, state);
  } else {
    state = box.high;  // the enumeration ran out; the next call starts a new pass
  }
  for (int32_t k = 0; k < n; ++k) FPermutCnt[k + 1] = state[k];
  Refresh();
  return found;
}

}  // namespace bex
