// Times TMolForm's search by mass on two problems, every fit found by repeated find calls,
// against a literal walk that re-sums every combination. Counters: fits per pass and the
// combinations covered per second.
#include <benchmark/benchmark.h>

#include <memory>

#include "formula/BEX_cform.h"
#include "formula_search_problems.h"
#include "reference/literal_mass_search.h"

namespace bex::bench {
namespace {

enum TRunner { rnFreshObject, rnReusedObject, rnLiteral };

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

// A fresh object builds its search tables on the first call; a reused one keeps them while
// the bounds stay the same.
void BM_FormulaSearch(benchmark::State& State, TSearchProblem Problem, bool Nominal,
                      TRunner Runner) {
  auto reused = std::make_unique<TMolForm>();
  int32_t fits = 0;
  for (auto _ : State) {
    if (Runner == rnLiteral) {
      fits = AllFitsLiterally(Problem, Nominal);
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
BENCHMARK_CAPTURE(BM_FormulaSearch, p1_exact_literal, ProblemOne(), false, rnLiteral)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p2_exact_fresh, ProblemTwo(), false, rnFreshObject)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p2_exact_reused, ProblemTwo(), false, rnReusedObject)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p2_exact_literal, ProblemTwo(), false, rnLiteral)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_FormulaSearch, p2_nominal_fresh, ProblemTwo(), true, rnFreshObject)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p2_nominal_reused, ProblemTwo(), true, rnReusedObject)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FormulaSearch, p2_nominal_literal, ProblemTwo(), true, rnLiteral)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1);

}  // namespace
}  // namespace bex::bench

BENCHMARK_MAIN();
