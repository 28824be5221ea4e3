// Structure output for the command-line tool: records written in the format that the output
// file's extension names, appearing under that name only when complete.
#pragma once

#include <functional>
#include <string>

#include "ctab/BEX_cstruct.h"
#include "output_file.h"
#include "platform/TextFile.h"
#include "structure_input.h"

namespace chemdesk_cli {

/// Writes records to a molfile, SD file, CTab block or CONTAB file, as the name's extension says.
class RecordWriter {
 public:
  /// Throws CommandFailure (usage) for a name that names no writable format, or (negative)
  /// when the file cannot be created.
  explicit RecordWriter(const std::string& Path);

  /// Appends one record; throws CommandFailure when a molfile or CTab block would get a second
  /// structure (Source names where the structures come from).
  void Write(const bex::TCTab& Table, const bex::TProps& Props, const std::string& Source);
  int Written() const { return FWritten; }
  /// Moves the complete file into place; throws CommandFailure when no record was written or
  /// the file cannot be moved.
  void Commit();

 private:
  std::string FPath;
  StructureFormat FFormat;
  OutputFile FOutput;
  bex::TextFile FFile;
  int FWritten = 0;
};

/// Writes every good record of In (bad ones reported as ForEachRecord does) to Out, each after
/// Change when one is given; throws as RecordWriter does. Writes no file when every record
/// failed (each has had its line). Returns how many records were read and how many failed.
RecordCounts RewriteRecords(const std::string& In, const std::string& Out, bool Strict, int& Status,
                            const std::function<void(bex::TCTab&)>& Change = {});

}  // namespace chemdesk_cli
