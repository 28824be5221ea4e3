// Fuzzes the record reader on unnamed input, where the format is told from the content and MDL
// records are cut at "$$$$" lines: every record read must be numbered in turn, and a good MDL
// record must hold 1..63 atoms and read back with the same atoms when written as SD.
#include <sstream>
#include <string>

#include "invariants.h"
#include "platform/Errors.h"
#include "records/RecordReader.h"
#include "records/RecordWriter.h"

namespace {

using chemdesk_fuzz::Require;

void RequireReadsBack(const bex::TMolRecord& Record) {
  std::ostringstream written;
  bex::TRecordWriter writer(written, {bex::TRecordFormat::SDFile, {}});
  writer.Write(Record);
  std::istringstream again(written.str());
  bex::TRecordReader reader(again, {}, "again.sdf");
  bex::TMolRecord reread;
  Require(reader.Next(reread) && reread.Ok, "a written record reads back");
  Require(reread.Table().GetNAtoms() == Record.Table().GetNAtoms(), "atoms after the round trip");
  Require(!reader.Next(reread), "a written record reads back as one record");
}

bool IsMDL(bex::TRecordFormat Format) {
  return Format != bex::TRecordFormat::Contab && Format != bex::TRecordFormat::Ctabg;
}

void ReadAll(const std::string& Text, const bex::TReadOptions& Options) {
  std::istringstream input(Text);
  bex::TRecordReader reader(input, Options);
  bex::TMolRecord record;
  int32_t count = 0;
  try {
    while (reader.Next(record)) {
      Require(record.Number == ++count, "records are numbered in turn");
      Require(record.Ok == record.Error.empty(), "a record has an error exactly when it is bad");
      // The clear-text readers keep their own rules (the content may name them anywhere).
      if (!record.Ok || !IsMDL(record.Format)) continue;
      const int32_t atoms = record.Table().GetNAtoms();
      Require(atoms >= 1 && atoms <= bex::kMaxAtoms, "a good MDL record holds 1..63 atoms");
      RequireReadsBack(record);
    }
  } catch (const bex::EInOutError&) {
    // A damaged gzip stream inside the input: the reader says so, which is all it can do.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  ReadAll(text, {});
  bex::TReadOptions sd;
  sd.Format = bex::TRecordFormat::SDFile;
  ReadAll(text, sd);
  return 0;
}
