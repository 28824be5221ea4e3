// Printing a formula: each part as symbol and count, in format 1 with its mass number in front,
// so that the printed text parses back to the same parts.
#include <string>

#include "chemdata/BEX_CData.h"
#include "formula/BEX_cform.h"

namespace bex {

std::string TMolForm::AsString(int32_t fmt) const {
  if (FBFLeng < 1 || FBFLeng > kMaxFormParts) return "";
  std::string text;
  for (int32_t k = 1; k <= FBFLeng; ++k)
    text += ChemElem(FAtNum[k], FAtWgt[k], FAtCnt[k], static_cast<uint8_t>(fmt)) + ' ';
  return text;
}

std::string TMolForm::ChemElem(int32_t AtNr, int32_t AtWt, int32_t Count, uint8_t fmt) {
  if (AtNr < 1 || AtNr > kMaxElement || Count < 1) return "";
  const std::string symbol = (AtNr == 1 && AtWt == 2) ? "D" : CElemSymb(AtNr);
  const std::string count = Count > 1 ? std::to_string(Count) : "";
  if (fmt == 1) return std::to_string(AtWt) + symbol + count;
  return symbol + count;
}

}  // namespace bex
