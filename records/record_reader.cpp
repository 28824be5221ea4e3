// The record reader: opening the input, telling its format, cutting SD files into records at
// their "$$$$" lines, and reading each record's text into a TMolRecord (MDL formats) or its
// table (clear-text formats).
#include "records/RecordReader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ctab/mdl_fields.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "records/GzipStream.h"
#include "records/Smiles.h"
#include "records/mdl_block.h"
#include "records/smiles_grammar.h"

namespace bex {

// --- Formats ---

namespace {

struct FormatNameEntry {
  std::string_view Name;
  TRecordFormat Format;
};
constexpr FormatNameEntry kFormatNames[] = {
    {"mol", TRecordFormat::Molfile},   {"sdf", TRecordFormat::SDFile},
    {"sd", TRecordFormat::SDFile},     {"ctab", TRecordFormat::CTab},
    {"contab", TRecordFormat::Contab}, {"ctx", TRecordFormat::Contab},
    {"ctabg", TRecordFormat::Ctabg},   {"smi", TRecordFormat::Smiles},
    {"smiles", TRecordFormat::Smiles}, {"inchi", TRecordFormat::InChI},
};

std::string LowerCase(std::string Text) {
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return Text;
}

}  // namespace

std::optional<TRecordFormat> FormatFromText(std::string_view Name) {
  std::string name = LowerCase(std::string(Name));
  if (name.starts_with('.')) name.erase(0, 1);
  for (const FormatNameEntry& entry : kFormatNames)
    if (entry.Name == name) return entry.Format;
  return std::nullopt;
}

std::string FormatName(TRecordFormat Format) {
  for (const FormatNameEntry& entry : kFormatNames)
    if (entry.Format == Format) return std::string(entry.Name);
  return {};
}

std::optional<TRecordFormat> FormatFromName(const std::string& Path) {
  std::string name = LowerCase(Path);
  if (name.size() > 3 && name.ends_with(".gz")) name.resize(name.size() - 3);
  const std::string extension = std::filesystem::path(name).extension().string();
  if (extension.empty()) return std::nullopt;
  return FormatFromText(extension);
}

namespace {

// A line that starts with a word the SMILES grammar takes.
bool StartsWithSmiles(std::string_view Line) {
  const std::string_view word = Line.substr(0, Line.find_first_of(" \t\r"));
  if (word.empty()) return false;
  try {
    smiles::ParseSmiles(word);
  } catch (const smiles::TSyntaxError&) {
    return false;
  }
  return true;
}

// Every complete non-empty line of the head starts with SMILES, and there is
// no MDL marker.
bool LooksLikeSmiles(std::string_view Head) {
  if (Head.find("M  END") != std::string_view::npos ||
      Head.find("V2000") != std::string_view::npos || Head.find("V3000") != std::string_view::npos)
    return false;
  int32_t lines = 0;
  for (size_t start = 0; start < Head.size() && lines < 5;) {
    const size_t end = std::min(Head.find('\n', start), Head.size());
    if (end == Head.size() && lines > 0) break;  // a last line cut short by the head
    const std::string_view line = Head.substr(start, end - start);
    if (!line.empty() && line != "\r") {
      if (!StartsWithSmiles(line)) return false;
      ++lines;
    }
    start = end + 1;
  }
  return lines > 0;
}

}  // namespace

TRecordFormat FormatFromContent(std::string_view Head) {
  if (Head.find("/CONTAB") != std::string_view::npos) return TRecordFormat::Contab;
  if (Head.find("/CTABG") != std::string_view::npos) return TRecordFormat::Ctabg;
  if (Head.starts_with("$$$$") || Head.find("\n$$$$") != std::string_view::npos ||
      Head.find("\n> <") != std::string_view::npos)
    return TRecordFormat::SDFile;
  const std::string_view firstLine = Head.substr(0, Head.find_first_of("\r\n"));
  if (firstLine.find("V2000") != std::string_view::npos ||
      firstLine.find("V3000") != std::string_view::npos)
    return TRecordFormat::CTab;
  if (LooksLikeSmiles(Head)) return TRecordFormat::Smiles;
  return TRecordFormat::Molfile;
}

// --- Reading ---

namespace {

// How the text of a record ended.
enum class TRecordEnd { Separator, Input, LongLine, LongRecord };

bool IsOversize(TRecordEnd End) {
  return End == TRecordEnd::LongLine || End == TRecordEnd::LongRecord;
}

// Far beyond any legal record of 63 atoms (V2000 lines hold 80 characters, SD data lines 200),
// yet small enough that a hostile input cannot exhaust memory.
constexpr size_t kMaxLineLength = 1 << 20;
constexpr size_t kMaxRecordLength = 8 << 20;
constexpr size_t kMaxRecordLines = 200'000;

bool IsSeparator(std::string_view Line) {
  return mdl::TrimBlanks(Line) == "$$$$";
}

// How much the reader looks ahead at least when a record runs past what it has read.
constexpr size_t kReadAhead = 1 << 16;

// The line feeds in Text. Counted in runs of 255 bytes, where a byte-wide count cannot overflow,
// so that the compiler can compare many bytes at once.
size_t CountLineFeeds(std::string_view Text) {
  constexpr size_t kRun = 255;
  size_t count = 0;
  for (size_t start = 0; start < Text.size(); start += kRun) {
    const std::string_view run = Text.substr(start, kRun);
    uint8_t inRun = 0;
    for (const char c : run) inRun += c == '\n' ? 1 : 0;
    count += inRun;
  }
  return count;
}

// Where an SD record at the start of some text ends.
struct TRecordCut {
  size_t Length = 0;       // up to and with the line end of its "$$$$" line, or all the text
  bool Separator = false;  // false for a record that the end of the input closes
};

// The end of the record at the start of Ahead, whose lines end in LF: after its first "$$$$"
// line but the first, or at the end of Ahead when the input ends there; nothing when Ahead stops
// before either. The separator's '$' is looked for with memchr, which passes over most of a
// record at once.
std::optional<TRecordCut> FindRecordEnd(std::string_view Ahead, bool InputEnds) {
  const std::optional<TRecordCut> whole =
      InputEnds ? std::optional(TRecordCut{Ahead.size(), false}) : std::nullopt;
  const size_t firstLineEnd = Ahead.find('\n');
  if (firstLineEnd == std::string_view::npos) return whole;
  size_t at = Ahead.find('$', firstLineEnd);
  while (at != std::string_view::npos) {
    const size_t lineStart = Ahead.rfind('\n', at) + 1;
    const size_t lineEnd = std::min(Ahead.find('\n', at), Ahead.size());
    const bool complete = lineEnd < Ahead.size() || InputEnds;
    if (complete && IsSeparator(Ahead.substr(lineStart, lineEnd - lineStart)))
      return TRecordCut{std::min(lineEnd + 1, Ahead.size()), true};
    if (!complete) return std::nullopt;
    at = Ahead.find('$', lineEnd);
  }
  return whole;
}

// A damaged input names the record it cut short, so the user knows what was lost.
EInOutError InRecord(const EInOutError& Error, int32_t Number, int64_t Line) {
  return EInOutError(std::string(Error.what()) + " (in record " + std::to_string(Number) +
                     ", which starts at line " + std::to_string(Line) + ")");
}

}  // namespace

class TRecordReader::TImpl {
 public:
  TImpl(std::streambuf& Source, const TReadOptions& Options, std::string Name,
        std::unique_ptr<std::ifstream> File = nullptr)
      : FFileStream(std::move(File)),
        FBuffer(Source, Name.empty() ? "input" : Name),
        FStream(&FBuffer),
        FFile(FStream),
        FOptions(Options),
        FName(std::move(Name)) {
    // Errors of the inflating buffer come out of the stream as they were thrown.
    FStream.exceptions(std::ios::badbit);
    const std::optional<TRecordFormat> named =
        Options.Format ? Options.Format : FormatFromName(FName);
    FFormat = named ? *named : FormatFromContent(HeadOfInput());
    if (FFormat == TRecordFormat::InChI)
      throw EInOutError(FName + ": InChI files are written, not read");
    // A head that shows no separator may still be the start of a long first SD record, so
    // unnamed MDL input is cut at "$$$$" lines and counts as an SD file once one turns up.
    FSplit = FFormat == TRecordFormat::SDFile || (!named && FFormat == TRecordFormat::Molfile);
  }

