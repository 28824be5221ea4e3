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
    FFormat = Options.Format ? *Options.Format
                             : FormatFromName(FName).value_or(FormatFromContent(FBuffer.Head()));
    if (FFormat == TRecordFormat::InChI)
      throw EInOutError(FName + ": InChI files are written, not read");
  }

  bool Next(TMolRecord& Record, bool ReadStructure);
  void Complete(TMolRecord& Record) const;
  TRecordFormat Format() const { return FFormat; }
  const std::string& Name() const { return FName; }

 private:
  bool IsClearText() const {
    return FFormat == TRecordFormat::Contab || FFormat == TRecordFormat::Ctabg;
  }
  bool NextText(TMolRecord& Record);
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
  int32_t FCount = 0;
};

namespace {

bool IsBlankText(const std::string& Text) {
  return Text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The offset in Text of line Index (0-based) of Lines, which were split from it.
size_t OffsetOfLine(const std::string& Text, const records::TRecordLines& Lines, size_t Index) {
  if (Index >= Lines.Lines.size()) return Text.size();
  return static_cast<size_t>(Lines.Lines[Index].data() - Text.data());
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

bool TRecordReader::TImpl::Next(TMolRecord& Record, bool ReadStructure) {
  records::ResetRecord(Record);
  Record.Format = FFormat;
  Record.Text.clear();
  if (IsClearText()) return NextClearText(Record);
  if (!(FFormat == TRecordFormat::Smiles ? NextSmiles(Record) : NextText(Record))) return false;
  if (ReadStructure) Complete(Record);
  return true;
}

// One SD record up to its "$$$$", or the whole input as one molfile or CTab block. Blank text
// after the last record is no record.
bool TRecordReader::TImpl::NextText(TMolRecord& Record) {
  const bool oneStructure = FFormat != TRecordFormat::SDFile;
  if (oneStructure && FCount > 0) return false;
  do {
    if (FFile.Eof()) return false;
    Record.FirstLine = FFile.LineNumber();
    Record.Text.clear();
    while (!FFile.Eof()) {
      const size_t start = Record.Text.size();
      FFile.AppendLine(Record.Text);
      const bool recordEnd =
          !oneStructure && mdl::TrimBlanks(std::string_view(Record.Text).substr(start)) == "$$$$";
      Record.Text.push_back('\n');
      if (recordEnd) break;
    }
  } while (IsBlankText(Record.Text) && !oneStructure);
  Record.Number = ++FCount;
  return true;
}

// Reads the structure of an MDL record from its text. Clear-text records were read whole by
// Next, as their tables are read straight from the input.
void TRecordReader::TImpl::Complete(TMolRecord& Record) const {
  if (IsClearText()) return;
  if (FFormat == TRecordFormat::Smiles) {
    CompleteSmiles(Record);
    return;
  }
  // Each thread keeps its own line index, so that records can be completed side by side.
  thread_local records::TRecordLines lines;
  lines.Split(Record.Text, Record.FirstLine);
  try {
    const size_t end =
        records::ReadMolBlock(lines, 0, FFormat == TRecordFormat::CTab, Record.Block);
    Record.BlockEnd = OffsetOfLine(Record.Text, lines, end);
    records::ReadDataItems(lines, end, Record.DataItems);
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
