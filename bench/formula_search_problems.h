// The two search-by-mass problems the benchmarks time: element bounds and targets.
#pragma once

#include <initializer_list>

#include "formula/BEX_cform.h"

namespace bex::bench {

struct TSearchProblem {
  TFormulaRec low, high;
  double mass;
  double tol;
};

struct TElementBound {
  int32_t atNum, atWgt, high;
};

inline TSearchProblem MakeProblem(std::initializer_list<TElementBound> Elements, double Mass,
                                  double Tol) {
  TSearchProblem p{{}, {}, Mass, Tol};
  for (const TElementBound& e : Elements)
    AppendSearchBound(p.low, p.high, e.atNum, e.atWgt, 0, e.high);
  return p;
}

/// (1) C 0..40, H 0..80, N 0..10, O 0..10, S 0..3 at 300.1 +- 0.005: 44 fits.
inline TSearchProblem ProblemOne() {
  return MakeProblem({{6, 12, 40}, {1, 1, 80}, {7, 14, 10}, {8, 16, 10}, {16, 32, 3}}, 300.1,
                     0.005);
}

/// (2) C 0..60, H 0..120, N 0..20, O 0..20, S 0..5, P 0..3, Cl 0..4 at 300.1 +- 0.005
/// (nominal target 300).
inline TSearchProblem ProblemTwo() {
  return MakeProblem(
      {{6, 12, 60}, {1, 1, 120}, {7, 14, 20}, {8, 16, 20}, {16, 32, 5}, {15, 31, 3}, {17, 35, 4}},
      300.1, 0.005);
}

/// The number of combinations between the bounds.
inline double Combinations(const TSearchProblem& Problem) {
  double n = 1;
  for (int32_t k = 1; k <= Problem.high.FLeng; ++k) n *= Problem.high.AtCnt[k] + 1;
  return n;
}

}  // namespace bex::bench
