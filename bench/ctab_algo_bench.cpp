// Ring perception and structure chemistry over every record of real SD files: the smallest set
// of smallest rings, formula plus average weight, and the attribute bits, per molecule.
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
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
