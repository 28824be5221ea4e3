// Reading an SD file record by record: chemdesk's ReadFromMDLSDFile against a plain line count
// of the same file (the ceiling for any line-based reader). The peer readers (RDKit, Open
// Babel) register themselves from their own files when their packages are installed.
#include "sd_read_bench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "ctab/BEX_cstruct.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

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
  State.counters["records"] = static_cast<double>(Records);
  State.counters["records/s"] = benchmark::Counter(static_cast<double>(Records),
                                                   benchmark::Counter::kIsIterationInvariantRate);
  State.SetBytesProcessed(State.iterations() * SdInputBytes(State));
}

namespace {

void ChemdeskSD(benchmark::State& State) {
  if (SdInputBytes(State) == 0) return;
  int64_t records = 0, refused = 0;
  bex::TCTab table;
  bex::TProps props;
  for (auto _ : State) {
    std::ifstream in(SdInputPath(), std::ios::binary);
    bex::TextFile file(in);
    records = refused = 0;
    while (!file.Eof()) {
      if (!table.ReadFromMDLSDFile(file, props)) ++refused;
      ++records;
    }
  }
  CountRecords(State, records);
  State.counters["refused"] = static_cast<double>(refused);
}
BENCHMARK(ChemdeskSD)->Unit(benchmark::kMillisecond);

void LineCount(benchmark::State& State) {
  if (SdInputBytes(State) == 0) return;
  int64_t lines = 0, records = 0;
  std::vector<char> buffer(1 << 16);
  for (auto _ : State) {
    std::FILE* file = std::fopen(SdInputPath().c_str(), "rb");
    lines = 0;
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0;)
      lines += std::count(buffer.data(), buffer.data() + n, '\n');
    std::fclose(file);
  }
  // Records as many as the other readers see, so that the rates compare directly.
  std::ifstream in(SdInputPath());
  for (std::string line; std::getline(in, line);) records += line.rfind("$$$$", 0) == 0;
  CountRecords(State, records);
  State.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(LineCount)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace chemdesk_bench

BENCHMARK_MAIN();
