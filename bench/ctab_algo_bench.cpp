// Ring perception, structure chemistry and fragments over every record of real SD files: the
// smallest set of smallest rings, formula plus average weight, the attribute bits, all 29
// fragment counts and the fragment codes of all atoms, per molecule.
// Usage: ctab_algo_bench [benchmark flags] [SD files]
#include "ctab_corpus.h"

using namespace chemdesk_bench;

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<TCorpus> corpora = ReadCorpora(argc, argv);
  for (TCorpus& corpus : corpora) {
    benchmark::RegisterBenchmark(("FindSSSR/" + corpus.Name).c_str(), [&corpus](auto& state) {
      TimeOverCorpus(state, corpus, SSSRPass);
    });
    benchmark::RegisterBenchmark(("Formula+Weight/" + corpus.Name).c_str(), [&corpus](auto& state) {
      TimeOverCorpus(state, corpus, FormulaPass);
    });
    benchmark::RegisterBenchmark(("CalcAttributes/" + corpus.Name).c_str(), [&corpus](auto& state) {
      TimeOverCorpus(state, corpus, [](bex::TCTab& table) { return table.CalcAttributes(); });
    });
    benchmark::RegisterBenchmark(("FragmentCounts/" + corpus.Name).c_str(), [&corpus](auto& state) {
      TimeOverCorpus(state, corpus, FragmentCountsPass);
    });
    benchmark::RegisterBenchmark(("FragmentCodes/" + corpus.Name).c_str(), [&corpus](auto& state) {
      TimeOverCorpus(state, corpus, FragmentCodesPass);
    });
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
