// Times TMolForm's search by mass on two problems, every fit found by repeated find calls,
// against a literal walk that re-sums every combination and against a plain pruned loop (nested
// counts cut off where the partial mass cannot reach the window), which is what a programmer
// would write first. Counters: fits per pass and the combinations covered per second.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <cmath>

#include "chemdata/BEX_CData.h"
#include "formula/BEX_cform.h"
#include "formula_search_problems.h"
#include "platform/SysUtils.h"
#include "reference/literal_mass_search.h"

namespace bex::bench {
namespace {

enum TRunner { rnFreshObject, rnReusedObject, rnLiteral, rnPrunedLoop };

int32_t AllFits(TMolForm& Form, const TSearchProblem& Problem, bool Nominal) {
  Form.SetVisible(false);  // the search is timed, not the painting after each find
  Form.InitFindFormula(Problem.mass, Problem.tol, Problem.low, Problem.high);
  int32_t fits = 0;
  while (Nominal ? Form.FindFormulaNominalMass(false) : Form.FindFormulaExactMass(false)) ++fits;
  return fits;
}

int32_t AllFitsLiterally(const TSearchProblem& Problem, bool Nominal) {
  reference::TLiteralMassSearch literal;
  literal.Init(Problem.mass, Problem.tol, Problem.low, Problem.high);
  int32_t fits = 0;
  while (literal.Find(Nominal, false)) ++fits;
  return fits;
}

// A plain pruned loop: nested counts summed left to right (as the search sums), each loop left
// once the partial mass passes the window and a count skipped while even the most the later
// entries can add leaves it below the window.
class TPrunedLoop {
 public:
  TPrunedLoop(const TSearchProblem& Problem, bool Nominal)
      : FProblem(Problem), FNominal(Nominal), FMost(Problem.high.FLeng + 2, 0.0) {
    const TFormulaRec& high = Problem.high;
    for (int32_t k = high.FLeng; k >= 1; --k)
      FMost[static_cast<size_t>(k)] = FMost[static_cast<size_t>(k + 1)] + Weight(k) * high.AtCnt[k];
    FTop = Nominal ? static_cast<double>(Round(Problem.mass)) : Problem.mass + Problem.tol;
    FBottom = Nominal ? FTop : Problem.mass - Problem.tol;
  }

  int32_t Fits(int32_t K = 1, double Sum = 0.0) const {
    if (K > FProblem.high.FLeng)
      return FNominal ? Sum == FTop : std::abs(Sum - FProblem.mass) < FProblem.tol;
    int32_t fits = 0;
    for (int32_t count = FProblem.low.AtCnt[K]; count <= FProblem.high.AtCnt[K]; ++count) {
      const double sum = Sum + Weight(K) * count;
      if (sum > FTop) break;
      if (sum + FMost[static_cast<size_t>(K + 1)] < FBottom) continue;
      fits += Fits(K + 1, sum);
    }
    return fits;
  }

 private:
  double Weight(int32_t K) const {
    return FNominal ? FProblem.high.AtWgt[K] : ExactAtWeight(FProblem.high.AtNum[K]);
  }

  const TSearchProblem& FProblem;
  bool FNominal;
  std::vector<double> FMost;  // the most entries K.. can weigh
  double FTop = 0.0, FBottom = 0.0;
};

// A fresh object builds its search tables on the first call; a reused one keeps them while
// the bounds stay the same.
void BM_FormulaSearch(benchmark::State& State, TSearchProblem Problem, bool Nominal,
                      TRunner Runner) {
  auto reused = std::make_unique<TMolForm>();
  int32_t fits = 0;
  for (auto _ : State) {
    if (Runner == rnLiteral) {
      fits = AllFitsLiterally(Problem, Nominal);
    } else if (Runner == rnPrunedLoop) {
      fits = TPrunedLoop(Problem, Nominal).Fits();
    } else if (Runner == rnReusedObject) {
      fits = AllFits(*reused, Problem, Nominal);
    } else {
      TMolForm fresh;
      fits = AllFits(fresh, Problem, Nominal);
    }
    benchmark::DoNotOptimize(fits);
  }
  State.counters["fits"] = fits;
  State.counters["combinations/s"] = benchmark::Counter(
      Combinations(Problem) * static_cast<double>(State.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_FormulaSearch, p1_exact_fresh, ProblemOne(), false, rnFreshObject)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p1_exact_reused, ProblemOne(), false, rnReusedObject)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p1_exact_pruned, ProblemOne(), false, rnPrunedLoop)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p1_exact_literal, ProblemOne(), false, rnLiteral)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p2_exact_fresh, ProblemTwo(), false, rnFreshObject)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p2_exact_reused, ProblemTwo(), false, rnReusedObject)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p2_exact_pruned, ProblemTwo(), false, rnPrunedLoop)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p2_exact_literal, ProblemTwo(), false, rnLiteral)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FormulaSearch, p2_nominal_fresh, ProblemTwo(), true, rnFreshObject)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p2_nominal_reused, ProblemTwo(), true, rnReusedObject)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p2_nominal_pruned, ProblemTwo(), true, rnPrunedLoop)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p2_nominal_literal, ProblemTwo(), true, rnLiteral)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1);

}  // namespace
}  // namespace bex::bench

BENCHMARK_MAIN();
