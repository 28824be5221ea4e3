// Commands on structure files: info shows the records of a molfile, SD file or clear-text
// table file, convert rewrites them in another format. Both go on past a bad record (one
// line on stderr naming file, record and line) unless --strict, and exit 1 when any failed.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "chemdata/BEX_CData.h"
#include "cli.h"
#include "ctab/BEX_cstruct.h"
#include "fragment_report.h"
#include "structure_chemistry.h"
#include "structure_input.h"
#include "structure_output.h"

namespace chemdesk_cli {

namespace {

using Json = nlohmann::ordered_json;

// Bytes that are not UTF-8 (a damaged file's text in an error message) become U+FFFD.
std::string Dump(const Json& Value) {
  return Value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A float as its shortest decimal text ("0.1" for 0.1f).
std::string FloatText(float Value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, Value).ptr);
}

// The same as a JSON number.
double Printable(float Value) {
  return std::stod(FloatText(Value));
}

std::string CasText(const bex::TCTab& Table) {
  return Table.GetBinCASNr() == 0 ? "" : Table.GetCASNr();
}

// Distinct atom pairs named in the neighbour lists, one-sided bonds included.
size_t BondCount(const bex::TCTab& Table) {
  std::set<std::pair<int, int>> bonds;
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i)
    for (int k = 1; k <= bex::kMaxConn; ++k) {
      const int a = Table.GetConnTo(i, k);
      if (a >= 1 && a <= Table.GetNAtoms() && a != i) bonds.insert(std::minmax(a, i));
    }
  return bonds.size();
}

Json Neighbours(const bex::TCTab& Table, int32_t AtIx) {
  Json list = Json::array();
  for (int k = 1; k <= bex::kMaxConn; ++k)
    if (Table.GetConnTo(AtIx, k) != 0)
      list.push_back({Table.GetConnTo(AtIx, k), Table.GetTypConn(AtIx, k)});
  return list;
}

Json RecordJson(const bex::TCTab& Table, const RecordResult& Record) {
  Json atoms = Json::array();
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i)
    atoms.push_back({{"Z", Table.GetAtNum(i)},
                     {"symbol", bex::CElemSymb(Table.GetAtNum(i))},
                     {"mass", Table.GetAtWeight(i)},
                     {"charge", Table.GetCharge(i)},
                     {"x", Printable(Table.GetCoords(i, 1))},
                     {"y", Printable(Table.GetCoords(i, 2))},
                     {"z", Printable(Table.GetCoords(i, 3))},
                     {"neighbours", Neighbours(Table, i)}});
  Json props = Json::object();
  for (const bex::TPropRec& prop : Record.props)
    if (!prop.ID.empty()) props[prop.ID] = prop.Par;
  Json object = {{"record", Record.number}, {"name", Table.GetStrucName()},
                 {"cas", CasText(Table)},   {"ok", Record.ok},
                 {"atoms", atoms},          {"props", props}};
  if (!Record.ok) object["error"] = Record.error;
  AddChemistryJson(Table, object);
  AddFragmentKeys(Table, object);
  return object;
}

void PrintRecordText(const bex::TCTab& Table, const RecordResult& Record) {
  std::printf("record   %d\nname     %s\ncas      %s\n", Record.number,
              Table.GetStrucName().c_str(), CasText(Table).c_str());
  if (!Record.ok) std::printf("error    %s\n", Record.error.c_str());
  std::printf("atoms    %d\nbonds    %zu\n", Table.GetNAtoms(), BondCount(Table));
  if (Table.GetNAtoms() > 0)
    std::printf("  atom  el  mass charge           x           y           z  neighbours\n");
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i) {
    std::string neighbours;
    for (int k = 1; k <= bex::kMaxConn; ++k)
      if (Table.GetConnTo(i, k) != 0)
        neighbours += " " + std::to_string(Table.GetConnTo(i, k)) + ":" +
                      std::to_string(Table.GetTypConn(i, k));
    std::printf("  %4d  %-3s %4d %6d %11s %11s %11s %s\n", i,
                bex::CElemSymb(Table.GetAtNum(i)).c_str(), Table.GetAtWeight(i), Table.GetCharge(i),
                FloatText(Table.GetCoords(i, 1)).c_str(), FloatText(Table.GetCoords(i, 2)).c_str(),
                FloatText(Table.GetCoords(i, 3)).c_str(), neighbours.c_str());
  }
  for (const bex::TPropRec& prop : Record.props)
    if (!prop.ID.empty())
      std::printf("prop     %s = %s\n", prop.ID.c_str(), Dump(prop.Par).c_str());
  PrintChemistryText(Table);
  PrintFragments(Table);
}

