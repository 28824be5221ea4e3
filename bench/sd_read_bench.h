// Shared pieces of the SD reading benchmark: where the input file is and how each reader's
// run is counted, so that every program reports records/s and MB/s the same way.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace chemdesk_bench {

/// The SD file to read: $CHEMDESK_SD_BENCH_INPUT, or the one bench/make_sd_input.sh made in
/// the build folder.
std::string SdInputPath();
/// Its size in bytes; aborts the benchmark when the file is missing.
int64_t SdInputBytes(benchmark::State& State);
/// Sets the records/s and bytes/s counters after a run that read Records records per pass.
void CountRecords(benchmark::State& State, int64_t Records);

}  // namespace chemdesk_bench
