// Commands on structure files: info shows the records of a molfile, SD file or clear-text
// table file, convert rewrites them in another format. Both go on past a bad record (one
// line on stderr naming file, record and line) unless --strict, and exit 3 when any failed.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "chemdata/BEX_CData.h"
#include "cli.h"
#include "ctab/BEX_cstruct.h"
#include "fragment_report.h"
#include "identifier_json.h"
#include "record_io.h"
#include "structure_chemistry.h"

namespace chemdesk_cli {

namespace {

using Json = nlohmann::ordered_json;

// Bytes that are not UTF-8 (a damaged file's text in an error message) become U+FFFD.
std::string Dump(const Json& Value) {
  // Compact output with no indent. Non-ASCII stays as UTF-8 (ensure_ascii false), and invalid
  // bytes are replaced instead of throwing.
  return Value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A float as its shortest decimal text ("0.1" for 0.1f).
std::string FloatText(float Value) {
  char text[32];
  // to_chars with no format gives the shortest text that reads back as the same float. 32 bytes
  // hold any float's shortest form.
  return std::string(text, std::to_chars(text, text + sizeof text, Value).ptr);
}

// The same as a JSON number.
double Printable(float Value) {
  // Going through the shortest text makes the double print as "0.1" rather than 0.100000001490116
  // for 0.1f.
  return std::stod(FloatText(Value));
}

std::string CasText(const bex::TCTab& Table) {
  // A binary CAS number of 0 stands for "none" and prints as an empty string.
  return Table.GetBinCASNr() == 0 ? "" : Table.GetCASNr();
}

// Distinct atom pairs named in the neighbour lists, one-sided bonds included.
size_t BondCount(const bex::TCTab& Table) {
  // Each pair is stored as (smaller, larger), so a bond listed by both atoms counts once. Atom 1
  // listing 2 and atom 2 listing 1 give the single pair (1, 2). Self-references and indices
  // outside 1..NAtoms are dropped.
  std::set<std::pair<int, int>> bonds;
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i)
    for (int k = 1; k <= bex::kMaxConn; ++k) {
      const int a = Table.GetConnTo(i, k);
      if (a >= 1 && a <= Table.GetNAtoms() && a != i) bonds.insert(std::minmax(a, i));
    }
  return bonds.size();
}

// Each bond once as [a, b, type, stereo]: the stereo code of the file's bond between the same
// atoms (0 when the file gave none).
Json Bonds(const bex::TMolRecord& Record) {
  const bex::TCTab& table = Record.Table();
  const std::vector<int32_t> readAtoms = Record.ReadAtomsOfTable();
  // Maps a table atom to its atom number in the file. ReadAtomsOfTable gives the read atom (0 for
  // none), and FileAtoms gives its file number. It yields 0 when either step has no entry.
  const auto fileAtom = [&](int32_t AtIx) {
    const int32_t read = readAtoms[static_cast<size_t>(AtIx - 1)];
    return read == 0 || static_cast<size_t>(read) > Record.FileAtoms.size()
               ? 0
               : Record.FileAtoms[static_cast<size_t>(read - 1)];
  };
  Json bonds = Json::array();
  for (int32_t i = 1; i <= table.GetNAtoms(); ++i)
    for (int k = 1; k <= bex::kMaxConn; ++k) {
      const int32_t a = table.GetConnTo(i, k);
      // Each bond is taken from the list of its lower-numbered atom, so it is emitted once.
      // Neighbour indices past NAtoms are passed over.
      if (a <= i || a > table.GetNAtoms()) continue;
      int stereo = 0;
      // Every file bond is compared, unordered, against the two file atoms. When several match,
      // the last one's stereo code is kept.
      for (const bex::TFileBond& bond : Record.Block.Bonds)
        if (std::minmax(bond.At1, bond.At2) == std::minmax(fileAtom(i), fileAtom(a)))
          stereo = bond.Stereo;
      bonds.push_back({i, a, table.GetTypConn(i, k), stereo});
    }
  return bonds;
}

// A data item's value lines without the line end of the last.
std::string ItemValue(const bex::TDataItem& Item) {
  // Only one trailing line end is removed: "a\nb\n" becomes "a\nb", and "a" stays "a".
  return Item.Value.ends_with('\n') ? Item.Value.substr(0, Item.Value.size() - 1) : Item.Value;
}

Json DataItems(const bex::TMolRecord& Record) {
  Json items = Json::array();
  for (const bex::TDataItem& item : Record.DataItems)
    items.push_back({{"name", item.Name}, {"value", ItemValue(item)}});
  return items;
}

int NetCharge(const bex::TCTab& Table) {
  int charge = 0;
  // The net charge is the plain sum of the atoms' charges.
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i) charge += Table.GetCharge(i);
  return charge;
}

Json Neighbours(const bex::TCTab& Table, int32_t AtIx) {
  Json list = Json::array();
  // Empty neighbour slots (0) are skipped. Each entry is [neighbour, bond type].
  for (int k = 1; k <= bex::kMaxConn; ++k)
    if (Table.GetConnTo(AtIx, k) != 0)
      list.push_back({Table.GetConnTo(AtIx, k), Table.GetTypConn(AtIx, k)});
  return list;
}

Json RecordJson(const bex::TMolRecord& Record) {
  const bex::TCTab& Table = Record.Table();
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
  for (const bex::TPropRec& prop : Record.Props)
    if (!prop.ID.empty()) props[prop.ID] = prop.Par;
  // ordered_json keeps the keys in this insertion order in the output.
  Json object = {{"record", Record.Number},    {"name", Table.GetStrucName()},
                 {"cas", CasText(Table)},      {"ok", Record.Ok},
                 {"atoms", std::move(atoms)},  {"bonds", Bonds(Record)},
                 {"charge", NetCharge(Table)}, {"props", std::move(props)},
                 {"data", DataItems(Record)}};
  // The error and warnings keys appear only when there is something to report.
  if (!Record.Ok) object["error"] = Record.Error;
  if (!Record.Warnings.empty()) object["warnings"] = Record.Warnings;
  // The chemistry and fragment keys come after the record's own keys.
  AddChemistryJson(Table, object);
  AddFragmentKeys(Table, object);
  return object;
}

void PrintRecordText(const bex::TMolRecord& Record) {
  const bex::TCTab& Table = Record.Table();
  std::printf("record   %d\nname     %s\ncas      %s\n", Record.Number,
              Table.GetStrucName().c_str(), CasText(Table).c_str());
  if (!Record.Ok) std::printf("error    %s\n", Record.Error.c_str());
  // Unlike the JSON listing, the text form gives only the number of bonds, counted by BondCount.
  std::printf("atoms    %d\nbonds    %zu\n", Table.GetNAtoms(), BondCount(Table));
  if (Table.GetNAtoms() > 0)
    std::printf("  atom  el  mass charge           x           y           z  neighbours\n");
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i) {
    std::string neighbours;
    for (int k = 1; k <= bex::kMaxConn; ++k)
      if (Table.GetConnTo(i, k) != 0)
        neighbours += " " + std::to_string(Table.GetConnTo(i, k)) + ":" +
                      std::to_string(Table.GetTypConn(i, k));
    // Coordinates are printed in their shortest text, right-aligned in 11 columns.
    std::printf("  %4d  %-3s %4d %6d %11s %11s %11s %s\n", i,
                bex::CElemSymb(Table.GetAtNum(i)).c_str(), Table.GetAtWeight(i), Table.GetCharge(i),
                FloatText(Table.GetCoords(i, 1)).c_str(), FloatText(Table.GetCoords(i, 2)).c_str(),
                FloatText(Table.GetCoords(i, 3)).c_str(), neighbours.c_str());
  }
  for (const bex::TPropRec& prop : Record.Props)
    if (!prop.ID.empty())
      std::printf("prop     %s = %s\n", prop.ID.c_str(), Dump(prop.Par).c_str());
  for (const bex::TDataItem& item : Record.DataItems)
    std::printf("data     %s = %s\n", item.Name.c_str(), Dump(Json(ItemValue(item))).c_str());
  PrintChemistryText(Table);
  PrintFragments(Table);
}

