// Opening structure input (zlib inflates gzip data and passes plain data through), telling
// formats apart, and splitting an input into records for the readers.
#include "structure_input.h"

#include <zlib.h>

#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <vector>

#include "cli.h"
#include "platform/Errors.h"
#include "support/corekit.h"

namespace chemdesk_cli {

// --- Opening ---

class StructureInput::GzipBuffer : public std::streambuf {
 public:
  // The buffer owns File and closes it when destroyed. Name is used only in read-error messages.
  GzipBuffer(gzFile File, std::string Name) : FFile(File), FName(std::move(Name)) {}
  ~GzipBuffer() override { gzclose(FFile); }
  GzipBuffer(const GzipBuffer&) = delete;
  GzipBuffer& operator=(const GzipBuffer&) = delete;

  std::string_view Head() {
    // Fills the buffer only when it is empty and leaves gptr in place, so later reads still start
    // at these bytes. The view covers whatever one gzread returned, at most 65536 bytes.
    if (gptr() == egptr()) underflow();
    return {gptr(), static_cast<size_t>(egptr() - gptr())};
  }

 protected:
  int_type underflow() override {
    // Bytes already buffered, for example by Head, are handed out before anything new is read.
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // gzread inflates gzip data and passes plain data unchanged. It returns the byte count, 0 at
    // the end, or a negative value on error.
    const int length = gzread(FFile, FData.data(), static_cast<unsigned>(FData.size()));
    if (length < 0) {
      int code = 0;
      throw CommandFailure(FName + ": cannot read (" + gzerror(FFile, &code) + ")");
    }
    setg(FData.data(), FData.data(), FData.data() + length);
    // A read of 0 bytes leaves an empty get area and reports end of file.
    return length == 0 ? traits_type::eof() : traits_type::to_int_type(*gptr());
  }

