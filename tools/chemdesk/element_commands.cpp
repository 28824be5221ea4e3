// Commands on element data: element, cas, edx, compress and decompress. Each prints plain text,
// or one line of JSON with --json where the command offers it.
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "chemdata/BEX_CData.h"
#include "cli.h"

namespace chemdesk_cli {

namespace {

using Json = nlohmann::ordered_json;

// An optional sign followed by digits only.
bool LooksNumeric(const std::string& Text) {
  // At most one sign is skipped, and the size test needs at least one digit after it, so "", "-"
  // and "+" are not numeric.
  const size_t digitsFrom = !Text.empty() && (Text[0] == '-' || Text[0] == '+') ? 1 : 0;
  return Text.size() > digitsFrom &&
         Text.find_first_not_of("0123456789", digitsFrom) == std::string::npos;
}

// An atomic number from "26" or from a symbol matched exactly ("Fe").
int32_t ElementArgument(const std::string& Text) {
  if (LooksNumeric(Text)) {
    // Numeric text such as "+26" or "026" still goes through the full parse, so a value too large
    // for an int fails there as a usage error before the range check.
    const int32_t atNum = ParseIntArgument(Text, "Z");
    if (atNum < 1 || atNum > bex::kMaxElement)
      throw CommandFailure("no element has atomic number " + Text + " (1 to 103)");
    return atNum;
  }
  const int32_t atNum = bex::AtomicNumber(Text);
  // A result of 0 from AtomicNumber is taken as no match; symbols are matched in exact case, as
  // the option help says.
  if (atNum == 0) throw CommandFailure("unknown element symbol '" + Text + "'");
  return atNum;
}

// A number as JSON writes it (shortest text that reads back, "12.0" for whole numbers).
std::string NumberText(double Value) {
  return Json(Value).dump();
}

// Prints Fields as one JSON object, or as aligned "label  value" lines.
void PrintFields(const std::vector<std::pair<std::string, Json>>& Fields, bool AsJson) {
  // Because Json is an ordered_json, the keys come out in the order of Fields rather than sorted.
  if (AsJson) {
    Json object = Json::object();
    for (const auto& [key, value] : Fields) object[key] = value;
    std::cout << object.dump() << '\n';
    return;
  }
  // Strings are printed without their JSON quotes and other values as their JSON text, after a
  // label padded to 12 columns.
  for (const auto& [key, value] : Fields)
    std::cout << std::left << std::setw(12) << key
              << (value.is_string() ? value.get<std::string>() : value.dump()) << '\n';
}

// The element's listed isotopes: mass number, mass and natural abundance.
Json IsotopesJson(int32_t AtNum) {
  Json isotopes = Json::array();
  for (const bex::TIsotope& isotope : bex::ElementIsotopes(AtNum))
    isotopes.push_back(
        {{"A", isotope.MassNumber}, {"mass", isotope.Mass}, {"abundance", isotope.Abundance}});
  return isotopes;
}

void ShowElement(const std::string& Argument, bool AsJson) {
  const int32_t z = ElementArgument(Argument);
  int32_t column = 0, row = 0;
  bex::PerSysCoord(z, column, row);
  // Radii are stored in hundredths; rounding hides the binary residue of the scaling.
  const double vdw = std::round(bex::VDWRadius(z) * 100) / 100;
  std::vector<std::pair<std::string, Json>> fields = {{"Z", z},
                                                      {"symbol", bex::CElemSymb(z)},
                                                      {"name", bex::CElemName(z)},
                                                      {"nominal", bex::IntAtWeight(z)},
                                                      {"exact", bex::ExactAtWeight(z)},
                                                      {"chemical", bex::ChemAtWeight(z)},
                                                      {"standard", bex::StandardAtWeight(z)},
                                                      {"outer", bex::NumOuterElectrons(z)},
                                                      {"config", bex::ShortElectronConfig(z)},
                                                      {"full_config", bex::FullElectronConfig(z)},
                                                      {"vdw", vdw},
                                                      {"column", column},
                                                      {"row", row}};
  // The isotope list is built once. In JSON it becomes the last field; in text each isotope
  // follows the fields on its own line, with the mass number joined to the symbol, as in "56Fe".
  const Json isotopes = IsotopesJson(z);
  if (AsJson) {
    fields.emplace_back("isotopes", isotopes);
    PrintFields(fields, true);
    return;
  }
  PrintFields(fields, false);
  for (const Json& isotope : isotopes)
    std::cout << std::left << std::setw(12) << "isotope" << std::setw(6)
              << (isotope["A"].dump() + bex::CElemSymb(z)) << std::setw(16)
              << isotope["mass"].dump() << isotope["abundance"].dump() << '\n';
}

// Sets Status to kNegative when the check digit is wrong.
void ShowCas(const std::string& Argument, bool AsJson, int& Status) {
  // Negative stays negative unless the text converts: ConvertStrToCASNr leaves it untouched
  // when it refuses the text.
  int32_t number = -1;
  bool valid = false;
  // An integer given directly is always printed, whatever its check digit; only CheckCASNr decides
  // whether it is valid.
  if (LooksNumeric(Argument)) {
    number = ParseIntArgument(Argument, "CAS number");
    valid = bex::CheckCASNr(number);
  } else {
    valid = bex::ConvertStrToCASNr(Argument, number);
    // A text that was read but carries a wrong check digit leaves number at zero or above. It
    // therefore goes on to be printed and reported, and only a text that could not be read at all
    // throws.
    if (!valid && number < 0)
      throw CommandFailure("'" + Argument + "' is not a CAS number (digits-dd-d)");
  }
  // The status is set but the result is still printed, so the exit status is 1 after the output.
  if (!valid) Status = kNegative;
  const std::string text = bex::FormatCASNr(number);
  if (AsJson)
    std::cout << Json{{"number", number}, {"text", text}, {"valid", valid}}.dump() << '\n';
  else
    std::cout << text << (valid ? "  valid" : "  wrong check digit") << '\n';
}

void ShowEdxLinesOf(const std::string& Argument, bool AsJson) {
  // Z gets no range check here; a negative count from GetEDXLines is what marks an atomic number
  // without lines.
  const int32_t z = ParseIntArgument(Argument, "Z");
  double k = 0, l = 0, m = 0;
  const int32_t count = bex::GetEDXLines(z, k, l, m);
  if (count < 0) throw CommandFailure("no EDX lines for atomic number " + Argument + " (4 to 92)");
  if (AsJson) {
    std::cout << Json{{"K", k}, {"L", l}, {"M", m}, {"count", count}}.dump() << '\n';
    return;
  }
  // In text only the series with a positive energy are printed, while the JSON form always holds
  // K, L, M and the count.
  for (const auto& [series, energy] : {std::pair{"K", k}, {"L", l}, {"M", m}})
    if (energy > 0) std::cout << series << "  " << NumberText(energy) << " keV\n";
}

void ShowEdxWindow(const std::string& Low, const std::string& High, bool AsJson) {
  bex::TDoubleArray energies;
  bex::TIntArray atNums;
  const int32_t count = bex::GetEDXLines(ParseRealArgument(Low, "LOW"),
                                         ParseRealArgument(High, "HIGH"), energies, atNums);
  Json lines = Json::array();
  // The loop is bounded by the count GetEDXLines returned, and each line keeps its energy, atomic
  // number and symbol together.
  for (int32_t i = 0; i < count; ++i)
    lines.push_back(
        {{"energy", energies[i]}, {"Z", atNums[i]}, {"symbol", bex::CElemSymb(atNums[i])}});
  if (AsJson) {
    std::cout << lines.dump() << '\n';
    return;
  }
  // Only the text form reports an empty window in words; the JSON form prints an empty list.
  if (count == 0) std::cout << "no lines from " << Low << " to " << High << " keV\n";
  for (const Json& line : lines)
    std::cout << std::left << std::setw(8) << line["energy"].dump() << std::setw(4)
              << line["symbol"].get<std::string>() << line["Z"] << '\n';
}

// Bytes from 0x80 up as \xHH and the backslash doubled, as printf reads them back.
std::string Escaped(const std::string& Text) {
  // Bytes below 0x80 are copied, except that a backslash is doubled; each byte from 0x80 up
  // becomes four characters, so a byte 0xe9 is written as "\xe9". The 5-byte buffer holds those
  // four characters and the terminating zero.
  std::string result;
  for (const char c : Text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      result += c == '\\' ? "\\\\" : std::string(1, c);
      continue;
    }
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", byte);
    result += hex;
  }
  return result;
}

}  // namespace

