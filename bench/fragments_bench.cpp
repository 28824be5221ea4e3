// Speed of the fragment pass: all 29 fragment counts, and the fragment codes of every atom, per
// molecule of a real SD file (parsing excluded). The file is CHEMDESK_BENCH_SDF when set.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ctab/BEX_cstruct.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace {

using Molecules = std::vector<std::unique_ptr<bex::TCTab>>;

std::string SdfPath() {
  const char* path = std::getenv("CHEMDESK_BENCH_SDF");
  return path != nullptr ? path : "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf";
}

// Every record that reads without error.
const Molecules& LoadMolecules() {
  static const Molecules molecules = [] {
    Molecules all;
    std::ifstream in(SdfPath(), std::ios::binary);
    bex::TextFile file(in);
    while (in && !file.Eof()) {
      auto table = std::make_unique<bex::TCTab>();
      bex::TProps props;
      try {
        if (table->ReadFromMDLSDFile(file, props)) all.push_back(std::move(table));
      } catch (const bex::EInOutError&) {
      }
    }
    return all;
  }();
  return molecules;
}

// Runs Pass over every molecule per iteration and reports the time per molecule.
template <typename Pass>
void OverMolecules(benchmark::State& State, Pass PassOne) {
  const Molecules& molecules = LoadMolecules();
  if (molecules.empty()) {
    State.SkipWithError(("no molecule read from " + SdfPath()).c_str());
    return;
  }
  for (auto _ : State)
    for (const auto& table : molecules) benchmark::DoNotOptimize(PassOne(*table));
  State.SetItemsProcessed(State.iterations() * static_cast<int64_t>(molecules.size()));
  State.counters["molecules"] = static_cast<double>(molecules.size());
}

void BM_AllFragmentCounts(benchmark::State& State) {
  OverMolecules(State, [](const bex::TCTab& Table) {
    int32_t sum = 0;
    for (int32_t kind = 0; kind < bex::kFrgTypeCount; ++kind)
      sum += Table.FragmentCount(static_cast<bex::FrgType>(kind));
    return sum;
  });
}
BENCHMARK(BM_AllFragmentCounts);

void BM_FragmentCodesOfAllAtoms(benchmark::State& State) {
  OverMolecules(State, [](const bex::TCTab& Table) {
    int32_t sum = 0, outer = 0;
    for (int32_t i = 1; i <= Table.GetNAtoms(); ++i) sum += Table.FragmentCode(i, outer);
    return sum;
  });
}
BENCHMARK(BM_FragmentCodesOfAllAtoms);

}  // namespace

BENCHMARK_MAIN();
