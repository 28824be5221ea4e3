// Drawing speed over the molecules of real SD files: chemdesk's structure control painted into a
// 300 x 200 PNG in memory and drawn as SVG, next to RDKit's MolDraw2DCairo and MolDraw2DSVG on
// the same molecules in the same run (when RDKit is found). Reports molecules/s.
// Usage: render_bench [benchmark flags] [SD files]
#include <sstream>
#include <string>
#include <vector>

#include "ctab_corpus.h"
#include "display/BEX_ChemGrph.h"
#include "platform/VectorImage.h"

#ifdef CHEMDESK_BENCH_RDKIT
#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/MolDraw2D/MolDraw2DCairo.h>
#include <GraphMol/MolDraw2D/MolDraw2DSVG.h>
#include <RDGeneral/RDLog.h>
#endif

using namespace chemdesk_bench;

namespace {

constexpr int kWidth = 300, kHeight = 200, kMargin = 8;

void CountRate(benchmark::State& State, size_t Molecules) {
  State.counters["molecules/s"] = benchmark::Counter(static_cast<double>(Molecules),
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

// The control repaints once per molecule (the copy notifies) and its surface becomes a PNG.
void ChemdeskPng(benchmark::State& State, TCorpus& Corpus) {
  bex::TChemGraph graph;
  graph.SetDispMode(bex::dmHeteroOnly);
  graph.SetColorBakG(bex::clWhite);
  graph.SetFrameStyle(bex::fsNone);
  for (auto _ : State)
    for (TRecord& record : Corpus.Records) {
      graph.Structure->CopyFrom(*record.Table);
      std::ostringstream png;
      graph.GetSurface().SaveToStream(png);
      benchmark::DoNotOptimize(png.tellp());
    }
  CountRate(State, Corpus.Records.size());
}

void ChemdeskSvg(benchmark::State& State, TCorpus& Corpus) {
  bex::TChemGraph graph;
  graph.SetSuppressPaint(true);
  for (auto _ : State)
    for (TRecord& record : Corpus.Records) {
      graph.Structure->CopyFrom(*record.Table);
      std::ostringstream svg;
      bex::TVectorImage image(svg, bex::vfSvg, kWidth, kHeight);
      bex::TCanvas& canvas = image.GetCanvas();
      canvas.GetBrush().SetColor(bex::clWhite);
      canvas.GetPen().SetColor(bex::clWhite);
      canvas.Rectangle(0, 0, kWidth, kHeight);
      graph.ShowMoleculeInABox(canvas, bex::dmHeteroOnly, kMargin, kMargin, kWidth - kMargin,
                               kHeight - kMargin, 30);
      image.Finish();
      benchmark::DoNotOptimize(svg.tellp());
    }
  CountRate(State, Corpus.Records.size());
}

#ifdef CHEMDESK_BENCH_RDKIT
// RDKit's molecules for the records chemdesk read, sanitised as drawing needs them; a record
// RDKit refuses is left out of its pass.
std::vector<std::unique_ptr<RDKit::ROMol>> ReadWithRDKit(const TCorpus& Corpus) {
  RDKit::SDMolSupplier supplier(Corpus.Path, true, false);
  std::vector<std::unique_ptr<RDKit::ROMol>> molecules;
  for (const TRecord& record : Corpus.Records) {
    std::unique_ptr<RDKit::ROMol> molecule(supplier[static_cast<unsigned>(record.Number - 1)]);
    if (molecule) molecules.push_back(std::move(molecule));
  }
  return molecules;
}

template <typename Drawer>
void RDKitDraw(benchmark::State& State, std::vector<std::unique_ptr<RDKit::ROMol>>& Molecules) {
  for (auto _ : State)
    for (auto& molecule : Molecules) {
      Drawer drawer(kWidth, kHeight);
      drawer.drawMolecule(*molecule);
      drawer.finishDrawing();
      benchmark::DoNotOptimize(drawer.getDrawingText().size());
    }
  CountRate(State, Molecules.size());
}
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::vector<TCorpus> corpora = ReadCorpora(argc, argv);
#ifdef CHEMDESK_BENCH_RDKIT
  RDLog::InitLogs();
  boost::logging::disable_logs("rdApp.*");
  std::vector<std::vector<std::unique_ptr<RDKit::ROMol>>> peers;
  for (TCorpus& corpus : corpora) peers.push_back(ReadWithRDKit(corpus));
#endif
  for (size_t i = 0; i < corpora.size(); ++i) {
    TCorpus& corpus = corpora[i];
    benchmark::RegisterBenchmark(("PNG/chemdesk/" + corpus.Name).c_str(),
                                 [&corpus](auto& state) { ChemdeskPng(state, corpus); });
    benchmark::RegisterBenchmark(("SVG/chemdesk/" + corpus.Name).c_str(),
                                 [&corpus](auto& state) { ChemdeskSvg(state, corpus); });
#ifdef CHEMDESK_BENCH_RDKIT
    auto& molecules = peers[i];
    benchmark::RegisterBenchmark(("PNG/RDKit/" + corpus.Name).c_str(), [&molecules](auto& state) {
      RDKitDraw<RDKit::MolDraw2DCairo>(state, molecules);
    });
    benchmark::RegisterBenchmark(("SVG/RDKit/" + corpus.Name).c_str(), [&molecules](auto& state) {
      RDKitDraw<RDKit::MolDraw2DSVG>(state, molecules);
    });
#endif
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
