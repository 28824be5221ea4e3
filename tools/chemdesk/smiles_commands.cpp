// The smiles command: the canonical SMILES and the name of every record of a structure file.
#include <cstdio>
#include <memory>

#include "cli.h"
#include "record_io.h"
#include "records/Smiles.h"

namespace chemdesk_cli {

namespace {

struct SmilesArguments {
  std::string file;
  bool kekule = false, noStereo = false;
  InputOptions input;
};

void PrintSmiles(const SmilesArguments& Args, int& Status) {
  const bex::TSmilesOptions options{.Isomeric = !Args.noStereo, .Aromatic = !Args.kekule};
  // The line is made on the worker threads (canonical numbering is the heavy part) and printed
  // in input order.
  ForEachRecordInParallel(
      Args.file, Args.input, Status,
      [&options](bex::TMolRecord& Record) {
        const std::string name = Record.Table().GetStrucName();
        return bex::WriteSmiles(Record, options) + (name.empty() ? "" : " ") + name + '\n';
      },
      [](bex::TMolRecord&, const std::string& Line) { std::fputs(Line.c_str(), stdout); });
}

}  // namespace

void AddSmilesCommands(CLI::App& App, int& Status) {
  const auto args = std::make_shared<SmilesArguments>();
  CLI::App* command = App.add_subcommand(
      "smiles", "Print the canonical SMILES and the name of every record of a structure file");
  command->add_option("FILE", args->file, kInputFileHelp)->required();
  command->add_flag("--kekule", args->kekule,
                    "Write double bonds instead of lower-case aromatic atoms");
  command->add_flag("--no-stereo", args->noStereo,
                    "Leave out isotopes and the configuration of centres and double bonds");
  AddInputOptions(*command, args->input);
  command->footer(
      "One line a record: the SMILES, a blank and the name (when there is one). The same\n"
      "molecule gives the same SMILES whatever the order of its atoms or its Kekulé form.\n"
      "Exit status 3 when a record cannot be read.");
  command->callback([args, &Status] { PrintSmiles(*args, Status); });
}

}  // namespace chemdesk_cli
