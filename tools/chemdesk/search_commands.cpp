// Commands that compare structures: search screens a structure file for a query structure
// (the complete matcher by default, the classic heuristic on request), compare names the
// items in which two structures differ.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli.h"
#include "ctab/BEX_cstruct.h"
#include "record_io.h"
#include "records/Smiles.h"

namespace chemdesk_cli {

namespace {

using Json = nlohmann::ordered_json;

// Parsed arguments of search. matcher is "complete" or "classic", as checked by CLI11.
struct SearchArguments {
  std::string query, targets, out, matcher = "complete";
  bool bonds = false, trace = false, json = false, aromatic = false;
  InputOptions input;
};

// The target atoms of a match, ascending; empty when the query is not there.
using MatchedAtoms = std::vector<int>;

// Runs one matcher over target after target.
class Screen {
 public:
  // The complete matcher is built even when the classic one is asked for. The aromatic matcher
  // exists only with --aromatic. FQuery is a reference, so the query table must outlive the
  // Screen; in Search it lives for the whole command.
  Screen(const bex::TCTab& Query, const SearchArguments& Args)
      : FQuery(Query),
        FClassic(Args.matcher == "classic"),
        FBonds(Args.bonds),
        FTrace(Args.trace),
        FMatcher(Query, {.CompareBonds = Args.bonds}) {
    if (Args.aromatic) FAromatic.emplace(Query);
  }

  // Find is called from worker threads at once and changes nothing in the Screen. The classic
  // branch changes only the target, by setting its trace flag.
  MatchedAtoms Find(bex::TCTab& Target) const {
    MatchedAtoms atoms;
    if (FClassic) {
      Target.SetSubstrucTrace(FTrace);
      bex::AtFlagType marked;
      // The classic search marks matched target atoms in an array indexed from 1 to the atom
      // count; the marked indices are collected in ascending order.
      if (!Target.SearchSubStruc(FQuery, marked, FBonds)) return atoms;
      for (int32_t i = 1; i <= Target.GetNAtoms(); ++i)
        if (marked[i] != 0) atoms.push_back(i);
      return atoms;
    }
    bex::TAtomMapping mapping;
    // When present, the aromatic matcher takes the place of the bond-comparing one.
    const bool found =
        FAromatic ? FAromatic->Matches(Target, &mapping) : FMatcher.Matches(Target, &mapping);
    if (!found) return atoms;
    atoms.reserve(static_cast<size_t>(FQuery.GetNAtoms()));
    // mapping gives the target atom for each query atom. Sorting makes the list ascending whatever
    // the query's atom order, so a mapping of 7, 2, 5 becomes [2, 5, 7].
    for (int32_t q = 1; q <= FQuery.GetNAtoms(); ++q) atoms.push_back(mapping[q]);
    std::sort(atoms.begin(), atoms.end());
    return atoms;
  }

