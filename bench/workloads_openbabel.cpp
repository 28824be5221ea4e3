// Open Babel's program for the side-by-side comparison (bench/compare_peers.sh): GetSSSR,
// formula plus average weight, SMARTS matching with the three queries and PNG and SVG depiction
// over its molecules of the SD benchmark input; SD reading joins from sd_read_openbabel.cpp.
// Usage: workloads_openbabel [benchmark flags]   (the input: $CHEMDESK_SD_BENCH_INPUT)
#include "openbabel_passes.h"
#include "workloads.h"

using namespace chemdesk_bench;

namespace {

TOBMolecules& Molecules() {
  static TOBMolecules molecules = ReadWithOpenBabel(SdInputPath());
  return molecules;
}

// The molecules laid flat, so that the depiction draws the coordinates of the file.
TOBMolecules& FlatMolecules() {
  static TOBMolecules molecules = [] {
    TOBMolecules all = ReadWithOpenBabel(SdInputPath());
    for (auto& molecule : all) TOpenBabelPicture::Flatten(*molecule);
    return all;
  }();
  return molecules;
}

}  // namespace

int main(int argc, char** argv) {
  QuietOpenBabel();
  benchmark::Initialize(&argc, argv);
  RegisterWorkload("SSSR", "OpenBabel", Molecules,
                   [](auto& molecule) { return OpenBabelRings(*molecule); });
  RegisterWorkload("FormulaWeight", "OpenBabel", Molecules,
                   [](auto& molecule) { return OpenBabelFormulaWeight(*molecule); });
  RegisterWorkload("Substructure", "OpenBabel", Molecules, [](auto& molecule) {
    static const auto queries = MakeQueries(OpenBabelQuery);
    return CountHits(queries, *molecule,
                     [](auto& target, auto& query) { return OpenBabelHit(target, *query); });
  });
  RegisterWorkload("PNG", "OpenBabel", FlatMolecules, [](auto& molecule) {
    static TOpenBabelPicture png("png", kPictureWidth, kPictureHeight);
    return png(*molecule);
  });
  RegisterWorkload("SVG", "OpenBabel", FlatMolecules, [](auto& molecule) {
    static TOpenBabelPicture svg("svg", kPictureWidth, kPictureHeight);
    return svg(*molecule);
  });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
