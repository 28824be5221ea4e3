// Structure input for the command-line tool: opening a file or standard input (gzip or plain),
// telling its format from the name or the content, and reading its records one by one.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "ctab/BEX_cstruct.h"
#include "platform/TextFile.h"

namespace chemdesk_cli {

enum class StructureFormat { kMolfile, kSDFile, kCTab, kContab, kCtabg };

/// The format a file name's extension names (.mol, .sdf/.sd, .ctab, .contab/.ctx, .ctabg; a
/// trailing .gz is passed over); nothing for any other name.
std::optional<StructureFormat> FormatFromName(const std::string& Path);
/// The format the first bytes of a file look like; a molfile when nothing else fits.
StructureFormat FormatFromContent(std::string_view Head);

/// A file or standard input ("-") as a stream; gzip-compressed data is inflated on the way.
/// Throws CommandFailure when the file cannot be opened.
class StructureInput {
 public:
  explicit StructureInput(const std::string& Path);
  ~StructureInput();
  std::istream& Stream() { return FStream; }
  /// The first bytes of the (inflated) data, without consuming them.
  std::string_view Head();

 private:
  class GzipBuffer;
  std::unique_ptr<GzipBuffer> FBuffer;
  std::istream FStream;
};

/// The outcome of reading one record.
struct RecordResult {
  int number = 0;         // 1-based
  int64_t firstLine = 0;  // where the record starts in the input
  bool ok = false;        // the reader's result
  std::string error;      // why the record failed, naming the line; empty when ok
  bex::TProps props;      // SD properties (empty IDs for other formats)
  std::string text;       // an SD record's lines as read, "$$$$" included (LF line ends)
};

/// Reads the records of one input in turn: every record of an SD file, every table of a
/// clear-text file, the one structure of a molfile or CTab block.
class RecordReader {
 public:
  RecordReader(std::istream& In, StructureFormat Format);
  /// Clears Table and reads the next record into it; false when no record is left. A record
  /// that fails (the reader's false, or a reading error) says why in Result.error.
  bool Next(bex::TCTab& Table, RecordResult& Result);

 private:
  bool ReadTable(bex::TCTab& Table);
  bool NextSDRecord(bex::TCTab& Table, RecordResult& Result);

  bex::TextFile FFile;
  StructureFormat FFormat;
  int FCount = 0;
};

/// "stdin" for "-", else the path: how messages name an input.
std::string DisplayName(const std::string& Path);

/// The records of an opened input, in the format its name or else its content shows.
RecordReader OpenRecords(StructureInput& Input, const std::string& Path);

/// Reports a bad record on one stderr line naming file, record and line, and sets Status to
/// kNegative; with Strict it throws CommandFailure instead.
void ReportBadRecord(const std::string& File, const RecordResult& Record, bool Strict, int& Status);

/// Reads the first record of the file into Table; throws CommandFailure when there is none or
/// it is bad.
void ReadFirstStructure(const std::string& Path, bex::TCTab& Table);

struct RecordCounts {
  int read = 0;    // good records, handed to Use
  int failed = 0;  // bad records, reported
};

/// Reads every record of the file (or stdin, "-"), reports the bad ones as ReportBadRecord does
/// and hands each good one to Use. Returns how many were read and how many failed.
RecordCounts ForEachRecord(const std::string& Path, bool Strict, int& Status,
                           const std::function<void(bex::TCTab&, const RecordResult&)>& Use);

/// Reads record Number (1-based) of the file (or stdin, "-") into Table and returns it; throws
/// CommandFailure when the record is bad or the input holds fewer records.
RecordResult ReadRecord(const std::string& Path, int Number, bex::TCTab& Table);

}  // namespace chemdesk_cli