struct InfoArguments {
  std::string file;
  // A 1-based record number; the loop in Info shows the first record numbered at least this.
  int record = 1;
  bool all = false, json = false, jsonl = false, identifiers = false;
  InputOptions input;
};

// Prints the records as they are read: a JSON list (--json), one object a line (--jsonl, also
// flushed line by line), or text.
class InfoPrinter {
 public:
  explicit InfoPrinter(const InfoArguments& Args) : FArgs(Args) {
    // The opening bracket is written when the printer is made, before any record is read.
    if (FArgs.json) std::cout << '[';
  }
  // The closing bracket is written even when --strict ends the listing early.
  ~InfoPrinter() {
    if (FArgs.json) std::cout << "]\n";
  }
  InfoPrinter(const InfoPrinter&) = delete;
  InfoPrinter& operator=(const InfoPrinter&) = delete;

  // The JSON of a record, made on any thread; empty for the text listing, which Print makes.
  std::string Json(const bex::TMolRecord& Record) const {
    // The text listing needs no JSON, so nothing is built for it.
    if (!FArgs.json && !FArgs.jsonl) return {};
    nlohmann::ordered_json object = RecordJson(Record);
    if (FArgs.identifiers) AddIdentifierKeys(Record, object);
    return Dump(object);
  }
  void Print(const bex::TMolRecord& Record, const std::string& JsonText) {
    if (FArgs.jsonl) {
      // endl flushes after every line, so a reader of the pipe gets each record at once.
      std::cout << JsonText << std::endl;  // each line as its record is read, also into a pipe
    } else if (FArgs.json) {
      // A separator goes before every object except the first, so the list has no trailing comma.
      std::cout << (FPrinted == 0 ? "" : ",\n") << JsonText;
    } else {
      // Text records are separated by one blank line.
      if (FPrinted > 0) std::printf("\n");
      PrintRecordText(Record);
    }
    ++FPrinted;
  }
  int Printed() const { return FPrinted; }

