// Fuzzes the SD reader over every record of the input, as a host walks a file: each record's
// table is checked, and one read as true must come back with its name, CAS number and
// properties through the SD writer.
#include <sstream>
#include <string>

#include "invariants.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "table_fuzzing.h"

namespace {

using chemdesk_fuzz::Require;

void RequireSameProps(const bex::TProps& Read, const bex::TProps& Reread) {
  for (int32_t k = 1; k <= bex::kMaxProps; ++k)
    Require(Read[k].ID == Reread[k].ID && (Read[k].ID.empty() || Read[k].Par == Reread[k].Par),
            "property " + std::to_string(k) + " after the round trip");
}

void RoundTrip(const bex::TCTab& Table, const bex::TProps& Props) {
  std::ostringstream written;
  bex::TextFile out(written);
  Table.WriteToMDLSDFile(out, Props, "fz", "fuzz", 1, "round trip");
  std::istringstream reading(written.str());
  bex::TextFile in(reading);
  bex::TCTab reread;
  bex::TProps rereadProps;
  Require(reread.ReadFromMDLSDFile(in, rereadProps), "the written record reads back");
  chemdesk_fuzz::RequireSameMDLContent(Table, reread, true);
  Require(Table.GetBinCASNr() == reread.GetBinCASNr(), "CAS number after the round trip");
  RequireSameProps(Props, rereadProps);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  std::istringstream input(std::string(reinterpret_cast<const char*>(Data), Size));
  bex::TextFile file(input);
  bex::TCTab table;
  bex::TProps props;
  try {
    while (!file.Eof()) {
      const int64_t line = file.LineNumber();
      const bool ok = table.ReadFromMDLSDFile(file, props);
      Require(file.LineNumber() > line || file.Eof(), "a record read consumes input");
      chemdesk_fuzz::CheckTable(table, chemdesk_fuzz::Neighbours::kWithinAtoms);
      if (!ok) continue;
      chemdesk_fuzz::CheckCompleteMDLTable(table);
      RoundTrip(table, props);
    }
  } catch (const bex::EInOutError&) {
    chemdesk_fuzz::CheckTable(table, chemdesk_fuzz::Neighbours::kWithinAtoms);
  }
  return 0;
}
