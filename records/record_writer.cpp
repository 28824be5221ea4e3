// The record writer: the text of each record in the output's format, as read where nothing was
// edited and the format and version are those it was read in, else written anew.
#include "records/RecordWriter.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ctab/file_text.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "records/InChI.h"
#include "records/Smiles.h"
#include "records/mdl_block.h"

namespace bex {

namespace {

bool IsMDL(TRecordFormat Format) {
  return Format == TRecordFormat::Molfile || Format == TRecordFormat::SDFile ||
         Format == TRecordFormat::CTab;
}

bool OneStructure(TRecordFormat Format) {
  return Format == TRecordFormat::Molfile || Format == TRecordFormat::CTab;
}

// Where the counts line starts in a record's text: after three header lines unless the record
// is a CTab block.
size_t CountsOffset(const TMolRecord& Record) {
  if (Record.Format == TRecordFormat::CTab) return 0;
  size_t offset = 0;
  for (int line = 0; line < 3 && offset < Record.Text.size(); ++line)
    offset = std::min(Record.Text.find('\n', offset), Record.Text.size() - 1) + 1;
  return offset;
}

// An SD record's text ends with its "$$$$" line, also where the input's last record had none.
std::string WithRecordEnd(const std::string& Text) {
  const size_t last = Text.find_last_not_of(" \t\n");
  const size_t lineStart = last == std::string::npos ? 0 : Text.rfind('\n', last) + 1;
  if (last != std::string::npos && Text.compare(lineStart, last + 1 - lineStart, "$$$$") == 0)
    return Text;
  return Text + "$$$$\n";
}

// The data items to write: those read, then a CAS number and numeric properties the record
// holds without an item of their own.
std::vector<TDataItem> ItemsToWrite(const TMolRecord& Record) {
  std::vector<TDataItem> items = Record.DataItems;
  const auto has = [&](std::string_view Name) {
    return std::any_of(items.begin(), items.end(),
                       [&](const TDataItem& item) { return item.Name == Name; });
  };
  if (Record.Table().GetBinCASNr() != 0 && !has("CAS_RN") && !has("CASREGNR"))
    items.push_back({"> <CAS_RN>", "CAS_RN", Record.Table().GetCASNr() + '\n', 0});
  for (const TPropRec& prop : Record.Props)
    if (!prop.ID.empty() && std::isfinite(prop.Par) && !has(prop.ID))
      items.push_back({"> <" + ToFileLine(prop.ID) + ">", prop.ID, NumberText(prop.Par) + '\n', 0});
  return items;
}

}  // namespace

TRecordWriter::TRecordWriter(std::ostream& Out, const TWriteOptions& Options)
    : FOut(Out), FOptions(Options) {}

void TRecordWriter::Write(const TMolRecord& Record) {
  WriteRendered(Render(Record));
}

TRecordText TRecordWriter::Render(const TMolRecord& Record) const {
  TRecordText rendered;
  if (FOptions.Format == TRecordFormat::Smiles) {
    rendered.Text = SmilesLine(Record);
    return rendered;
  }
  if (FOptions.Format == TRecordFormat::InChI) {
    rendered.Text = InChILine(Record, rendered.Warnings);
    return rendered;
  }
  if (Record.NoCoordinates && !Record.Table().GetCoordsPresent())
    rendered.Warnings.push_back(
        "the structure has no coordinates; its atoms are written at the origin");
  rendered.Text = IsMDL(FOptions.Format) ? MDLText(Record, rendered.Warnings)
                                         : ClearText(Record, rendered.Warnings);
  return rendered;
}

void TRecordWriter::WriteRendered(const TRecordText& Rendered) {
  FWarnings = Rendered.Warnings;
  if (OneStructure(FOptions.Format) && FWritten == 1)
    throw EInOutError(
        "a " + std::string(FOptions.Format == TRecordFormat::CTab ? "CTab block" : "molfile") +
        " holds one structure; write an SD file to keep them all");
  Put(Rendered.Text);
  ++FWritten;
}

// The standard InChI and, after a blank, the name; nothing (and a warning) when there is none.
std::string TRecordWriter::InChILine(const TMolRecord& Record,
                                     std::vector<std::string>& Warnings) const {
  const TInChI inchi = RecordInChI(Record);
  if (!inchi.Ok) {
    Warnings.push_back("no InChI: " + inchi.Message);
    return {};
  }
  const std::string name = Record.Table().GetStrucName();
  return inchi.InChI + (name.empty() ? "" : " " + name) + '\n';
}

// The canonical SMILES and, after a blank, the name.
std::string TRecordWriter::SmilesLine(const TMolRecord& Record) const {
  const std::string name = Record.Table().GetStrucName();
  return WriteSmiles(Record) + (name.empty() ? "" : " " + name) + '\n';
}

bool TRecordWriter::WriteAsRead(const TMolRecord& Record) {
  FWarnings.clear();
  if (FOptions.Format != TRecordFormat::SDFile || !IsMDL(Record.Format) || Record.Text.empty() ||
      !Record.WellFormed)
    return false;
  Put(WithRecordEnd(Record.Text));
  ++FWritten;
  return true;
}

std::string TRecordWriter::MDLText(const TMolRecord& Record,
                                   std::vector<std::string>& Warnings) const {
  const bool readFromMDL = IsMDL(Record.Format) && !Record.Block.Atoms.empty();
  const TMDLVersion version =
      FOptions.Version.value_or(readFromMDL ? Record.Block.Version : TMDLVersion::V2000);
  const bool sd = FOptions.Format == TRecordFormat::SDFile;
  const bool withoutHeader = FOptions.Format == TRecordFormat::CTab;
  const bool edited = !readFromMDL || Record.Edited();
  std::string text;
  if (!edited && version == Record.Block.Version &&
      (withoutHeader || Record.Format != TRecordFormat::CTab)) {
    // As read: the record byte for byte, or its molfile part (less the header for a CTab block).
    if (sd && Record.Format == TRecordFormat::SDFile) return WithRecordEnd(Record.Text);
    const size_t from = withoutHeader ? CountsOffset(Record) : 0;
    text = Record.Text.substr(from, Record.BlockEnd - from);
  } else {
    const TMolBlock block = edited ? records::BlockFromTable(Record, Warnings) : Record.Block;
    text = records::WriteMolBlock(block, version, withoutHeader, Warnings);
  }
  if (!sd) return text;
  return text + records::WriteDataItems(ItemsToWrite(Record)) + "$$$$\n";
}

// The clear-text formats get the table with its coordinates in the file's units.
std::string TRecordWriter::ClearText(const TMolRecord& Record,
                                     std::vector<std::string>& Warnings) const {
  TCTab table;
  table.CopyFrom(Record.Table());
  const std::vector<std::array<double, 3>> coordinates = records::FileCoordinates(Record);
  for (int32_t i = 1; i <= table.GetNAtoms(); ++i)
    for (int d = 1; d <= 3; ++d)
      table.SetCoords(
          i, d,
          static_cast<float>(coordinates[static_cast<size_t>(i - 1)][static_cast<size_t>(d - 1)]));
  std::ostringstream text;
  TextFile file(text);
  if (FOptions.Format == TRecordFormat::Contab) {
    table.WriteToClearTextFile(file);
  } else {
    for (int32_t i = 1; i <= table.GetNAtoms(); ++i)
      if (table.GetNBonds(i) > 8)
        Warnings.push_back("atom " + std::to_string(i) + " has " +
                           std::to_string(table.GetNBonds(i)) +
                           " neighbours; CTABG holds eight, the others were left out");
    table.WriteToClearTextFileCTABG(file);
  }
  return text.str();
}

void TRecordWriter::Put(const std::string& Text) {
  if (!FOut.write(Text.data(), static_cast<std::streamsize>(Text.size())))
    throw EInOutError("cannot write the output");
}

}  // namespace bex
