// The workloads that bench/compare_peers.sh times tool by tool. Every tool has a program of its
// own (workloads_chemdesk, workloads_rdkit, workloads_openbabel), so that the peak memory of a
// run is that tool's alone; each registers "<workload>/<tool>" for what the tool can do over the
// molecules of the SD benchmark input (sd_input.h), and its SD reader (sd_read_<tool>.cpp) joins
// as "SDRead/<tool>". The molecules are read by the tool's own reader when the first benchmark
// needs them, outside the timing, so a run of one workload holds only what that needs.
#pragma once

#include <string>

#include "pass_timing.h"
#include "sd_input.h"

namespace chemdesk_bench {

/// The size of the pictures every tool draws.
inline constexpr int kPictureWidth = 300, kPictureHeight = 200;

/// Registers "Workload/Tool": Run(molecule) over every molecule that Molecules() gives; the
/// function reads them at its first call and keeps them.
template <typename Load, typename Pass>
void RegisterWorkload(const std::string& Workload, const std::string& Tool, Load Molecules,
                      Pass Run) {
  benchmark::RegisterBenchmark((Workload + "/" + Tool).c_str(), [Molecules,
                                                                 Run](benchmark::State& state) {
    if (SdInputBytes(state) > 0) TimeOverMolecules(state, Molecules(), Run);
  })->Unit(benchmark::kMillisecond);
}

}  // namespace chemdesk_bench