 private:
  const InfoArguments& FArgs;
  int FPrinted = 0;
};

void Info(const InfoArguments& Args, int& Status) {
  bex::TRecordReader reader(Args.file, ReadOptions(Args.input));
  InfoPrinter printer(Args);
  int count = 0;
  // A record is printed before its warnings and error go to stderr. Under --strict,
  // ReportBadRecord throws after the bad record has been printed.
  const auto show = [&](bex::TMolRecord& Record, const std::string& JsonText) {
    printer.Print(Record, JsonText);
    ReportWarnings(Args.file, Record, Record.Warnings);
    if (!Record.Ok) ReportBadRecord(Args.file, Record, Args.input.strict, Status);
  };
  if (Args.all) {
    // Every record is shown, so none were read when none was shown.
    bex::MapRecordsInOrder(
        reader, Args.input.threads, [&](bex::TMolRecord& Record) { return printer.Json(Record); },
        show);
  } else {
    bex::TMolRecord record;
    // Stops after the first record shown. Records numbered below Args.record are read and skipped,
    // and count ends at the last number read. With --record 5 on a 3-record file, count is 3 and
    // nothing is printed.
    while (printer.Printed() == 0 && reader.Next(record)) {
      count = record.Number;
      if (record.Number >= Args.record) show(record, printer.Json(record));
    }
  }
  // This gives for example "f.sdf: no record 5 (the input holds 3)". With --all it is reached only
  // for an input with no records: "no record 1 (the input holds 0)".
  if (printer.Printed() == 0)
    throw CommandFailure(DisplayName(Args.file) + ": no record " + std::to_string(Args.record) +
                         " (the input holds " + std::to_string(count) + ")");
}

struct ConvertArguments {
  std::string in, out;
  InputOptions input;
  OutputOptions output;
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
  infoCommand->add_flag("--identifiers", info->identifiers,
                        "With --json or --jsonl: add the canonical SMILES, InChI and InChIKey");
  // --all and --record cannot be given together.
  infoCommand->add_flag("--all", info->all, "Show every record")->excludes(record);
  CLI::Option* json =
      infoCommand->add_flag("--json", info->json, "Print a JSON list with one object per record");
  infoCommand
      ->add_flag("--jsonl", info->jsonl,
                 "Print one JSON object per line as each record is read (with --all: a stream)")
      ->excludes(json);
  AddInputOptions(*infoCommand, info->input);
  infoCommand->footer(
      "Shows name, CAS number, numeric SD items and every data item; each atom with element,\n"
      "mass number, charge, coordinates and neighbours (with bond types), each bond with its\n"
      "stereo code; the net charge, formula and weights, the smallest set of smallest rings,\n"
      "hydrogens and attributes per atom, fragment codes and the fragment counts. A record that\n"
      "cannot be read is reported on stderr (exit status 3).");
  infoCommand->callback([info, &Status] { Info(*info, Status); });

  const auto convert = std::make_shared<ConvertArguments>();
  CLI::App* convertCommand = App.add_subcommand(
      "convert", "Rewrite a structure file in the format that the output name asks for");
  convertCommand->add_option("IN", convert->in, kInputFileHelp)->required();
  convertCommand->add_option("OUT", convert->out, kOutputFileHelp)->required();
  AddInputOptions(*convertCommand, convert->input);
  // Only convert takes the layout option, stored in its input options.
  AddLayoutOption(*convertCommand, convert->input.layout);
  AddOutputOptions(*convertCommand, convert->output);
  convertCommand->footer(
      "Records are written back as they were read: header lines, coordinates as written, stereo,\n"
      "property lines and every SD data item. A record the table cannot hold (more than 63\n"
      "atoms, query bonds) is copied as it stood into an SD output, with a warning; for other\n"
      "outputs it is reported on stderr (exit status 3). Prints\n"
      "'IN: N records read, M failed' (and ', K copied as read').");
  convertCommand->callback([convert, &Status] {
    const RecordCounts counts =
        RewriteRecords(convert->in, convert->out, convert->input, convert->output, Status);
    // Every record of the input is counted once: read, failed or copied.
    if (counts.read + counts.copied > 0)
      std::fprintf(convert->out == "-" ? stderr : stdout, "%s: %d records read, %d failed%s\n",
                   DisplayName(convert->in).c_str(), counts.read, counts.failed,
                   counts.copied > 0
                       ? (", " + std::to_string(counts.copied) + " copied as read").c_str()
                       : "");
  });
}

}  // namespace chemdesk_cli
