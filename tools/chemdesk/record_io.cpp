// Reading and writing records for the structure commands: error and warning lines that name
// file, record and line, and output to files or standard output in any supported format.
#include "record_io.h"

#include <iostream>

#include "cli.h"
#include "platform/Errors.h"

namespace chemdesk_cli {

// Messages name standard input "stdin" rather than "-".
std::string DisplayName(const std::string& Path) {
  return Path == "-" ? "stdin" : Path;
}

void AddInputOptions(CLI::App& Command, InputOptions& Options, bool ManyRecords) {
  Command.add_flag("--fold-h", Options.foldHydrogens,
                   "Fold explicit hydrogens into their neighbours, so structures of more than "
                   "63 atoms with at most 63 others can be read (written back on output)");
  // --strict and --threads are added only to commands that go through many records; --fold-h is
  // added to every caller.
  if (!ManyRecords) return;
  Command.add_flag("--strict", Options.strict, kStrictHelp);
  Command
      .add_option("--threads", Options.threads,
                  "Read and work on records with N threads, output in input order (default: one "
                  "per core)")
      ->type_name("N");
}

namespace {

std::string RecordName(const std::string& File, const bex::TMolRecord& Record) {
  return DisplayName(File) + ": record " + std::to_string(Record.Number);
}

// Standard error is unbuffered, so each part written to it is a system call of its own; a line
// put together first takes one, which counts when thousands of records have something to say.
void ErrorLine(const std::string& Text) {
  std::cerr << "chemdesk: " + Text + '\n';
}

}  // namespace

// Only the hydrogen folding is carried over; every other read option keeps its default.
bex::TReadOptions ReadOptions(const InputOptions& Options) {
  bex::TReadOptions options;
  options.FoldHydrogens = Options.foldHydrogens;
  return options;
}

void ReportBadRecord(const std::string& File, const bex::TMolRecord& Record, bool Strict,
                     int& Status) {
  const std::string message = RecordName(File, Record) + ", " + Record.Error;
  // Without --strict, the command goes on past the bad record but still ends with status 3; with
  // --strict, the first bad record ends the command.
  Status = kBadInput;
  if (Strict) throw CommandFailure(message);
  ErrorLine(message);
}

void ReportWarnings(const std::string& File, const bex::TMolRecord& Record,
                    const std::vector<std::string>& Warnings) {
  for (const std::string& warning : Warnings)
    ErrorLine(RecordName(File, Record) + ": warning: " + warning);
}

bool TakeRecord(const std::string& Path, const InputOptions& Options, bex::TMolRecord& Record,
                RecordCounts& Counts, int& Status,
                const std::function<bool(bex::TMolRecord&)>& Keep) {
  // With --strict, a record's first warning becomes the error, thrown before any of its warnings
  // is printed.
  if (Options.strict && !Record.Warnings.empty())
    throw CommandFailure(RecordName(Path, Record) + ", " + Record.Warnings.front() +
                         " (an error with --strict)");
  ReportWarnings(Path, Record, Record.Warnings);
  // Only readable records are counted as read and returned true, for the caller to use.
  if (Record.Ok) {
    ++Counts.read;
    return true;
  }
  // A bad record is offered to Keep (for instance, to be copied as it was read) only without
  // --strict; once kept, it counts as copied, is not reported as an error and leaves Status
  // unchanged.
  if (!Options.strict && Keep && Keep(Record)) {
    ++Counts.copied;
    return false;
  }
  ++Counts.failed;
  ReportBadRecord(Path, Record, Options.strict, Status);
  return false;
}

RecordCounts ForEachRecord(const std::string& Path, const InputOptions& Options, int& Status,
                           const std::function<void(bex::TMolRecord&)>& Use,
                           const std::function<bool(bex::TMolRecord&)>& Keep) {
  // The first stage does nothing and returns 0; Use runs in the second stage, which gets each
  // record together with that 0.
  return ForEachRecordInParallel(
      Path, Options, Status, [](bex::TMolRecord&) { return 0; },
      [&](bex::TMolRecord& Record, int) { Use(Record); }, Keep);
}

void ReadFirstStructure(const std::string& Path, const InputOptions& Options,
                        bex::TMolRecord& Record) {
  bex::TRecordReader reader(Path, ReadOptions(Options));
  // Only the first record is read; if it is bad, it is not skipped but ends the command.
  if (!reader.Next(Record)) throw CommandFailure(DisplayName(Path) + ": no structure");
  if (!Record.Ok) throw CommandFailure(RecordName(Path, Record) + ", " + Record.Error);
  ReportWarnings(Path, Record, Record.Warnings);
  ApplyLayout(Options.layout, Record);
}

void ReadRecord(const std::string& Path, int Number, const InputOptions& Options,
                bex::TMolRecord& Record) {
  bex::TRecordReader reader(Path, ReadOptions(Options));
  int count = 0;
  while (reader.Next(Record)) {
    count = Record.Number;
    // Records before the one asked for are skipped unchecked, so a bad record earlier in the file
    // does not stop the search.
    if (Record.Number < Number) continue;
    if (!Record.Ok) throw CommandFailure(RecordName(Path, Record) + ", " + Record.Error);
    ReportWarnings(Path, Record, Record.Warnings);
    ApplyLayout(Options.layout, Record);
    return;
  }
  // count holds the number of the last record seen: asking for record 5 of a three-record file
  // gives "no record 5 (the input holds 3)".
  throw CommandFailure(DisplayName(Path) + ": no record " + std::to_string(Number) +
                       " (the input holds " + std::to_string(count) + ")");
}

// --- Output ---

void AddOutputOptions(CLI::App& Command, OutputOptions& Options) {
  Command
      .add_option("--to", Options.format,
                  "Output format instead of the name's extension: mol, sdf, ctab, contab, ctabg "
                  "(needed when the output is - for standard output)")
      ->type_name("FORMAT");
  CLI::Option* v3000 = Command.add_flag("--v3000", Options.v3000,
                                        "Write molfiles, SD files and CTab blocks as V3000");
  // The two flags exclude each other; with neither, Version keeps its default, under which each
  // record is written in the version it was read in.
  Command
      .add_flag("--v2000", Options.v2000,
                "Write them as V2000 (default: each record in the version it was read in)")
      ->excludes(v3000);
}

namespace {

bex::TWriteOptions WriteOptions(const std::string& Path, const OutputOptions& Options) {
  const std::optional<bex::TRecordFormat> format =
      Options.format.empty() ? bex::FormatFromName(Path) : bex::FormatFromText(Options.format);
  if (!format)
    throw CommandFailure(
        Options.format.empty()
            ? "cannot tell what to write from '" + Path +
                  "'; name it .mol, .sdf, .ctab, .contab or .ctabg, or give --to"
            : "--to must be mol, sdf, ctab, contab or ctabg, not '" + Options.format + "'",
        kUsage);
  bex::TWriteOptions options;
  options.Format = *format;
  if (Options.v3000) options.Version = bex::TMDLVersion::V3000;
  if (Options.v2000) options.Version = bex::TMDLVersion::V2000;
  return options;
}

}  // namespace

RecordOutput::RecordOutput(const std::string& Path, const OutputOptions& Options,
                           const std::vector<std::string>& Inputs)
    : FPath(Path == "-" ? "stdout" : Path) {
  const bex::TWriteOptions options = WriteOptions(Path, Options);
  std::ostream* out = &std::cout;
  // Opening the file first refuses an output that is also one of Inputs and creates its temporary
  // file; "-" writes to std::cout.
  if (Path != "-") out = &FFile.emplace(Path, Inputs).Stream();
  // The stream chain is writer, then BlockOStream, then (for a name ending in .gz) the gzip
  // stream, then the file or standard output.
  if (Path.ends_with(".gz")) {
    FGzip = std::make_unique<bex::TGzipOStream>(*out);
    out = FGzip.get();
  }
  FBlocks = std::make_unique<BlockOStream>(*out);
  FWriter = std::make_unique<bex::TRecordWriter>(*FBlocks, options);
}

RecordOutput::~RecordOutput() = default;

void RecordOutput::Write(const bex::TMolRecord& Record, const std::string& Source) {
  // Rendering and writing are separate steps, so RewriteRecords can render in its first stage and
  // write in its second.
  WriteRendered(Record, Render(Record), Source);
}

bex::TRecordText RecordOutput::Render(const bex::TMolRecord& Record) const {
  return FWriter->Render(Record);
}

void RecordOutput::WriteRendered(const bex::TMolRecord& Record, const bex::TRecordText& Rendered,
                                 const std::string& Source) {
  try {
    FWriter->WriteRendered(Rendered);
  } catch (const bex::EInOutError& error) {
    // An I/O error of the writer is turned into a CommandFailure that names both the output and
    // the record's source.
    throw CommandFailure(FPath + ": " + error.what() + " (" + DisplayName(Source) + ")");
  }
  // The warnings produced while rendering are reported only after the text has been written.
  ReportWarnings(Source, Record, Rendered.Warnings);
}

bool RecordOutput::CopyAsRead(const bex::TMolRecord& Record, const std::string& Source) {
  // The writer may refuse to copy the record verbatim; the caller then treats the record as
  // failed.
  if (!FWriter->WriteAsRead(Record)) return false;
  ReportWarnings(Source, Record,
                 {Record.Error + "; copied to " + FPath + " as it stood in the input"});
  return true;
}

// The order matters: the blocks are flushed into the gzip stream, the gzip stream is finished, and
// only then is the file renamed into place; renaming earlier would publish a truncated file.
void RecordOutput::Commit(bool AllowEmpty) {
  if (FWriter->Written() == 0 && !AllowEmpty)
    throw CommandFailure("no structure to write to " + FPath);
  if (!FBlocks->flush()) throw CommandFailure("cannot write to " + FPath);
  try {
    if (FGzip) FGzip->Finish();
  } catch (const bex::EInOutError& error) {
    throw CommandFailure(FPath + ": " + error.what());
  }
  if (FFile) FFile->Commit();
  // Standard output is flushed here so that a write error still shows up as a failure.
  if (!FFile && !std::cout.flush()) throw CommandFailure("cannot write to standard output");
}

RecordCounts RewriteRecords(const std::string& In, const std::string& Out,
                            const InputOptions& Input, const OutputOptions& Output, int& Status,
                            const std::function<void(bex::TMolRecord&)>& Change) {
  // The output is opened before any reading, so an output naming the input file is refused before
  // a single record is read.
  RecordOutput output(Out, Output, {In});
  const RecordCounts counts = ForEachRecordInParallel(
      In, Input, Status,
      [&](bex::TMolRecord& Record) {
        // Change runs on the record just before it is rendered, in the same first stage.
        if (Change) Change(Record);
        return output.Render(Record);
      },
      [&](bex::TMolRecord& Record, const bex::TRecordText& Rendered) {
        output.WriteRendered(Record, Rendered, In);
      },
      [&](bex::TMolRecord& Record) { return output.CopyAsRead(Record, In); });
  // Bad records have had their line each; with nothing written there is no output file.
  if (output.Written() > 0 || counts.failed == 0) output.Commit();
  // When Commit was skipped, destroying output also destroys its OutputFile, which removes the
  // temporary file.
  return counts;
}

}  // namespace chemdesk_cli
