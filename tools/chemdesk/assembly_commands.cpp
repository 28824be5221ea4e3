// Commands that reshape structures: strip removes chains down to the rings and their links,
// rotate turns drawings onto their principal axes, link and join put two structures together
// at named atom pairs.
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cli.h"
#include "ctab/BEX_cstruct.h"
#include "record_io.h"

namespace chemdesk_cli {

namespace {

struct StripArguments {
  std::string file, out;
  bool json = false;
  InputOptions input;
  OutputOptions output;
};

// Prints the atom counts of each record before and after stripping; with an output file, the
// records with atoms left are written to it.
void Strip(const StripArguments& Args, int& Status) {
  std::optional<RecordOutput> writer;
  if (!Args.out.empty()) writer.emplace(Args.out, Args.output);
  auto list = nlohmann::ordered_json::array();
  // Stripping, the heavy part, runs on the worker threads; the atom count before it comes along.
  const RecordCounts counts = ForEachRecordInParallel(
      Args.file, Args.input, Status,
      [](bex::TMolRecord& Record) {
        const int32_t atoms = Record.Table().GetNAtoms();
        Record.Table().StripfromChains();
        return atoms;
      },
      [&](bex::TMolRecord& Record, int32_t atoms) {
        const bex::TCTab& table = Record.Table();
        const int32_t left = table.GetNAtoms();
        if (Args.json)
          list.push_back({{"record", Record.Number},
                          {"name", table.GetStrucName()},
                          {"atoms", atoms},
                          {"left", left}});
        else
          std::printf("record %d  %s: %d atoms, %d left\n", Record.Number,
                      table.GetStrucName().c_str(), atoms, left);
        if (writer && left > 0) writer->Write(Record, Args.file);
      });
  if (Args.json)
    std::cout << list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
              << '\n';
  if (counts.read == 0) throw CommandFailure(DisplayName(Args.file) + ": no structure to strip");
  if (writer && writer->Written() == 0)
    throw CommandFailure("no atoms left; nothing written to " + Args.out, kNegative);
  if (writer) writer->Commit();
}

struct RotateArguments {
  std::string file, out;
  InputOptions input;
  OutputOptions output;
};

// --- link and join ---

struct AtomPair {
  int32_t first, second;
};

struct CombineArguments {
  std::string first, second, out;
  std::vector<std::string> pairs;
  OutputOptions output;
};

// "I:J" as a pair of atom numbers; throws CommandFailure (usage) for any other text.
AtomPair ParsePair(const std::string& Text) {
  const size_t colon = Text.find(':');
  if (colon == std::string::npos)
    throw CommandFailure("--pair takes ATOM_A:ATOM_B, not '" + Text + "'", kUsage);
  return {ParseIntArgument(Text.substr(0, colon), "--pair's first atom"),
          ParseIntArgument(Text.substr(colon + 1), "--pair's second atom")};
}

// Labels the atoms of pair k with k in both tables, the label the library joins and links on.
void LabelPairs(const std::vector<std::string>& Pairs, bex::TCTab& First, bex::TCTab& Second) {
  std::set<int32_t> firstSeen, secondSeen;
  uint8_t label = 0;
  for (const std::string& text : Pairs) {
    const AtomPair pair = ParsePair(text);
    if (pair.first < 1 || pair.first > First.GetNAtoms() || pair.second < 1 ||
        pair.second > Second.GetNAtoms())
      throw CommandFailure("--pair " + text + " names no atom (the structures hold " +
                           std::to_string(First.GetNAtoms()) + " and " +
                           std::to_string(Second.GetNAtoms()) + ")");
    if (!firstSeen.insert(pair.first).second || !secondSeen.insert(pair.second).second)
      throw CommandFailure("--pair " + text + ": each atom may take part in one pair only", kUsage);
    ++label;
    First.SetAtFlag(pair.first, label);
    Second.SetAtFlag(pair.second, label);
  }
}

void RequireRoom(int32_t Atoms) {
  if (Atoms > bex::kMaxAtoms)
    throw CommandFailure("the result would hold " + std::to_string(Atoms) +
                         " atoms; a structure holds at most " + std::to_string(bex::kMaxAtoms));
}

enum class Combination { kLink, kJoin };

// link bonds each pair's atoms; join fuses each pair's second atom into its first.
// The result is the record of A with B put into its table, so A's header, data items and the
// stereo of its bonds carry over.
void Combine(const CombineArguments& Args, Combination How) {
  RecordOutput writer(Args.out, Args.output);
  bex::TMolRecord firstRecord, secondRecord;
  ReadFirstStructure(Args.first, {}, firstRecord);
  ReadFirstStructure(Args.second, {}, secondRecord);
  bex::TCTab& first = firstRecord.Table();
  bex::TCTab& second = secondRecord.Table();
  LabelPairs(Args.pairs, first, second);
  const int32_t atoms = first.GetNAtoms() + second.GetNAtoms();
  if (How == Combination::kLink) {
    RequireRoom(atoms);
    first.LinkFragment(second);
  } else {
    RequireRoom(atoms - static_cast<int32_t>(Args.pairs.size()));
    first.JoinFragment(second);
  }
  for (int32_t i = 1; i <= first.GetNAtoms(); ++i) first.SetAtFlag(i, 0);
  writer.Write(firstRecord, Args.first);
  writer.Commit();
}

void AddCombineCommand(CLI::App& App, const std::string& Name, const std::string& Description,
                       const std::string& PairHelp, Combination How) {
  const auto args = std::make_shared<CombineArguments>();
  CLI::App* command = App.add_subcommand(Name, Description);
  command->add_option("A", args->first, kFirstStructureHelp)->required();
  command->add_option("B", args->second, kFirstStructureHelp)->required();
  command->add_option("-o,--output", args->out, kOutputFileHelp)->type_name("FILE")->required();
  command->add_option("--pair", args->pairs, PairHelp)->type_name("I:J");
  AddOutputOptions(*command, args->output);
  command->footer(
      "Atoms are numbered from 1 in each file; each atom may take part in one pair only.\n"
      "A result of more than 63 atoms is refused.");
  command->callback([args, How] { Combine(*args, How); });
}

}  // namespace

void AddAssemblyCommands(CLI::App& App, int& Status) {
  const auto strip = std::make_shared<StripArguments>();
  CLI::App* stripCommand = App.add_subcommand(
      "strip", "Remove chain atoms down to the rings and the links between them");
  stripCommand->add_option("FILE", strip->file, kInputFileHelp)->required();
  stripCommand
      ->add_option("-o,--output", strip->out,
                   "Also write the records with atoms left; .mol, .sdf, .ctab, .contab or .ctabg")
      ->type_name("FILE");
  stripCommand->add_flag("--json", strip->json, "Print a JSON list with one object per record");
  AddInputOptions(*stripCommand, strip->input);
  AddOutputOptions(*stripCommand, strip->output);
  stripCommand->footer(
      "Prints, record by record, the number of atoms before and after. A structure without\n"
      "rings keeps no atom.");
  stripCommand->callback([strip, &Status] { Strip(*strip, Status); });

  const auto rotate = std::make_shared<RotateArguments>();
  CLI::App* rotateCommand =
      App.add_subcommand("rotate", "Turn every drawing onto its principal axes");
  rotateCommand->add_option("FILE", rotate->file, kInputFileHelp)->required();
  rotateCommand->add_option("-o,--output", rotate->out, kOutputFileHelp)
      ->type_name("FILE")
      ->required();
  AddInputOptions(*rotateCommand, rotate->input);
  AddOutputOptions(*rotateCommand, rotate->output);
  rotateCommand->footer(
      "The x axis goes along the largest spread of the atoms; z stays. Coordinates are written in\n"
      "the file's units.");
  rotateCommand->callback([rotate, &Status] {
    RewriteRecords(rotate->file, rotate->out, rotate->input, rotate->output, Status,
                   [](bex::TMolRecord& Record) { Record.Table().RotateWithPCA(); });
  });

  AddCombineCommand(App, "link", "Append structure B to A and bond the atoms of each pair",
                    "Bond atom I of A to atom J of B with a single bond (repeatable)",
                    Combination::kLink);
  AddCombineCommand(App, "join",
                    "Merge B into A: fuse the atoms of each pair, append the other atoms of B",
                    "Fuse atom J of B with atom I of A, which takes J's element, mass number "
                    "and charge (repeatable)",
                    Combination::kJoin);
}

}  // namespace chemdesk_cli
