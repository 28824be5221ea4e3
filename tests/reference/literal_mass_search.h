// The search by mass written out plainly: every combination in the odometer's order, each
// total summed afresh. The fast search is checked against it in tests and timed against it in
// the benchmarks.
#pragma once

#include <cmath>
#include <cstdint>

#include "chemdata/BEX_CData.h"
#include "formula/BEX_cform.h"
#include "platform/SysUtils.h"

namespace bex::reference {

class TLiteralMassSearch {
 public:
  void Init(double Mass, double Tol, const TFormulaRec& Low, const TFormulaRec& High) {
    FMass = Mass;
    FTol = Tol;
    FLow = Low;
    FHigh = High;
    for (int32_t k = 1; k <= FHigh.FLeng; ++k) FCounts[k] = FHigh.AtCnt[k];
  }

  /// The next fitting combination from the current one (included), then one step on; false
  /// when the enumeration ran out.
  bool Find(bool Nominal, bool CheckPlausibility) {
    bool found = false;
    bool more = true;
    while (!found && more) {
      if (Fits(Nominal) && (!CheckPlausibility || Plausible())) {
        found = true;
        FFit = FCounts;
      }
      more = Step();
    }
    return found;
  }

  /// Count of element k (1-based) in the last fit.
  int32_t Fit(int32_t k) const { return FFit[k]; }

 private:
  bool Fits(bool Nominal) const {
    if (Nominal) {
      int64_t sum = 0;
      for (int32_t k = 1; k <= FHigh.FLeng; ++k) sum += FHigh.AtWgt[k] * FCounts[k];
      return sum == Round(FMass);
    }
    double sum = 0.0;
    for (int32_t k = 1; k <= FHigh.FLeng; ++k)
      sum = sum + ExactAtWeight(FHigh.AtNum[k]) * FCounts[k];
    return std::abs(sum - FMass) < FTol;
  }

  // H + F + Cl + Br + I <= 2 C + N + 2, every entry of an element counted.
  bool Plausible() const {
    int32_t left = 0, right = 2;
    for (int32_t k = 1; k <= FHigh.FLeng; ++k) {
      const int32_t z = FHigh.AtNum[k];
      if (z == 1 || z == 9 || z == 17 || z == 35 || z == 53) left += FCounts[k];
      if (z == 6) right += 2 * FCounts[k];
      if (z == 7) right += FCounts[k];
    }
    return left <= right;
  }

  bool Step() {
    for (int32_t k = FHigh.FLeng; k >= 1; --k) {
      if (--FCounts[k] >= FLow.AtCnt[k]) return true;
      FCounts[k] = FHigh.AtCnt[k];
    }
    return false;
  }

  double FMass = 0.0;
  double FTol = 0.0;
  TFormulaRec FLow, FHigh;
  TFixedArray<int32_t, 1, kMaxFormParts> FCounts, FFit;
};

}  // namespace bex::reference