 private:
  gzFile FFile;
  std::string FName;
  // A 64 KiB (1 << 16) read buffer.
  std::vector<char> FData = std::vector<char>(1 << 16);
};

namespace {

gzFile OpenGzip(const std::string& Path) {
  // Standard input is duplicated, so gzclose in the destructor closes the copy and not the
  // process's stdin.
  if (Path == "-") return gzdopen(dup(STDIN_FILENO), "rb");
  std::error_code error;
  // The error_code form does not throw for a missing path. That case falls through to gzopen,
  // which fails, and CheckedOpen then reports "cannot open".
  if (std::filesystem::is_directory(Path, error))
    throw CommandFailure(Path + ": is a directory, not a structure file");
  return gzopen(Path.c_str(), "rb");
}

gzFile CheckedOpen(const std::string& Path) {
  gzFile file = OpenGzip(Path);
  // A null gzFile from either opening path becomes one "cannot open" failure.
  if (file == nullptr) throw CommandFailure(Path + ": cannot open");
  return file;
}

}  // namespace

StructureInput::StructureInput(const std::string& Path)
    : FBuffer(std::make_unique<GzipBuffer>(CheckedOpen(Path), Path == "-" ? "stdin" : Path)),
      FStream(FBuffer.get()) {
  // Reading errors of the buffer come back out of the stream as they were thrown.
  FStream.exceptions(std::ios::badbit);
}

StructureInput::~StructureInput() = default;

std::string_view StructureInput::Head() {
  return FBuffer->Head();
}

// --- Formats ---

std::optional<StructureFormat> FormatFromName(const std::string& Path) {
  std::string name = Path;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The name is lowercased first, so "X.SDF.GZ" becomes "x.sdf" and matches. A bare ".gz" is left
  // as it is.
  if (name.size() > 3 && name.ends_with(".gz")) name.resize(name.size() - 3);
  // A name without an extension gives "" and so no format.
  const std::string extension = std::filesystem::path(name).extension().string();
  if (extension == ".mol") return StructureFormat::kMolfile;
  if (extension == ".sdf" || extension == ".sd") return StructureFormat::kSDFile;
  if (extension == ".ctab") return StructureFormat::kCTab;
  if (extension == ".contab" || extension == ".ctx") return StructureFormat::kContab;
  if (extension == ".ctabg") return StructureFormat::kCtabg;
  return std::nullopt;
}

StructureFormat FormatFromContent(std::string_view Head) {
  // The order matters. Clear-text keywords anywhere in the head win, then SD markers (a "$$$$"
  // line or a "> <" data header). After that, "V2000" on the first line means a CTab block without
  // header lines; anything else is read as a molfile.
  if (Head.find("/CONTAB") != std::string_view::npos) return StructureFormat::kContab;
  if (Head.find("/CTABG") != std::string_view::npos) return StructureFormat::kCtabg;
  if (Head.starts_with("$$$$") || Head.find("\n$$$$") != std::string_view::npos ||
      Head.find("\n> <") != std::string_view::npos)
    return StructureFormat::kSDFile;
  const std::string_view firstLine = Head.substr(0, Head.find_first_of("\r\n"));
  if (firstLine.find("V2000") != std::string_view::npos) return StructureFormat::kCTab;
  return StructureFormat::kMolfile;
}

// --- Records ---

namespace {

// A reading error's "line N: ..." counted from the start of the input rather than the record.
std::string InInputLines(const std::string& Message, int64_t FirstLine) {
  int64_t line = 0;
  size_t used = 0;
  // Messages that do not start with "line " are returned unchanged, as are those whose number
  // cannot be parsed.
  if (Message.rfind("line ", 0) != 0) return Message;
  try {
    line = std::stoll(Message.substr(5), &used);
  } catch (const std::exception&) {
    return Message;
  }
  return "line " + std::to_string(FirstLine + line - 1) + Message.substr(5 + used);
}

std::string RefusalReason(StructureFormat Format) {
  switch (Format) {
    case StructureFormat::kContab:
    case StructureFormat::kCtabg:
      return "refused: no table, a line count below 1, more than 63 atoms or name lines cut "
             "short";
    default:
      return "refused: atom count outside 1..63, a bond type outside 1..4 or a block cut short";
  }
}

bool IsBlankText(const std::string& Text) {
  return Text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

RecordReader::RecordReader(std::istream& In, StructureFormat Format) : FFile(In), FFormat(Format) {}

bool RecordReader::Next(bex::TCTab& Table, RecordResult& Result) {
  // Both are reset on every call, so a failed or missing record leaves nothing from the one
  // before.
  Result = RecordResult{};
  Table.Clear();
  switch (FFormat) {
    case StructureFormat::kMolfile:
    case StructureFormat::kCTab:
      // A molfile or CTab input holds one structure, so the second call always returns false.
      if (FCount > 0 || FFile.Eof()) return false;
      break;
    case StructureFormat::kContab:
    case StructureFormat::kCtabg:
      if (FFile.SeekEof()) return false;  // text before a keyword is passed over anyway
      break;
    case StructureFormat::kSDFile:
      return NextSDRecord(Table, Result);
  }
  // The number is assigned before reading, so a record that fails still has its place in the
  // count.
  Result.number = ++FCount;
  Result.firstLine = FFile.LineNumber();
  try {
    Result.ok = ReadTable(Table);
  } catch (const bex::EInOutError& e) {
    Result.error = e.what();
    // A reading error still counts as a record (true), so callers can report it and go on.
    // Result.ok stays false from the reset.
    return true;
  }
  if (!Result.ok)
    Result.error = "line " + std::to_string(Result.firstLine) + ": " + RefusalReason(FFormat);
  return true;
}

bool RecordReader::ReadTable(bex::TCTab& Table) {
  switch (FFormat) {
    case StructureFormat::kMolfile:
      return Table.ReadFromMDLMolFile(FFile);
    case StructureFormat::kCTab:
      return Table.ReadFromMDLCTabFile(FFile);
    case StructureFormat::kContab:
      return Table.ReadFromClearTextFile(FFile);
    case StructureFormat::kCtabg:
      return Table.ReadFromClearTextFileCTABG(FFile);
    case StructureFormat::kSDFile:
      // SD records never reach this point; Next hands them to NextSDRecord.
      break;
  }
  return false;
}

// An SD record is cut out up to its "$$$$" line and read on its own, so that a damaged record
// cannot read into the next one. Blank text after the last record is no record.
bool RecordReader::NextSDRecord(bex::TCTab& Table, RecordResult& Result) {
  std::string record, line;
  int64_t firstLine = 0;
  // Lines are collected up to and including a line that is "$$$$" once trimmed, or up to the end
  // of input. A chunk of only blank text is dropped and collection starts again, so blank lines
  // after the last record end the input with false.
  do {
    if (FFile.Eof()) return false;
    firstLine = FFile.LineNumber();
    record.clear();
    while (!FFile.Eof()) {
      FFile.ReadLine(line);
      record.append(line).push_back('\n');
      if (bex::StripLTBlanks(line) == "$$$$") break;
    }
  } while (IsBlankText(record));
  Result.number = ++FCount;
  Result.firstLine = firstLine;
  // The raw record text is kept alongside the table.
  Result.text = record;
  // The record is parsed from its own copy, so line numbers in errors are relative to the record;
  // InInputLines shifts them back.
  std::istringstream in(record);
  bex::TextFile file(in);
  try {
    Result.ok = Table.ReadFromMDLSDFile(file, Result.props);
  } catch (const bex::EInOutError& e) {
    Result.error = InInputLines(e.what(), firstLine);
    return true;
  }
  if (!Result.ok)
    Result.error = "line " + std::to_string(firstLine) + ": " + RefusalReason(FFormat);
  return true;
}

std::string DisplayName(const std::string& Path) {
  return Path == "-" ? "stdin" : Path;
}

RecordReader OpenRecords(StructureInput& Input, const std::string& Path) {
  // The name decides when it has a known extension. Head is called in either case, which consumes
  // nothing from the stream.
  const StructureFormat format = FormatFromName(Path).value_or(FormatFromContent(Input.Head()));
  return RecordReader(Input.Stream(), format);
}

void ReportBadRecord(const std::string& File, const RecordResult& Record, bool Strict,
                     int& Status) {
  const std::string message =
      DisplayName(File) + ": record " + std::to_string(Record.number) + ", " + Record.error;
  // Status is set before the strict throw, so it reflects the failure on both paths.
  Status = kNegative;
  if (Strict) throw CommandFailure(message);
  std::cerr << "chemdesk: " << message << '\n';
}

void ReadFirstStructure(const std::string& Path, bex::TCTab& Table) {
  StructureInput input(Path);
  RecordReader records = OpenRecords(input, Path);
  RecordResult record;
  // An input with no record at all gives "no structure"; a bad first record gives its reason.
  if (!records.Next(Table, record)) throw CommandFailure(DisplayName(Path) + ": no structure");
  if (!record.ok) throw CommandFailure(DisplayName(Path) + ": record 1, " + record.error);
}

RecordCounts ForEachRecord(const std::string& Path, bool Strict, int& Status,
                           const std::function<void(bex::TCTab&, const RecordResult&)>& Use) {
  StructureInput input(Path);
  RecordReader records = OpenRecords(input, Path);
  bex::TCTab table;
  RecordResult record;
  RecordCounts counts;
  // The same table is reused for every record; Next clears it each time. Bad records are counted
  // and reported but never passed to Use.
  while (records.Next(table, record)) {
    if (!record.ok) {
      ++counts.failed;
      ReportBadRecord(Path, record, Strict, Status);
      continue;
    }
    Use(table, record);
    ++counts.read;
  }
  return counts;
}

RecordResult ReadRecord(const std::string& Path, int Number, bex::TCTab& Table) {
  StructureInput input(Path);
  RecordReader records = OpenRecords(input, Path);
  RecordResult record;
  int count = 0;
  while (records.Next(Table, record)) {
    count = record.number;
    // Records before Number are read and skipped.
    if (record.number < Number) continue;
    int status = kSuccess;
    // Strict reporting turns a bad record into a CommandFailure. The local status is then not
    // used.
    if (!record.ok) ReportBadRecord(Path, record, true, status);
    return record;
  }
  // Count is the last record number read, so the message says how many records the input holds.
  throw CommandFailure(DisplayName(Path) + ": no record " + std::to_string(Number) +
                       " (the input holds " + std::to_string(count) + ")");
}

}  // namespace chemdesk_cli
