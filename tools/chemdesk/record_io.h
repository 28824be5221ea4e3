// Structure input and output of the command-line tool, over the library's record layer: the
// records of a file one by one with bad ones reported, and output files (or standard output) in
// the format their name or --to asks for, gzip-compressed for a name ending in .gz.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "CLI/CLI.hpp"
#include "layout_option.h"
#include "output_file.h"
#include "records/GzipStream.h"
#include "records/RecordPipeline.h"
#include "records/RecordReader.h"
#include "records/RecordWriter.h"

namespace chemdesk_cli {

/// "stdin" for "-", else the path: how messages name an input.
std::string DisplayName(const std::string& Path);

/// The reading options a structure command takes.
struct InputOptions {
  bool foldHydrogens = false;
  bool strict = false;
  unsigned threads = 0;                    // --threads: 0 for one per core
  LayoutMode layout = LayoutMode::AsRead;  // fresh coordinates for the records read
};
/// The library's reading options for these.
bex::TReadOptions ReadOptions(const InputOptions& Options);
/// Adds --fold-h and, for commands that read many records, --strict and --threads to Command.
void AddInputOptions(CLI::App& Command, InputOptions& Options, bool ManyRecords = true);

/// Reports a bad record on one stderr line naming file, record and line, and sets Status to
/// kBadInput; with Strict it throws CommandFailure instead.
void ReportBadRecord(const std::string& File, const bex::TMolRecord& Record, bool Strict,
                     int& Status);
/// Prints each warning of the record on its own stderr line naming file and record.
void ReportWarnings(const std::string& File, const bex::TMolRecord& Record,
                    const std::vector<std::string>& Warnings);

struct RecordCounts {
  int read = 0;    // good records, handed to Use
  int failed = 0;  // bad records, reported
  int copied = 0;  // bad records that Keep took as they stood
};

/// Counts a record and reports its warnings; for a bad one, hands it to Keep when one is given
/// and, unless Keep takes it (returns true), reports it as ReportBadRecord does. True for a good
/// record, which the caller then uses.
bool TakeRecord(const std::string& Path, const InputOptions& Options, bex::TMolRecord& Record,
                RecordCounts& Counts, int& Status,
                const std::function<bool(bex::TMolRecord&)>& Keep);

/// Reads every record of the file (or stdin, "-") on --threads threads, runs Work on each good
/// one on any of them, and hands it with Work's result to Use, one at a time in input order.
/// Bad records go through TakeRecord's Keep. Work must not touch what other records' Work does.
template <class TWork, class TUse>
RecordCounts ForEachRecordInParallel(const std::string& Path, const InputOptions& Options,
                                     int& Status, TWork&& Work, TUse&& Use,
                                     const std::function<bool(bex::TMolRecord&)>& Keep = {}) {
  using TResult = std::invoke_result_t<TWork&, bex::TMolRecord&>;
  bex::TRecordReader reader(Path, ReadOptions(Options));
  RecordCounts counts;
  bex::MapRecordsInOrder(
      reader, Options.threads,
      [&](bex::TMolRecord& Record) {
        if (!Record.Ok) return TResult{};
        ApplyLayout(Options.layout, Record);
        return Work(Record);
      },
      [&](bex::TMolRecord& Record, TResult& Result) {
        if (TakeRecord(Path, Options, Record, counts, Status, Keep)) Use(Record, Result);
      });
  return counts;
}

/// Reads every record of the file (or stdin, "-") and hands each good one to Use, in input
/// order; bad records go through TakeRecord's Keep.
RecordCounts ForEachRecord(const std::string& Path, const InputOptions& Options, int& Status,
                           const std::function<void(bex::TMolRecord&)>& Use,
                           const std::function<bool(bex::TMolRecord&)>& Keep = {});
/// Reads the first record of the file into Record; throws CommandFailure when there is none or
/// it is bad.
void ReadFirstStructure(const std::string& Path, const InputOptions& Options,
                        bex::TMolRecord& Record);
/// Reads record Number (1-based) into Record; throws CommandFailure when the record is bad or
/// the input holds fewer records.
void ReadRecord(const std::string& Path, int Number, const InputOptions& Options,
                bex::TMolRecord& Record);

/// How a structure command writes.
struct OutputOptions {
  std::string format;  // --to: instead of the name's extension (needed for "-")
  bool v3000 = false;  // --v3000: MDL output in V3000 form
  bool v2000 = false;  // --v2000: MDL output in V2000 form (default: as each record was read)
};
/// Adds --to, --v3000 and --v2000 to Command.
void AddOutputOptions(CLI::App& Command, OutputOptions& Options);

/// Records written to a file that appears only when complete, or to standard output for "-".
class RecordOutput {
 public:
  /// Throws CommandFailure (usage) when no format can be told or Path is one of Inputs, and
  /// CommandFailure when the file cannot be made.
  RecordOutput(const std::string& Path, const OutputOptions& Options,
               const std::vector<std::string>& Inputs);
  ~RecordOutput();

  /// Writes Record and reports on stderr what the format could not carry over (Source names the
  /// input). Throws CommandFailure when a second structure goes to a molfile or CTab block.
  void Write(const bex::TMolRecord& Record, const std::string& Source);
  /// Write in two steps: Render may run on several threads at once, WriteRendered writes its
  /// result in turn.
  bex::TRecordText Render(const bex::TMolRecord& Record) const;
  void WriteRendered(const bex::TMolRecord& Record, const bex::TRecordText& Rendered,
                     const std::string& Source);
  /// Copies a record that could not be read into an SD output as it stood, with a warning;
  /// false for other outputs.
  bool CopyAsRead(const bex::TMolRecord& Record, const std::string& Source);
  int Written() const { return FWriter->Written(); }
  /// Completes the output; throws CommandFailure when it fails, or when no record was written
  /// unless AllowEmpty.
  void Commit(bool AllowEmpty = false);

 private:
  std::string FPath;
  std::optional<OutputFile> FFile;
  std::unique_ptr<bex::TGzipOStream> FGzip;
  std::unique_ptr<BlockOStream> FBlocks;
  std::unique_ptr<bex::TRecordWriter> FWriter;
};

/// Writes every good record of In to Out, each after Change when one is given (both on
/// --threads threads), and copies the bad ones as they stood where Out is an SD file (each with
/// a warning; the others are reported). Writes no file when nothing could be written.
RecordCounts RewriteRecords(const std::string& In, const std::string& Out,
                            const InputOptions& Input, const OutputOptions& Output, int& Status,
                            const std::function<void(bex::TMolRecord&)>& Change = {});

}  // namespace chemdesk_cli
