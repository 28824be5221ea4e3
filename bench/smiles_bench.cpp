// SMILES reading, canonical writing and 2D coordinates: chemdesk here, RDKit from
// smiles_bench_rdkit.cpp when its package is installed, over the same SMILES in one run.
#include <cstdlib>
#include <fstream>

#include "pass_timing.h"
#include "records/RecordLayout.h"
#include "records/Smiles.h"
#include "smiles_input.h"

namespace chemdesk_bench {

// The file is read once per process into a function-local static shared with
// smiles_bench_rdkit.cpp; only the text before the first blank or tab is kept, so "CCO ethanol"
// gives "CCO". A missing file gives no lines, so every benchmark calling this is skipped.
const std::vector<std::string>& SmilesInput(benchmark::State& State) {
  static const std::vector<std::string> kSmiles = [] {
    const char* path = std::getenv("CHEMDESK_SMILES_BENCH_INPUT");
    std::ifstream in(path != nullptr ? path : CHEMDESK_SMILES_BENCH_INPUT);
    std::vector<std::string> smiles;
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) smiles.push_back(line.substr(0, line.find_first_of(" \t")));
    return smiles;
  }();
  if (kSmiles.empty()) State.SkipWithError("no SMILES input; see bench/smiles_speed.sh");
  return kSmiles;
}

namespace {

// SMILES that ReadSmiles refuses are dropped, so the write and layout passes time only molecules
// that were read, and the list can be shorter than the input; reading happens before timing
// starts.
std::vector<bex::TMolRecord> ReadAll(benchmark::State& State) {
  std::vector<bex::TMolRecord> records;
  for (const std::string& smiles : SmilesInput(State)) {
    records.emplace_back();
    if (!bex::ReadSmiles(smiles, records.back())) records.pop_back();
  }
  return records;
}

void ChemdeskRead(benchmark::State& State) {
  const std::vector<std::string>& input = SmilesInput(State);
  // One record is reused for every SMILES, so only parsing is timed, not allocating a record each
  // time.
  bex::TMolRecord record;
  TimeOverMolecules(State, input,
                    [&](const std::string& Smiles) { return bex::ReadSmiles(Smiles, record); });
}
BENCHMARK(ChemdeskRead)->Name("SmilesRead/chemdesk")->Unit(benchmark::kMillisecond);

void ChemdeskWrite(benchmark::State& State) {
  std::vector<bex::TMolRecord> records = ReadAll(State);
  TimeOverMolecules(State, records,
                    [](const bex::TMolRecord& Record) { return bex::WriteSmiles(Record).size(); });
}
BENCHMARK(ChemdeskWrite)->Name("SmilesWrite/chemdesk")->Unit(benchmark::kMillisecond);

void ChemdeskLayout(benchmark::State& State) {
  std::vector<bex::TMolRecord> records = ReadAll(State);
  TimeOverMolecules(State, records, [](bex::TMolRecord& Record) {
    bex::LayOutRecord(Record);
    // The same records are laid out again on every iteration; returning a coordinate gives
    // DoNotOptimize a value that depends on the layout.
    return Record.Table().GetCoords(1, 1);
  });
}
BENCHMARK(ChemdeskLayout)->Name("Layout2D/chemdesk")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace chemdesk_bench

// Supplies main for the chemdesk benchmarks here and the RDKit ones linked in beside them.
BENCHMARK_MAIN();
