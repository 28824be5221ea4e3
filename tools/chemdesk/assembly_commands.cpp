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
#include "structure_input.h"
#include "structure_output.h"

namespace chemdesk_cli {

namespace {

struct StripArguments {
  std::string file, out;
  bool json = false, strict = false;
};

// Prints the atom counts of each record before and after stripping; with an output file, the
// records with atoms left are written to it.
void Strip(const StripArguments& Args, int& Status) {
  std::optional<RecordWriter> writer;
  if (!Args.out.empty()) writer.emplace(Args.out);
  auto list = nlohmann::ordered_json::array();
  const RecordCounts counts = ForEachRecord(
      Args.file, Args.strict, Status, [&](bex::TCTab& Table, const RecordResult& Record) {
        const int32_t atoms = Table.GetNAtoms();
        const int32_t left = Table.StripfromChains();
        if (Args.json)
          list.push_back({{"record", Record.number},
                          {"name", Table.GetStrucName()},
                          {"atoms", atoms},
                          {"left", left}});
        else
          std::printf("record %d  %s: %d atoms, %d left\n", Record.number,
                      Table.GetStrucName().c_str(), atoms, left);
        if (writer && left > 0) writer->Write(Table, Record.props, DisplayName(Args.file));
      });
  if (Args.json)
    std::cout << list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
              << '\n';
  if (counts.read == 0) throw CommandFailure(DisplayName(Args.file) + ": no structure to strip");
  if (writer) writer->Commit();
}

struct RotateArguments {
  std::string file, out;
  bool strict = false;
};

// --- link and join ---

struct AtomPair {
  int32_t first, second;
};

struct CombineArguments {
  std::string first, second, out;
  std::vector<std::string> pairs;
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
void Combine(const CombineArguments& Args, Combination How) {
  RecordWriter writer(Args.out);
  bex::TCTab first, second;
  ReadFirstStructure(Args.first, first);
  ReadFirstStructure(Args.second, second);
  LabelPairs(Args.pairs, first, second);
  const int32_t atoms = first.GetNAtoms() + second.GetNAtoms();
  if (How == Combination::kLink) {
    RequireRoom(atoms);
    first.LinkFragment(second);
  } else {
    RequireRoom(atoms - static_cast<int32_t>(Args.pairs.size()));
    first.JoinFragment(second);
  }
  writer.Write(first, bex::TProps{}, DisplayName(Args.first));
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
                   "Also write the records with atoms left; .mol, .sdf, .ctab or .contab")
      ->type_name("FILE");
  stripCommand->add_flag("--json", strip->json, "Print a JSON list with one object per record");
  stripCommand->add_flag("--strict", strip->strict, kStrictHelp);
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
  rotateCommand->add_flag("--strict", rotate->strict, kStrictHelp);
  rotateCommand->footer("The x axis goes along the largest spread of the atoms; z stays.");
  rotateCommand->callback([rotate, &Status] {
    RewriteRecords(rotate->file, rotate->out, rotate->strict, Status,
                   [](bex::TCTab& Table) { Table.RotateWithPCA(); });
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
