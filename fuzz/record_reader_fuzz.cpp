// Fuzzes the record reader on unnamed input, where the format is told from the content and MDL
// records are cut at "$$$$" lines: every record read must be numbered in turn, and a good MDL
// record must hold 1..63 atoms and read back with the same atoms when written as SD. A record
// read into the record before it (whose rows and data items the reader overwrites) must equal
// the same record read into a new one. Input with LF line ends must be cut as the same input
// with CR LF line ends, which goes line by line.
#include <sstream>
#include <string>
#include <vector>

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

// A record's verdict, the sizes of what it kept beside the table, and for a good MDL record its
// V3000 form, which is written from its rows and data items rather than copied from its text.
std::string Digest(const bex::TMolRecord& Record) {
  std::string digest = Record.Error + "\n" + std::to_string(Record.Warnings.size()) + " " +
                       std::to_string(Record.Block.Atoms.size()) + " " +
                       std::to_string(Record.Block.Bonds.size()) + " " +
                       std::to_string(Record.DataItems.size()) + "\n";
  if (!Record.Ok || !IsMDL(Record.Format)) return digest;
  std::ostringstream written;
  bex::TRecordWriter writer(written, {bex::TRecordFormat::SDFile, bex::TMDLVersion::V3000});
  writer.Write(Record);
  return digest + written.str();
}

void ReadAll(const std::string& Text, const bex::TReadOptions& Options) {
  std::istringstream input(Text), again(Text);
  bex::TMolRecord record;
  int32_t count = 0;
  try {
    // Telling the format reads the head, so a damaged gzip start fails already here.
    bex::TRecordReader reader(input, Options), fresh(again, Options);
    while (reader.Next(record)) {
      Require(record.Number == ++count, "records are numbered in turn");
      bex::TMolRecord alone;
      Require(fresh.Next(alone) && Digest(alone) == Digest(record),
              "a record read into the one before reads as into a new one");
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

// What the reader cut from Text as an SD file, record by record, up to a damaged gzip stream.
std::vector<std::string> Cuts(const std::string& Text) {
  std::istringstream input(Text);
  bex::TReadOptions sd;
  sd.Format = bex::TRecordFormat::SDFile;
  bex::TMolRecord record;
  std::vector<std::string> cuts;
  try {
    bex::TRecordReader reader(input, sd);
    while (reader.Next(record))
      cuts.push_back(std::to_string(record.Number) + " " + std::to_string(record.FirstLine) + " " +
                     record.Error + "\n" + record.Text);
  } catch (const bex::EInOutError& error) {
    cuts.emplace_back(error.what());
  }
  return cuts;
}

void RequireSameCutWithCRLF(const std::string& Text) {
  if (Text.find('\r') != std::string::npos || Text.starts_with("\x1f\x8b")) return;
  std::string crlf;
  for (const char c : Text) c == '\n' ? crlf += "\r\n" : crlf += c;
  Require(Cuts(Text) == Cuts(crlf), "LF and CR LF line ends cut the same records");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  ReadAll(text, {});
  bex::TReadOptions sd;
  sd.Format = bex::TRecordFormat::SDFile;
  ReadAll(text, sd);
  RequireSameCutWithCRLF(text);
  return 0;
}