void AddElementCommands(CLI::App& App, int& Status) {
  // Only one command runs, so they share the argument storage; the callbacks keep it alive.
  struct Arguments {
    std::string first, second;
    bool json = false, escape = false;
  };
  const auto args = std::make_shared<Arguments>();

  CLI::App* element = App.add_subcommand(
      "element",
      "Show the data of one element: weights, configuration, radius, place and isotopes");
  element
      ->add_option("SYMBOL|Z", args->first,
                   "Element symbol in exact case (Co, not CO) or atomic number 1..103")
      ->required();
  element->add_flag("--json", args->json, "Print one JSON object instead of aligned lines");
  element->callback([args] { ShowElement(args->first, args->json); });

  CLI::App* cas =
      App.add_subcommand("cas", "Format a CAS registry number and test its check digit");
  cas->add_option("TEXT|NUMBER", args->first,
                  "The number as text (7732-18-5) or as an integer (7732185)")
      ->required();
  cas->add_flag("--json", args->json, "Print one JSON object: number, text, valid");
  cas->footer(
      "Prints the number as text and 'valid' or 'wrong check digit'.\n"
      "Exit status 1 when the check digit is wrong.");
  cas->callback([args, &Status] { ShowCas(args->first, args->json, Status); });

  CLI::App* edx = App.add_subcommand(
      "edx", "EDX line energies (keV) of one element, or all lines within a window");
  edx->add_option("Z|LOW", args->first,
                  "Atomic number 4..92; with HIGH, the lower bound of the window in keV")
      ->required();
  // HIGH is optional; whether it was given, seen through its count, picks between one element's
  // lines and a window search.
  const CLI::Option* high = edx->add_option(
      "HIGH", args->second, "Upper bound in keV (inclusive): lists the lines sorted by energy");
  edx->add_flag("--json", args->json,
                "Print JSON: the K, L and M energies of the element, or a list of lines");
  edx->callback([args, high] {
    if (high->count() == 0)
      ShowEdxLinesOf(args->first, args->json);
    else
      ShowEdxWindow(args->first, args->second, args->json);
  });

  CLI::App* compress = App.add_subcommand(
      "compress", "Shorten a chemical name, coding frequent fragments as U+0080..U+00FF");
  compress->add_option("NAME", args->first, "The chemical name (the result is in lower case)")
      ->required();
  // The flag changes only how the result is printed, not the compression itself.
  compress->add_flag("--escape", args->escape,
                     "Write bytes from 0x80 up as \\xHH, as printf reads them back");
  compress->callback([args] {
    const std::string compressed = bex::CompressChemName(args->first);
    std::cout << (args->escape ? Escaped(compressed) : compressed) << '\n';
  });

  CLI::App* decompress =
      App.add_subcommand("decompress", "Expand the fragment codes of a name shortened by compress");
  // The argument is taken as given, so escaped output of compress must be turned back into bytes,
  // for instance by printf, before it is passed here.
  decompress->add_option("TEXT", args->first, "The compressed name (UTF-8)")->required();
  decompress->callback([args] { std::cout << bex::DeCompressChemName(args->first) << '\n'; });
}

}  // namespace chemdesk_cli
