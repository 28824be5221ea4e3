// The SMILES that the SMILES benchmarks read: one molecule a line (a name may follow a blank),
// from $CHEMDESK_SMILES_BENCH_INPUT or the file bench/smiles_speed.sh made in the build folder.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace chemdesk_bench {

/// The SMILES of the input, without names; loaded once. Empty, with the benchmark skipped, when
/// the file is missing.
const std::vector<std::string>& SmilesInput(benchmark::State& State);

}  // namespace chemdesk_bench
