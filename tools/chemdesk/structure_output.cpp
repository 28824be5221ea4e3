// Writing the records of the structure commands in the format the output name asks for.
#include "structure_output.h"

#include "cli.h"

namespace chemdesk_cli {

namespace {

// Maps the name to a format through FormatFromName and refuses both an unrecognised name and
// kCtabg, so a writer only ever holds one of the four formats that Write's switch writes; the
// failure carries kUsage.
StructureFormat WritableFormat(const std::string& Path) {
  const std::optional<StructureFormat> format = FormatFromName(Path);
  if (!format || *format == StructureFormat::kCtabg)
    throw CommandFailure(
        "cannot tell what to write from '" + Path + "'; name it .mol, .sdf, .ctab or .contab",
        kUsage);
  return *format;
}

}  // namespace

// The fields are declared with FPath and FFormat before FOutput, so a name that names no writable
// format throws before any output file is opened; reordering them in the header would open the
// file first.
RecordWriter::RecordWriter(const std::string& Path)
    : FPath(Path), FFormat(WritableFormat(Path)), FOutput(Path), FFile(FOutput.Stream()) {}

void RecordWriter::Write(const bex::TCTab& Table, const bex::TProps& Props,
                         const std::string& Source) {
  const bool oneStructure =
      FFormat == StructureFormat::kMolfile || FFormat == StructureFormat::kCTab;
  // A molfile or CTab block takes one structure: the second Write throws before writing, so only
  // the first structure is in the file.
  if (oneStructure && FWritten == 1)
    throw CommandFailure(Source +
                         " holds more than one structure; write .sdf or .contab to keep all");
  switch (FFormat) {
    case StructureFormat::kMolfile:
      Table.WriteToMDLMolFile(FFile, "", "chemdesk", 0, "");
      break;
    case StructureFormat::kSDFile:
      Table.WriteToMDLSDFile(FFile, Props, "", "chemdesk", 0, "");
      break;
    case StructureFormat::kCTab:
      Table.WriteToMDLCTabFile(FFile);
      break;
    case StructureFormat::kContab:
      Table.WriteToClearTextFile(FFile);
      break;
    case StructureFormat::kCtabg:  // refused by the constructor
      return;
  }
  // Counted only after a structure was written; Commit relies on this count.
  ++FWritten;
}

void RecordWriter::Commit() {
  // With nothing written Commit throws and FOutput is never committed, so nothing appears under
  // FPath.
  if (FWritten == 0) throw CommandFailure("no structure to write to " + FPath);
  FOutput.Commit();
}

RecordCounts RewriteRecords(const std::string& In, const std::string& Out, bool Strict, int& Status,
                            const std::function<void(bex::TCTab&)>& Change) {
  // Built before any input is read, so a bad output name fails before the first record.
  RecordWriter writer(Out);
  // Commit then runs only when counts.read > 0 or counts.failed == 0: with 0 read and 0 failed it
  // throws for want of structures; with 0 read and 2 failed there is no Commit and no file. If
  // Write throws midway, Commit never runs.
  const RecordCounts counts =
      ForEachRecord(In, Strict, Status, [&](bex::TCTab& Table, const RecordResult& Record) {
        if (Change) Change(Table);
        writer.Write(Table, Record.props, DisplayName(In));
      });
  // Bad records have had their line each; with nothing written there is no output file.
  if (counts.read > 0 || counts.failed == 0) writer.Commit();
  return counts;
}

}  // namespace chemdesk_cli
