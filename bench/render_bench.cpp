// Drawing speed over the molecules of real SD files: chemdesk's structure control painted into a
// 300 x 200 PNG in memory and drawn as SVG (by the SVG canvas and by Cairo), next to RDKit's
// MolDraw2DCairo and MolDraw2DSVG on the same molecules in the same run (when RDKit is found).
// Reports molecules/s.
// Usage: render_bench [benchmark flags] [SD files]
#include <sstream>
#include <string>
#include <vector>

#include "chemdesk_pictures.h"
#include "ctab_corpus.h"
#include "workloads.h"

#ifdef CHEMDESK_BENCH_RDKIT
#include "rdkit_passes.h"
#endif

using namespace chemdesk_bench;

namespace {

constexpr int kWidth = kPictureWidth, kHeight = kPictureHeight;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<TCorpus> corpora = ReadCorpora(argc, argv);
#ifdef CHEMDESK_BENCH_RDKIT
  QuietRDKit();
  // Sanitised, as drawing needs them; a record RDKit refuses is left out of its pass.
  std::vector<TRDKitMolecules> peers;
  for (TCorpus& corpus : corpora)
    peers.push_back(ReadOnly(ReadWithRDKit(corpus.Path, /*Sanitize=*/true, RecordNumbers(corpus))));
#endif
  for (size_t i = 0; i < corpora.size(); ++i) {
    TCorpus& corpus = corpora[i];
    benchmark::RegisterBenchmark(("PNG/chemdesk/" + corpus.Name).c_str(), [&corpus](auto& state) {
      TChemdeskPng png;
      TimeOverCorpus(state, corpus, [&png](bex::TCTab& table) { return png(table); });
    });
    benchmark::RegisterBenchmark(("SVG/chemdesk/" + corpus.Name).c_str(), [&corpus](auto& state) {
      TChemdeskSvg svg;
      TimeOverCorpus(state, corpus, [&svg](bex::TCTab& table) { return svg(table); });
    });
    benchmark::RegisterBenchmark(
        ("SVG-Cairo/chemdesk/" + corpus.Name).c_str(), [&corpus](auto& state) {
          TChemdeskCairoSvg svg;
          TimeOverCorpus(state, corpus, [&svg](bex::TCTab& table) { return svg(table); });
        });
#ifdef CHEMDESK_BENCH_RDKIT
    auto& molecules = peers[i];
    benchmark::RegisterBenchmark(("PNG/RDKit/" + corpus.Name).c_str(), [&molecules](auto& state) {
      TimeOverMolecules(state, molecules,
                        [](auto& molecule) { return RDKitPng(*molecule, kWidth, kHeight); });
    });
    benchmark::RegisterBenchmark(("SVG/RDKit/" + corpus.Name).c_str(), [&molecules](auto& state) {
      TimeOverMolecules(state, molecules,
                        [](auto& molecule) { return RDKitSvg(*molecule, kWidth, kHeight); });
    });
#endif
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
