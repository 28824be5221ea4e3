// Where the SD benchmark input is and how a reading run is counted (see sd_input.h).
#include "sd_input.h"

#include <cstdlib>
#include <filesystem>

#include "pass_timing.h"

namespace chemdesk_bench {

std::string SdInputPath() {
  const char* path = std::getenv("CHEMDESK_SD_BENCH_INPUT");
  return path != nullptr ? path : CHEMDESK_SD_BENCH_INPUT;
}

int64_t SdInputBytes(benchmark::State& State) {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(SdInputPath(), error);
  if (error) State.SkipWithError(("no input " + SdInputPath() + "; see bench/sd_read.sh").c_str());
  return error ? 0 : static_cast<int64_t>(bytes);
}

void CountRecords(benchmark::State& State, int64_t Records) {
  CountMolecules(State, static_cast<size_t>(Records));
  State.SetBytesProcessed(State.iterations() * SdInputBytes(State));
}

}  // namespace chemdesk_bench
