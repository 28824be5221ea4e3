// chemdesk's SD readers over the benchmark file: the table's ReadFromMDLSDFile record by record,
// and the record layer, which also keeps everything the table cannot hold.
#include <fstream>

#include "ctab/BEX_cstruct.h"
#include "platform/TextFile.h"
#include "records/RecordReader.h"
#include "sd_input.h"

namespace chemdesk_bench {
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
BENCHMARK(ChemdeskSD)->Name("SDRead/chemdesk")->Unit(benchmark::kMillisecond);

void ChemdeskRecords(benchmark::State& State) {
  if (SdInputBytes(State) == 0) return;
  int64_t records = 0, refused = 0;
  bex::TMolRecord record;
  for (auto _ : State) {
    bex::TRecordReader reader(SdInputPath());
    records = refused = 0;
    while (reader.Next(record)) {
      if (!record.Ok) ++refused;
      ++records;
    }
  }
  CountRecords(State, records);
  State.counters["refused"] = static_cast<double>(refused);
}
BENCHMARK(ChemdeskRecords)->Name("SDRead/records")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace chemdesk_bench
