// RDKit's streaming SD reader over the benchmark file, without sanitization (chemdesk does
// no chemistry on reading either).
#include <GraphMol/FileParsers/MolSupplier.h>

#include <fstream>
#include <memory>

#include "sd_input.h"

namespace chemdesk_bench {
namespace {

void RDKitSD(benchmark::State& State) {
  if (SdInputBytes(State) == 0) return;
  int64_t records = 0;
  for (auto _ : State) {
    std::ifstream in(SdInputPath(), std::ios::binary);
    RDKit::ForwardSDMolSupplier supplier(&in, false, /*sanitize=*/false, /*removeHs=*/false);
    records = 0;
    while (!supplier.atEnd()) {
      std::unique_ptr<RDKit::ROMol> molecule(supplier.next());
      benchmark::DoNotOptimize(molecule.get());
      records += molecule != nullptr;  // the end of the file gives one more, null
    }
  }
  CountRecords(State, records);
}
BENCHMARK(RDKitSD)->Name("SDRead/RDKit")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace chemdesk_bench
