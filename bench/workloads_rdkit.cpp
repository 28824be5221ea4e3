// RDKit's program for the side-by-side comparison (bench/compare_peers.sh): findSSSR, formula
// plus average weight, SubstructMatch with the three queries' SMARTS, MolDraw2DCairo PNGs and
// MolDraw2DSVG pictures over its molecules of the SD benchmark input (sanitised, hydrogens kept as
// stored); SD reading joins from sd_read_rdkit.cpp. Usage: workloads_rdkit [benchmark flags]   (the
// input: $CHEMDESK_SD_BENCH_INPUT)
#include "rdkit_passes.h"
#include "workloads.h"

using namespace chemdesk_bench;

namespace {

TRDKitMolecules& Molecules() {
  static TRDKitMolecules molecules = ReadOnly(ReadWithRDKit(SdInputPath(), /*Sanitize=*/true));
  return molecules;
}

}  // namespace

int main(int argc, char** argv) {
  QuietRDKit();
  benchmark::Initialize(&argc, argv);
  RegisterWorkload("SSSR", "RDKit", Molecules, [](auto& molecule) {
    static std::vector<std::vector<int>> rings;
    return FindRDKitRings(*molecule, rings);
  });
  RegisterWorkload("FormulaWeight", "RDKit", Molecules,
                   [](auto& molecule) { return RDKitFormulaWeight(*molecule); });
  RegisterWorkload("Substructure", "RDKit", Molecules, [](auto& molecule) {
    static const auto queries = MakeQueries(RDKitSmartsQuery);
    return CountHits(queries, *molecule,
                     [](auto& target, auto& query) { return RDKitHit(target, *query); });
  });
  RegisterWorkload("PNG", "RDKit", Molecules, [](auto& molecule) {
    return RDKitPng(*molecule, kPictureWidth, kPictureHeight);
  });
  RegisterWorkload("SVG", "RDKit", Molecules, [](auto& molecule) {
    return RDKitSvg(*molecule, kPictureWidth, kPictureHeight);
  });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
