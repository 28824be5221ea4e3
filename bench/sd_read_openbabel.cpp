// Open Babel's SD reader over the benchmark file, one molecule at a time.
#include <openbabel/mol.h>
#include <openbabel/obconversion.h>
#include <openbabel/oberror.h>

#include <fstream>

#include "sd_input.h"

namespace chemdesk_bench {
namespace {

void OpenBabelSD(benchmark::State& State) {
  if (SdInputBytes(State) == 0) return;
  // Stops Open Babel's error log so messages on bad records do not mix with results.
  OpenBabel::obErrorLog.StopLogging();
  int64_t records = 0;
  for (auto _ : State) {
    std::ifstream in(SdInputPath(), std::ios::binary);
    // A fresh stream and conversion on each iteration read the file from its start every time.
    OpenBabel::OBConversion conversion(&in);
    conversion.SetInFormat("sdf");
    OpenBabel::OBMol molecule;
    records = 0;
    for (bool more = conversion.Read(&molecule); more; more = conversion.Read(&molecule)) {
      ++records;
      // One OBMol is reused; clearing it keeps the atoms of one record out of the next.
      molecule.Clear();
    }
  }
  // The count of the last pass is used; every pass reads the same file.
  CountRecords(State, records);
}
BENCHMARK(OpenBabelSD)->Name("SDRead/OpenBabel")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace chemdesk_bench
