// Comparing two formulas by composition: parts of the same element and mass number are added
// up, whatever their order, and the two sides' totals set against each other.
#include <array>

#include "formula/BEX_cform.h"

namespace bex {

namespace {

// The balance of one isotope: this formula's atoms minus the other's.
struct TIsotopeBalance {
  int32_t atNum = 0;
  int32_t atWgt = 0;
  int32_t count = 0;
};

class TBalanceTable {
 public:
  /// Adds Count to the row of (AtNum, AtWgt), opening a row when needed; false when the
  /// table is full.
  bool Add(int32_t AtNum, int32_t AtWgt, int32_t Count) {
    for (int32_t r = 0; r < FRows; ++r) {
      if (FRow[r].atNum == AtNum && FRow[r].atWgt == AtWgt) {
        FRow[r].count += Count;
        return true;
      }
    }
    if (FRows == kMaxFormParts) return false;
    FRow[FRows++] = {AtNum, AtWgt, Count};
    return true;
  }
  /// 0 when all rows balance, 1 when none is negative, 2 when none is positive, else -1.
  int32_t Verdict() const {
    bool anyPositive = false, anyNegative = false;
    for (int32_t r = 0; r < FRows; ++r) {
      anyPositive = anyPositive || FRow[r].count > 0;
      anyNegative = anyNegative || FRow[r].count < 0;
    }
    if (!anyPositive && !anyNegative) return 0;
    if (!anyNegative) return 1;
    if (!anyPositive) return 2;
    return -1;
  }

 private:
  std::array<TIsotopeBalance, kMaxFormParts> FRow{};
  int32_t FRows = 0;
};

}  // namespace

int32_t TMolForm::CompareTo(const TMolForm& OtherFormula) const {
  const int32_t otherParts = OtherFormula.GetNumAtoms();
  if (FBFLeng == 0 || otherParts == 0) return -2;
  TBalanceTable table;
  // Two formulas that need more rows than the table holds count as different.
  for (int32_t k = 1; k <= FBFLeng; ++k)
    if (!table.Add(FAtNum[k], FAtWgt[k], FAtCnt[k])) return -1;
  for (int32_t k = 1; k <= otherParts; ++k) {
    if (!table.Add(OtherFormula.GetAtNum(k), OtherFormula.GetAtWgt(k), -OtherFormula.GetAtCnt(k)))
      return -1;
  }
  return table.Verdict();
}

}  // namespace bex
