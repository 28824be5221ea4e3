// Writing records in any supported format. A record that was read and not edited is written back
// as it was read (header lines, coordinates as written, stereo, property lines, data items); an
// edited one is written from its table in the file's units with everything that still applies.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "records/MolRecord.h"

namespace bex {

/// What a writer writes.
struct TWriteOptions {
  /// The format of the output.
  TRecordFormat Format = TRecordFormat::SDFile;
  /// V2000 or V3000 for molfiles, SD files and CTab blocks; by default the version each
  /// record was read in (V2000 for records not read from an MDL file).
  std::optional<TMDLVersion> Version;
};

/// A record's text in a writer's format, with what the format could not carry over.
struct TRecordText {
  std::string Text;
  std::vector<std::string> Warnings;
};

/// Writes records to a stream it does not own.
class TRecordWriter {
 public:
  TRecordWriter(std::ostream& Out, const TWriteOptions& Options);

  /// Writes Record. Throws EInOutError when the output fails, or when a molfile or CTab block
  /// would get a second structure.
  void Write(const TMolRecord& Record);
  /// Write in two steps, so that the first can run on several threads at once: Render makes the
  /// text Write would write, WriteRendered writes it (with the same checks and counting).
  TRecordText Render(const TMolRecord& Record) const;
  void WriteRendered(const TRecordText& Rendered);
  /// Writes a well-formed record that the table could not hold exactly as its text stood, when
  /// the output is an SD file and the record came from an MDL file; false (nothing written)
  /// otherwise.
  bool WriteAsRead(const TMolRecord& Record);
  /// The number of records written.
  int32_t Written() const { return FWritten; }
  /// What the last Write could not carry over, one line each; empty when nothing was lost.
  const std::vector<std::string>& Warnings() const { return FWarnings; }

 private:
  std::string MDLText(const TMolRecord& Record, std::vector<std::string>& Warnings) const;
  std::string ClearText(const TMolRecord& Record, std::vector<std::string>& Warnings) const;
  std::string SmilesLine(const TMolRecord& Record) const;
  std::string InChILine(const TMolRecord& Record, std::vector<std::string>& Warnings) const;
  void Put(const std::string& Text);

  std::ostream& FOut;
  TWriteOptions FOptions;
  int32_t FWritten = 0;
  std::vector<std::string> FWarnings;
};

}  // namespace bex
