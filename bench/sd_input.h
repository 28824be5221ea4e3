// The SD file that the reading benchmarks and the per-tool workload programs read, and how a
// reading run is counted, so that every program reports molecules/s and MB/s the same way.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace chemdesk_bench {

/// The SD file to read: $CHEMDESK_SD_BENCH_INPUT, or the one bench/make_sd_input.sh made in
/// the build folder.
std::string SdInputPath();
/// Its size in bytes; aborts the benchmark (and gives 0) when the file is missing.
int64_t SdInputBytes(benchmark::State& State);
/// Sets the molecule counters (pass_timing.h) and bytes/s after a run that read Records records
/// per pass.
void CountRecords(benchmark::State& State, int64_t Records);

}  // namespace chemdesk_bench
