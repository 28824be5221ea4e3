// How every benchmark over molecules counts, whatever tool it times: a pass runs over all the
// molecules per iteration and reports the time per molecule and molecules per second (CPU time).
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <iterator>

namespace chemdesk_bench {

/// Sets "molecules" (per pass), "per_molecule" (the time per molecule) and "molecules/s".
inline void CountMolecules(benchmark::State& State, size_t Molecules) {
  const double count = static_cast<double>(Molecules);
  State.counters["molecules"] = count;
  State.counters["per_molecule"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  State.counters["molecules/s"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate);
}

/// Runs Pass(molecule) over every element of All per iteration and counts the molecules.
template <typename Range, typename Pass>
void TimeOverMolecules(benchmark::State& State, Range& All, Pass Run) {
  for (auto _ : State)
    for (auto& molecule : All) benchmark::DoNotOptimize(Run(molecule));
  CountMolecules(State, std::size(All));
}

}  // namespace chemdesk_bench