 private:
  const bex::TCTab& FQuery;
  bool FClassic, FBonds, FTrace;
  bex::TSubstructMatcher FMatcher;
  std::optional<bex::TAromaticMatcher> FAromatic;
};

// A bar on stderr, drawn only when stderr is a terminal: the share of the input read when its
// size is known (a plain file), else the count of records.
class Progress {
 public:
  // The total is taken only for a plain file. For stdin it cannot be known, and for .gz the file
  // size counts compressed bytes, not the text read. A failed size lookup also leaves 0, which
  // falls back to counting records.
  explicit Progress(const std::string& Path) : FShown(isatty(STDERR_FILENO) != 0) {
    std::error_code error;
    if (FShown && Path != "-" && !Path.ends_with(".gz"))
      FTotal = static_cast<int64_t>(std::filesystem::file_size(Path, error));
    if (error) FTotal = 0;
  }
  ~Progress() {
    // Returns to the line start and erases to its end, removing the bar before later output; this
    // happens only if it was ever drawn.
    if (FDrawn) std::fprintf(stderr, "\r\033[K");
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Record(size_t Bytes, int Number, int Hits) {
    FRead += static_cast<int64_t>(Bytes);
    // Bytes are added for every record, but the bar is redrawn only at every 64th record number,
    // keeping stderr writes rare.
    if (!FShown || Number % 64 != 0) return;
    FDrawn = true;
    if (FTotal <= 0) {
      std::fprintf(stderr, "\r%d records, %d hits", Number, Hits);
      return;
    }
    // With half of the input read, done is 15 of the 30 marks and the figure shows 50%. Both are
    // capped in case more text is counted than the file size.
    const int64_t width = 30, done = std::min<int64_t>(width, FRead * width / FTotal);
    std::fprintf(stderr, "\r[%s%s] %3d%%  %d records, %d hits",
                 std::string(static_cast<size_t>(done), '#').c_str(),
                 std::string(static_cast<size_t>(width - done), '.').c_str(),
                 static_cast<int>(std::min<int64_t>(100, FRead * 100 / FTotal)), Number, Hits);
  }

 private:
  bool FShown, FDrawn = false;
  int64_t FTotal = 0, FRead = 0;
};

// Hit records go out as they came in (SD records byte for byte); records of other formats are
// written as SD records.
void Search(const SearchArguments& Args, int& Status) {
  // Both would read the same stream.
  if (Args.query == "-" && Args.targets == "-")
    throw CommandFailure("QUERY and TARGETS cannot both be standard input", kUsage);
  if (Args.aromatic && Args.matcher == "classic")
    throw CommandFailure("--aromatic needs the complete matcher", kUsage);
  bex::TMolRecord query;
  ReadFirstStructure(Args.query, Args.input, query);
  const Screen screen(query.Table(), Args);
  std::optional<RecordOutput> out;
  OutputOptions sdOutput;
  sdOutput.format = "sdf";
  // The output is always SD, whatever its name. Query and targets are passed in so the output
  // cannot overwrite either of them.
  if (!Args.out.empty()) out.emplace(Args.out, sdOutput, std::vector{Args.query, Args.targets});
  Json hits = Json::array();
  int hitCount = 0;
  {
    // The block scope ends the Progress before the JSON and the final messages, so its destructor
    // clears the bar first.
    Progress progress(Args.targets);
    // The classic matcher's trace goes to standard output, one record after the other.
    InputOptions input = Args.input;
    // One thread keeps the classic matcher's trace in record order.
    if (Args.trace) input.threads = 1;
    ForEachRecordInParallel(
        Args.targets, input, Status,
        [&](bex::TMolRecord& Record) { return screen.Find(Record.Table()); },
        [&](bex::TMolRecord& Record, const MatchedAtoms& atoms) {
          const bex::TCTab& target = Record.Table();
          // Use runs one record at a time in input order, so hitCount and the printed lines need
          // no locking.
          hitCount += atoms.empty() ? 0 : 1;
          progress.Record(Record.Text.size(), Record.Number, hitCount);
          if (atoms.empty()) return;
          // Hits are written as they come.
          if (out) out->Write(Record, Args.targets);
          // JSON hits are collected and printed in one piece at the end; plain hits are printed at
          // once.
          if (Args.json)
            hits.push_back(
                {{"record", Record.Number}, {"name", target.GetStrucName()}, {"atoms", atoms}});
          else
            std::printf("%d\t%s\n", Record.Number, target.GetStrucName().c_str());
        });
  }
  // Names that are not valid UTF-8 get replacement characters instead of making dump throw.
  if (Args.json) std::cout << hits.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  // An output with no hits is still completed.
  if (out) out->Commit(true);
  // Only when nothing else, such as a bad record, has set the status.
  if (hitCount == 0 && Status == kSuccess) Status = kNegative;
}

// The names of the CompareWith bits, in bit order.
constexpr std::pair<uint16_t, const char*> kCompareItems[] = {
    {bex::cbNAtoms, "NAtoms"},
    {bex::cbStrucName, "StrucName"},
    {bex::cbCoordUnits, "CoordUnits"},
    {bex::cbCASNr, "CASNr"},
    {bex::cbAtNum, "AtNum"},
    {bex::cbAtWeight, "AtWeight"},
    {bex::cbAtFlag, "AtFlag"},
    {bex::cbAttrib, "Attrib"},
    {bex::cbCharge, "Charge"},
    {bex::cbCoordX, "x"},
    {bex::cbCoordY, "y"},
    {bex::cbCoordZ, "z"},
    {bex::cbConnTo, "ConnTo"},
    {bex::cbTypConn, "TypConn"},
};

struct CompareArguments {
  std::string first, second;
  bool identity = false;
};

// Prints the names of the differing items, one a line; exit status 1 when there are any.
void Compare(const CompareArguments& Args, int& Status) {
  bex::TMolRecord first, second;
  // Both structures are read with default input options, so compare offers no hydrogen folding.
  ReadFirstStructure(Args.first, {}, first);
  ReadFirstStructure(Args.second, {}, second);
  if (Args.identity) {
    const bool same = bex::SameMolecule(first, second);
    std::printf("%s\n", same ? "same molecule" : "different molecules");
    Status = same ? kSuccess : kNegative;
    return;
  }
  // Each set bit names one kind of item that differs; kCompareItems prints them in its own order.
  const uint16_t bits = first.Table().CompareWith(second.Table());
  for (const auto& [bit, name] : kCompareItems)
    if (bits & bit) std::printf("%s\n", name);
  if (bits == 0) std::printf("same\n");
  Status = bits == 0 ? kSuccess : kNegative;
}

}  // namespace

void AddSearchCommands(CLI::App& App, int& Status) {
  const auto search = std::make_shared<SearchArguments>();
  CLI::App* searchCommand = App.add_subcommand(
      "search", "List the records of a structure file that contain a query structure");
  searchCommand->add_option("QUERY", search->query, kFirstStructureHelp)->required();
  searchCommand->add_option("TARGETS", search->targets, kInputFileHelp)->required();
  searchCommand->add_flag("--bonds", search->bonds,
                          "Bond types must agree too (default: elements and connections only)");
  searchCommand
      ->add_option("--matcher", search->matcher,
                   "complete: exact search (default); classic: the heuristic pair search")
      ->type_name("NAME")
      ->check(CLI::IsMember({"complete", "classic"}));
  searchCommand->add_flag("--aromatic", search->aromatic,
                          "Compare bond types with aromatic bonds matching aromatic bonds, "
                          "whichever Kekulé form query and target were drawn in");
  searchCommand->add_flag("--trace", search->trace,
                          "With --matcher classic: append the search steps to ./substrct.txt");
  searchCommand
      ->add_option("-o,--out", search->out, "Copy the hit records, as they stand, to this SD file")
      ->type_name("FILE");
  searchCommand->add_flag("--json", search->json,
                          "Print a JSON list of hits: record, name, matched target atoms");
  AddInputOptions(*searchCommand, search->input);
  searchCommand->footer(
      "Prints the record number and name of each hit, tab-separated, as the input streams by;\n"
      "a bar on stderr shows the progress when stderr is a terminal.\n"
      "Exit status 1 when no record contains the query, 3 when a record cannot be read.");
  searchCommand->callback([search, &Status] { Search(*search, Status); });

  const auto compare = std::make_shared<CompareArguments>();
  CLI::App* compareCommand =
      App.add_subcommand("compare", "Name the items in which two structures differ");
  compareCommand->add_option("A", compare->first, kFirstStructureHelp)->required();
  compareCommand->add_option("B", compare->second, kFirstStructureHelp)->required();
  // Takes a separate path from the item comparison and prints only its verdict.
  compareCommand->add_flag("--identity", compare->identity,
                           "Tell whether A and B are the same molecule, whatever the order of "
                           "their atoms, their Kekulé forms and their coordinates");
  compareCommand->footer(
      "Prints one item a line (NAtoms, StrucName, CoordUnits, CASNr, AtNum, AtWeight, AtFlag,\n"
      "Attrib, Charge, x, y, z, ConnTo, TypConn), or 'same'. With --identity: 'same molecule'\n"
      "or 'different molecules' (atoms, bonds, charges, isotopes, hydrogens, configuration).\n"
      "Exit status 1 when the structures differ.");
  compareCommand->callback([compare, &Status] { Compare(*compare, Status); });
}

}  // namespace chemdesk_cli