  bool Next(TMolRecord& Record, bool ReadStructure);
  void Complete(TMolRecord& Record) const;
  TRecordFormat Format() const { return FFormat; }
  // The first bytes of the input; a damaged start is an error in the first record.
  std::string_view HeadOfInput() {
    try {
      return FBuffer.Head();
    } catch (const EInOutError& error) {
      throw InRecord(error, 1, 1);
    }
  }
  const std::string& Name() const { return FName; }

 private:
  bool IsClearText() const {
    return FFormat == TRecordFormat::Contab || FFormat == TRecordFormat::Ctabg;
  }
  bool NextText(TMolRecord& Record);
  TRecordEnd ReadRecordText(TMolRecord& Record);
  std::optional<TRecordEnd> CutWholeRecord(TMolRecord& Record);
  void SkipToSeparator();
  bool NextClearText(TMolRecord& Record);
  bool NextSmiles(TMolRecord& Record);
  void CompleteSmiles(TMolRecord& Record) const;

  std::unique_ptr<std::ifstream> FFileStream;
  TInflatingBuffer FBuffer;
  std::istream FStream;
  TextFile FFile;
  TReadOptions FOptions;
  std::string FName;
  TRecordFormat FFormat = TRecordFormat::Molfile;
  bool FSplit = false;  // records end at "$$$$" lines
  int32_t FCount = 0;
};

namespace {

bool IsBlankText(std::string_view Text) {
  return Text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// What a text that is no MDL record more likely is, so the message can say so.
std::string ExplainNotMDL(const std::string& Text) {
  if (Text.find("@<TRIPOS>") != std::string::npos)
    return " (this is a mol2 file, which is not read here)";
  const std::string_view line = std::string_view(Text).substr(0, Text.find('\n'));
  const std::string_view word = line.substr(0, line.find_first_of(" \t"));
  const bool smilesLike =
      !word.empty() && word.find_first_not_of("BCNOPSFIclbrnospHe[]()=#@+-/\\%0123456789.:*") ==
                           std::string_view::npos;
  return smilesLike ? " (this looks like SMILES, not a molfile)" : "";
}

}  // namespace

// Clear-text tables are read whole here. Of other records only the text is cut and what the
// cut finds is set; Complete clears the rest, which keeps the cutting thread's share small.
bool TRecordReader::TImpl::Next(TMolRecord& Record, bool ReadStructure) {
  if (IsClearText()) records::ResetRecord(Record);
  Record.Ok = Record.WellFormed = false;
  Record.Error.clear();
  Record.Format = FFormat;
  Record.Text.clear();
  const int64_t firstLine = FFile.LineNumber();
  try {
    if (IsClearText()) return NextClearText(Record);
    if (!(FFormat == TRecordFormat::Smiles ? NextSmiles(Record) : NextText(Record))) return false;
  } catch (const EInOutError& error) {
    throw InRecord(error, FCount + 1, firstLine);
  }
  if (ReadStructure) Complete(Record);
  return true;
}

// The lines up to the next "$$$$" (which is kept) or the end of the input. A "$$$$" on a
// record's first line is taken as its name for now; Complete decides.
TRecordEnd TRecordReader::TImpl::ReadRecordText(TMolRecord& Record) {
  Record.FirstLine = FFile.LineNumber();
  Record.Text.clear();
  if (FSplit)
    if (const std::optional<TRecordEnd> end = CutWholeRecord(Record)) return *end;
  for (size_t lines = 0; !FFile.Eof(); ++lines) {
    if (lines == kMaxRecordLines || Record.Text.size() > kMaxRecordLength)
      return TRecordEnd::LongRecord;
    const size_t start = Record.Text.size();
    if (!FFile.AppendLine(Record.Text, kMaxLineLength)) return TRecordEnd::LongLine;
    const bool separator =
        FSplit && lines > 0 && IsSeparator(std::string_view(Record.Text).substr(start));
    Record.Text.push_back('\n');
    if (separator) return TRecordEnd::Separator;
  }
  return TRecordEnd::Input;
}

// ReadRecordText in one piece for the usual SD record: its text is taken whole from the
// read-ahead buffer when its lines end in LF alone and it is far below every size limit, as a
// record that small cannot reach them. Nothing, and nothing read, for any other record, which
// goes line by line.
std::optional<TRecordEnd> TRecordReader::TImpl::CutWholeRecord(TMolRecord& Record) {
  std::string_view ahead;
  std::optional<TRecordCut> cut;
  for (size_t wanted = 1; !cut; wanted = std::max(2 * ahead.size(), kReadAhead)) {
    ahead = FFile.Ahead(wanted);
    const bool inputEnds = ahead.size() < wanted;
    cut = FindRecordEnd(ahead, inputEnds);
    if (!cut && (inputEnds || ahead.size() > kMaxLineLength)) return std::nullopt;
  }
  const std::string_view text = ahead.substr(0, cut->Length);
  if (text.empty() || text.size() > kMaxLineLength || text.find('\r') != std::string_view::npos)
    return std::nullopt;
  const size_t lines = CountLineFeeds(text);
  if (lines >= kMaxRecordLines) return std::nullopt;
  Record.Text.assign(text);
  if (!text.ends_with('\n')) Record.Text.push_back('\n');
  FFile.Pass(text.size(), static_cast<int64_t>(lines));
  return cut->Separator ? TRecordEnd::Separator : TRecordEnd::Input;
}

void TRecordReader::TImpl::SkipToSeparator() {
  std::string line;
  while (!FFile.Eof()) {
    line.clear();
    if (FFile.AppendLine(line, kMaxLineLength) && FSplit && IsSeparator(line)) return;
  }
}

namespace {

// Blank lines and separators alone (after the last record, or "$$$$" twice) are no record.
bool HoldsNoRecord(const std::string& Text) {
  size_t start = 0;
  while (start < Text.size()) {
    const size_t end = Text.find('\n', start);
    const std::string_view line = std::string_view(Text).substr(start, end - start);
    if (!IsBlankText(line) && !IsSeparator(line)) return false;
    start = end + 1;
  }
  return true;
}

std::string OversizeError(TRecordEnd End, int64_t Line) {
  const std::string what =
      End == TRecordEnd::LongLine
          ? "a line longer than " + std::to_string(kMaxLineLength) + " characters"
          : "a record longer than " + std::to_string(kMaxRecordLines) + " lines or " +
                std::to_string(kMaxRecordLength) + " characters";
  return "line " + std::to_string(Line) + ": " + what +
         ", far more than a structure of 63 atoms needs; skipped to the next \"$$$$\"";
}

}  // namespace

// One SD record up to its "$$$$", or the whole input as one molfile or CTab block.
bool TRecordReader::TImpl::NextText(TMolRecord& Record) {
  if (!FSplit && FCount > 0) return false;
  TRecordEnd end = TRecordEnd::Input;
  do {
    if (FFile.Eof()) return false;
    end = ReadRecordText(Record);
  } while (FSplit && !IsOversize(end) && HoldsNoRecord(Record.Text));
  Record.Number = ++FCount;
  if (end == TRecordEnd::Separator) FFormat = TRecordFormat::SDFile;
  Record.Format = FFormat;
  if (IsOversize(end)) {
    Record.Error = OversizeError(end, FFile.LineNumber() - (end == TRecordEnd::LongLine));
    Record.Text.clear();
    SkipToSeparator();
  }
  return true;
}

namespace {

// A "$$$$" on the first line is the name of a molfile when a counts line follows three lines
// further on; otherwise it closed an empty record and is dropped. True when it was dropped,
// which moves the rest of the text under Lines.
bool DropEmptyRecordSeparator(TMolRecord& Record, const records::TRecordLines& Lines) {
  if (Lines.Lines.empty() || !IsSeparator(Lines.Lines[0])) return false;
  if (Lines.Lines.size() > 3 && records::LooksLikeCountsLine(Lines.Lines[3])) return false;
  Record.Text.erase(0, Record.Text.find('\n') + 1);
  ++Record.FirstLine;
  return true;
}

}  // namespace

// Reads the structure of an MDL record from its text. Clear-text records were read whole by
// Next, as their tables are read straight from the input, and an over-sized record has its
// error already. Only the record is read here (its own format, not the reader's, which the
// cutting thread may be changing), so records can be completed side by side.
void TRecordReader::TImpl::Complete(TMolRecord& Record) const {
  if (Record.Format == TRecordFormat::Contab || Record.Format == TRecordFormat::Ctabg) return;
  if (Record.Format == TRecordFormat::Smiles) {
    CompleteSmiles(Record);
    return;
  }
  std::string cutError;  // an over-sized record's, which the reset must keep
  cutError.swap(Record.Error);
  records::ResetAllButFileParts(Record);
  cutError.swap(Record.Error);
  if (!Record.Error.empty()) {
    records::ClearFileParts(Record);
    return;
  }
  thread_local records::TRecordLines lines;
  lines.Split(Record.Text, Record.FirstLine);
  if (FSplit && DropEmptyRecordSeparator(Record, lines)) lines.Split(Record.Text, Record.FirstLine);
  try {
    records::ReadFileParts(lines, Record.Format == TRecordFormat::CTab, Record);
    Record.WellFormed = true;
    records::BuildTable(Record, FOptions.FoldHydrogens);
    records::TakeKnownItems(Record);
  } catch (const records::TRecordError& error) {
    Record.Ok = Record.WellFormed = false;
    Record.Error = error.what() + ExplainNotMDL(Record.Text);
    return;
  }
  Record.MarkAsRead();
}

bool TRecordReader::TImpl::NextClearText(TMolRecord& Record) {
  if (FFile.SeekEof()) return false;  // text before a keyword is passed over anyway
  Record.Number = ++FCount;
  Record.FirstLine = FFile.LineNumber();
  TCTab& table = Record.Table();
  try {
    Record.Ok = Record.WellFormed = FFormat == TRecordFormat::Contab
                                        ? table.ReadFromClearTextFile(FFile)
                                        : table.ReadFromClearTextFileCTABG(FFile);
  } catch (const EInOutError& error) {
    Record.Error = error.what();
    return true;
  }
  if (!Record.Ok)
    Record.Error = "line " + std::to_string(Record.FirstLine) +
                   ": refused: no table, a line count below 1, more than 63 atoms or name lines "
                   "cut short";
  else
    Record.MarkAsRead();
  return true;
}

// One line: the SMILES, then after blanks the name. Blank lines and lines starting with '#' are
// passed over.
bool TRecordReader::TImpl::NextSmiles(TMolRecord& Record) {
  std::string line;
  do {
    if (FFile.Eof()) return false;
    Record.FirstLine = FFile.LineNumber();
    line.clear();
    FFile.AppendLine(line);
  } while (mdl::TrimBlanks(line).empty() || mdl::TrimBlanks(line).starts_with('#'));
  Record.Number = ++FCount;
  Record.Text = line + '\n';
  return true;
}

// The SMILES of the record's line, then after blanks the name.
void TRecordReader::TImpl::CompleteSmiles(TMolRecord& Record) const {
  std::string_view line = Record.Text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  const std::string_view text = mdl::TrimBlanks(line);
  const size_t split = std::min(text.find_first_of(" \t"), text.size());
  ReadSmiles(text.substr(0, split), Record);
  const std::string_view rest = text.substr(split);
  const size_t name = std::min(rest.find_first_not_of(" \t"), rest.size());
  Record.Table().SetStrucName(std::string(rest.substr(name)));
  if (Record.Ok) Record.MarkAsRead();
  if (!Record.Ok) Record.Error = "line " + std::to_string(Record.FirstLine) + ", " + Record.Error;
}

namespace {

std::unique_ptr<std::ifstream> OpenFile(const std::string& Path) {
  std::error_code error;
  if (std::filesystem::is_directory(Path, error))
    throw EInOutError(Path + ": is a directory, not a structure file");
  auto file = std::make_unique<std::ifstream>(Path, std::ios::binary);
  if (!*file) throw EInOutError(Path + ": cannot open");
  return file;
}

}  // namespace

TRecordReader::TRecordReader(const std::string& Path, const TReadOptions& Options) {
  if (Path == "-") {
    FImpl = std::make_unique<TImpl>(*std::cin.rdbuf(), Options, "stdin");
  } else {
    std::unique_ptr<std::ifstream> file = OpenFile(Path);
    std::streambuf& source = *file->rdbuf();
    FImpl = std::make_unique<TImpl>(source, Options, Path, std::move(file));
  }
}

TRecordReader::TRecordReader(std::istream& In, const TReadOptions& Options, const std::string& Name)
    : FImpl(std::make_unique<TImpl>(*In.rdbuf(), Options, Name)) {}

TRecordReader::~TRecordReader() = default;

bool TRecordReader::Next(TMolRecord& Record) {
  return FImpl->Next(Record, true);
}

bool TRecordReader::NextUnread(TMolRecord& Record) {
  return FImpl->Next(Record, false);
}

void TRecordReader::Complete(TMolRecord& Record) const {
  FImpl->Complete(Record);
}

TRecordFormat TRecordReader::Format() const {
  return FImpl->Format();
}

const std::string& TRecordReader::Name() const {
  return FImpl->Name();
}

}  // namespace bex
