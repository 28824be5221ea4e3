// Side by side on problem (1): TMolForm's search against OpenMS's RealMassDecomposer, a
// dedicated mass decomposer (Debian's libopenms-dev). Before timing, both sets of fits are
// compared. OpenMS is timed with its decomposer built once (the usual use) and built per query,
// at the precisions given.
#include <benchmark/benchmark.h>

#include <OpenMS/CHEMISTRY/MASSDECOMPOSITION/IMS/RealMassDecomposer.h>
#include <OpenMS/CHEMISTRY/MASSDECOMPOSITION/IMS/Weights.h>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "chemdata/BEX_CData.h"
#include "formula/BEX_cform.h"
#include "formula_search_problems.h"

namespace bex::bench {
namespace {

using TFit = std::vector<int32_t>;  // counts in the problem's element order

std::vector<TFit> MolFormFits(TMolForm& Form, const TSearchProblem& Problem) {
  Form.SetVisible(false);  // the search is timed, not the painting after each find
  Form.InitFindFormula(Problem.mass, Problem.tol, Problem.low, Problem.high);
  std::vector<TFit> fits;
  while (Form.FindFormulaExactMass(false)) {
    TFit fit;
    for (int32_t k = 1; k <= Form.GetNumAtoms(); ++k) fit.push_back(Form.GetAtCnt(k));
    fits.push_back(fit);
  }
  return fits;
}

// The decomposer wants its alphabet lightest first; Order maps its positions to the problem's.
struct TOpenMSAlphabet {
  OpenMS::ims::Weights weights;
  std::vector<int32_t> order;
  OpenMS::ims::RealMassDecomposer::constraints_type bounds;
};

TOpenMSAlphabet MakeAlphabet(const TSearchProblem& Problem, double Precision) {
  TOpenMSAlphabet a;
  for (int32_t k = 1; k <= Problem.high.FLeng; ++k) a.order.push_back(k);
  const auto mass = [&](int32_t k) { return ExactAtWeight(Problem.high.AtNum[k]); };
  std::sort(a.order.begin(), a.order.end(),
            [&](int32_t x, int32_t y) { return mass(x) < mass(y); });
  OpenMS::ims::Weights::alphabet_masses_type masses;
  for (size_t i = 0; i < a.order.size(); ++i) {
    masses.push_back(mass(a.order[i]));
    a.bounds[static_cast<unsigned>(i)] = {Problem.low.AtCnt[a.order[i]],
                                          Problem.high.AtCnt[a.order[i]]};
  }
  a.weights = OpenMS::ims::Weights(masses, Precision);
  return a;
}

std::vector<TFit> OpenMSFits(OpenMS::ims::RealMassDecomposer& Decomposer, const TOpenMSAlphabet& A,
                             const TSearchProblem& Problem) {
  std::vector<TFit> fits;
  for (const auto& d : Decomposer.getDecompositions(Problem.mass, Problem.tol, A.bounds)) {
    TFit fit(A.order.size());
    for (size_t i = 0; i < A.order.size(); ++i) fit[static_cast<size_t>(A.order[i] - 1)] = d[i];
    fits.push_back(fit);
  }
  return fits;
}

void BM_MolForm(benchmark::State& State) {
  const TSearchProblem problem = ProblemOne();
  TMolForm form;
  size_t fits = 0;
  for (auto _ : State) fits = MolFormFits(form, problem).size();
  State.counters["fits"] = static_cast<double>(fits);
}

void BM_MolFormFresh(benchmark::State& State) {
  const TSearchProblem problem = ProblemOne();
  size_t fits = 0;
  for (auto _ : State) {
    TMolForm form;
    fits = MolFormFits(form, problem).size();
  }
  State.counters["fits"] = static_cast<double>(fits);
}

// Range(0) is the precision in units of 1e-6.
void BM_OpenMSQuery(benchmark::State& State) {
  const TSearchProblem problem = ProblemOne();
  const TOpenMSAlphabet alphabet =
      MakeAlphabet(problem, static_cast<double>(State.range(0)) * 1e-6);
  OpenMS::ims::RealMassDecomposer decomposer(alphabet.weights);
  size_t fits = 0;
  for (auto _ : State) fits = OpenMSFits(decomposer, alphabet, problem).size();
  State.counters["fits"] = static_cast<double>(fits);
}

void BM_OpenMSBuildAndQuery(benchmark::State& State) {
  const TSearchProblem problem = ProblemOne();
  const TOpenMSAlphabet alphabet =
      MakeAlphabet(problem, static_cast<double>(State.range(0)) * 1e-6);
  size_t fits = 0;
  for (auto _ : State) {
    OpenMS::ims::RealMassDecomposer decomposer(alphabet.weights);
    fits = OpenMSFits(decomposer, alphabet, problem).size();
  }
  State.counters["fits"] = static_cast<double>(fits);
}

BENCHMARK(BM_MolForm)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MolFormFresh)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenMSQuery)->Arg(1000)->Arg(100)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenMSBuildAndQuery)->Arg(1000)->Arg(100)->Arg(10)->Unit(benchmark::kMicrosecond);

// Both must find the same formulas before their speed means anything.
bool SameFits() {
  const TSearchProblem problem = ProblemOne();
  TMolForm form;
  std::vector<TFit> ours = MolFormFits(form, problem);
  const TOpenMSAlphabet alphabet = MakeAlphabet(problem, 1e-4);
  OpenMS::ims::RealMassDecomposer decomposer(alphabet.weights);
  std::vector<TFit> theirs = OpenMSFits(decomposer, alphabet, problem);
  std::sort(ours.begin(), ours.end());
  std::sort(theirs.begin(), theirs.end());
  std::printf("problem (1): chemdesk %zu fits, OpenMS %zu fits, %s\n", ours.size(), theirs.size(),
              ours == theirs ? "the same formulas" : "DIFFERENT formulas");
  return ours == theirs;
}

}  // namespace
}  // namespace bex::bench

int main(int argc, char** argv) {
  if (!bex::bench::SameFits()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