struct InfoArguments {
  std::string file;
  int record = 1;
  bool all = false, json = false, strict = false;
};

void Info(const InfoArguments& Args, int& Status) {
  StructureInput input(Args.file);
  RecordReader records = OpenRecords(input, Args.file);
  bex::TCTab table;
  RecordResult record;
  int count = 0;
  bool first = true;
  if (Args.json) std::cout << '[';
  // The closing bracket is written even when --strict ends the listing early.
  struct CloseList {
    bool json;
    ~CloseList() {
      if (json) std::cout << "]\n";
    }
  } closeList{Args.json};
  while (records.Next(table, record)) {
    count = record.number;
    if (!Args.all && record.number < Args.record) continue;
    if (Args.json) {
      std::cout << (first ? "" : ",\n") << Dump(RecordJson(table, record));
    } else {
      if (!first) std::printf("\n");
      PrintRecordText(table, record);
    }
    first = false;
    if (!record.ok) ReportBadRecord(Args.file, record, Args.strict, Status);
    if (!Args.all) return;
  }
  if (first)
    throw CommandFailure(DisplayName(Args.file) + ": no record " + std::to_string(Args.record) +
                         " (the input holds " + std::to_string(count) + ")");
}

struct ConvertArguments {
  std::string in, out;
  bool strict = false;
};

}  // namespace

void AddStructureCommands(CLI::App& App, int& Status) {
  const auto info = std::make_shared<InfoArguments>();
  CLI::App* infoCommand = App.add_subcommand(
      "info", "Show the records of a structure file: atoms, bonds, formula, rings");
  infoCommand->add_option("FILE", info->file, kInputFileHelp)->required();
  CLI::Option* record =
      infoCommand->add_option("--record", info->record, "Show record N, counted from 1 (default 1)")
          ->type_name("N")
          ->check(CLI::PositiveNumber);
  infoCommand->add_flag("--all", info->all, "Show every record")->excludes(record);
  infoCommand->add_flag("--json", info->json, "Print a JSON list with one object per record");
  infoCommand->add_flag("--strict", info->strict, kStrictHelp);
  infoCommand->footer(
      "Shows name, CAS number and numeric SD items; each atom with element, mass number,\n"
      "charge, coordinates and neighbours (with bond types); the formula and weights, the\n"
      "smallest set of smallest rings, hydrogens and attributes per atom, fragment codes and\n"
      "the fragment counts. A record that cannot be read is reported on stderr (exit status 1).");
  infoCommand->callback([info, &Status] { Info(*info, Status); });

  const auto convert = std::make_shared<ConvertArguments>();
  CLI::App* convertCommand = App.add_subcommand(
      "convert", "Rewrite a structure file in the format that the output name asks for");
  convertCommand->add_option("IN", convert->in, kInputFileHelp)->required();
  convertCommand->add_option("OUT", convert->out, kOutputFileHelp)->required();
  convertCommand->add_flag("--strict", convert->strict, kStrictHelp);
  convertCommand->footer(
      "Records that cannot be read are left out and reported on stderr (exit status 1).\n"
      "Prints 'IN: N records read, M failed'. SD data other than the CAS number and numeric\n"
      "items is not carried over.");
  convertCommand->callback([convert, &Status] {
    const RecordCounts counts = RewriteRecords(convert->in, convert->out, convert->strict, Status);
    // Every record of the input is counted once, read or failed.
    if (counts.read > 0)
      std::printf("%s: %d records read, %d failed\n", DisplayName(convert->in).c_str(), counts.read,
                  counts.failed);
  });
}

}  // namespace chemdesk_cli
