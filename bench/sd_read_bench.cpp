// Reading an SD file record by record: chemdesk's reader (sd_read_chemdesk.cpp) against a
// plain line count of the same file, the ceiling for any line-based reader. The peer readers
// (RDKit, Open Babel) join from their own files when their packages are installed.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "sd_input.h"

namespace chemdesk_bench {
namespace {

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
BENCHMARK(LineCount)->Name("SDRead/line count")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace chemdesk_bench

BENCHMARK_MAIN();
