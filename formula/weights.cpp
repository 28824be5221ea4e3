// The three molecular weights: nominal from the parts' mass numbers, exact and chemical from
// the elements' tabulated weights, each summed part by part in the formula's order.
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

int32_t TMolForm::NominalMolWgt() const {
  int32_t sum = 0;
  for (int32_t k = 1; k <= FBFLeng; ++k) sum += FAtWgt[k] * FAtCnt[k];
  return sum;
}

double TMolForm::ExactMolWgt() const {
  return SumOfParts(FBFLeng, FAtNum, FAtCnt, ExactAtWeight);
}

double TMolForm::ChemMolWgt() const {
  return SumOfParts(FBFLeng, FAtNum, FAtCnt, ChemAtWeight);
}

}  // namespace bex
