// The molecular weights: nominal from the parts' mass numbers, exact and chemical from the
// elements' tabulated weights, monoisotopic from the parts' isotopes, each summed part by part in
// the formula's order.
#include "chemdata/BEX_CData.h"
#include "formula/BEX_cform.h"

namespace bex {

namespace {

// Sum over the parts of the element's weight times the count, rounded after every addition.
template <typename ElementWeight>
double SumOfParts(int32_t Parts, const TFormPartBytes& AtNum, const TFormPartBytes& AtCnt,
                  ElementWeight Weight) {
  double sum = 0.0;
  for (int32_t k = 1; k <= Parts; ++k) sum = sum + Weight(AtNum[k]) * AtCnt[k];
  return sum;
}

}  // namespace

double EntryIsotopeMass(int32_t AtNum, uint8_t AtWgt) {
  if (AtWgt == 0) return IsotopeMass(AtNum, MostAbundantIsotope(AtNum));
  // An element's listed isotopes span far fewer than 256 mass numbers, so the low byte names
  // at most one of them.
  for (const TIsotope& isotope : ElementIsotopes(AtNum))
    if ((isotope.MassNumber & 0xFF) == AtWgt) return isotope.Mass;
  return 0.0;
}

int32_t TMolForm::NominalMolWgt() const {
  int32_t sum = 0;
  for (int32_t k = 1; k <= FBFLeng; ++k) sum += FAtWgt[k] * FAtCnt[k];
  return sum;
}

double TMolForm::ExactMolWgt() const {
  return SumOfParts(FBFLeng, FAtNum, FAtCnt, ExactAtWeight);
}

double TMolForm::ChemMolWgt() const {
  return SumOfParts(FBFLeng, FAtNum, FAtCnt,
                    [this](int32_t AtNum) { return ChemAtWeight(AtNum, FWeightTable); });
}

double TMolForm::MonoisotopicMolWgt() const {
  double sum = 0.0;
  for (int32_t k = 1; k <= FBFLeng; ++k) {
    if (FAtCnt[k] == 0) continue;
    const double mass = EntryIsotopeMass(FAtNum[k], FAtWgt[k]);
    if (mass == 0.0) return 0.0;
    sum += mass * FAtCnt[k];
  }
  return sum;
}

}  // namespace bex
