// Commands on molecular formulas: formula (parts, printed forms, weights, comparison) and
// mass-search (every formula within element bounds that fits a nominal or exact mass).
#include <sys/time.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>

#include <cmath>
#include <csignal>
#include <cstring>
#include <iomanip>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "chemdata/BEX_CData.h"
#include "cli.h"
#include "formula/BEX_cform.h"

namespace chemdesk_cli {

namespace {

using Json = nlohmann::ordered_json;

// The printed formula with its separating blanks collapsed: parts with count 0 print as
// nothing, and the printer ends every part with a blank.
std::string FormulaText(const bex::TMolForm& Form, int32_t Format) {
  std::istringstream words(Form.AsString(Format));
  std::string word, text;
  while (words >> word) text += (text.empty() ? "" : " ") + word;
  return text;
}

std::string Fixed(double Value, int Decimals, bool Sign = false) {
  std::ostringstream text;
  text << std::fixed << std::setprecision(Decimals) << (Sign ? std::showpos : std::noshowpos)
       << Value;
  return text.str();
}

// --- Checking a formula text ---

// One part of a formula text as written: where it starts, its mass number and its count (the
// group multiplier applied), before the parser keeps the low 8 bits of each.
struct WrittenPart {
  size_t column = 0;
  int64_t mass = 0, count = 0;
};

bool IsFormulaSeparator(char C) {
  return C == ' ' || C == ',' || C == '.';
}

bool IsAsciiLetter(char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

// The decimal number at Text[At] on (0 when there is none); At moves past it. Values are capped
// far above what any field holds, so long runs of digits cannot overflow.
int64_t TakeNumber(const std::string& Text, size_t& At) {
  int64_t value = 0;
  for (; At < Text.size() && std::isdigit(static_cast<unsigned char>(Text[At])); ++At)
    value = std::min<int64_t>(value * 10 + (Text[At] - '0'), 1'000'000);
  return value;
}

[[noreturn]] void FormulaTextError(const std::string& Text, size_t Column, const std::string& Why) {
  throw CommandFailure("formula '" + Text + "', column " + std::to_string(Column) + ": " + Why);
}

// The multiplier after the ")" that closes the group opened at Open; throws when none closes it
// or another group opens first.
int64_t GroupMultiplier(const std::string& Text, size_t Open) {
  const size_t close = Text.find_first_of("()", Open + 1);
  if (close == std::string::npos || Text[close] == '(')
    FormulaTextError(Text, Open + 1,
                     close == std::string::npos ? "'(' is never closed" : "groups do not nest");
  size_t at = close + 1;
  const int64_t multiplier = TakeNumber(Text, at);
  return at == close + 1 ? 1 : multiplier;
}

// The part at Text[At] (mass number, letters, count); At moves past it. Throws for a mass
// number or a count (times the group's Multiplier) above 255.
WrittenPart TakePart(const std::string& Text, size_t& At, int64_t Multiplier) {
  WrittenPart part{At + 1, TakeNumber(Text, At), 0};
  while (At < Text.size() && IsAsciiLetter(Text[At])) ++At;
  const size_t countAt = At;
  part.count = TakeNumber(Text, At) * Multiplier;
  if (part.mass > 255)
    FormulaTextError(Text, part.column,
                     "mass number " + std::to_string(part.mass) + " is above 255");
  if (part.count > 255)
    FormulaTextError(
        Text, part.column,
        "count " + std::to_string(part.count) + " is above 255" +
            (countAt == At ? ""
                           : " (the parser would keep " + std::to_string(part.count % 256) + ")"));
  return part;
}

// The parts Text holds as the parser reads them, with the faults that the parser would pass in
// silence (a count or mass number above 255, which it wraps; unbalanced or nested brackets;
// more than 20 parts) thrown as errors naming the column.
std::vector<WrittenPart> WrittenParts(const std::string& Text) {
  std::vector<WrittenPart> parts;
  int64_t multiplier = 1;
  bool inGroup = false;
  size_t at = 0;
  while (at < Text.size()) {
    const char c = Text[at];
    if (IsFormulaSeparator(c)) {
      ++at;
    } else if (c == '(') {
      if (inGroup) FormulaTextError(Text, at + 1, "groups do not nest");
      multiplier = GroupMultiplier(Text, at++);
      inGroup = true;
    } else if (c == ')') {
      if (!inGroup) FormulaTextError(Text, at + 1, "')' closes no group");
      inGroup = false;
      multiplier = 1;
      ++at;
      TakeNumber(Text, at);
    } else if (std::isdigit(static_cast<unsigned char>(c)) || IsAsciiLetter(c)) {
      parts.push_back(TakePart(Text, at, multiplier));
    } else {
      break;  // the parser stops here too; what it left unread is reported below
    }
  }
  if (parts.size() > static_cast<size_t>(bex::kMaxFormParts))
    FormulaTextError(Text, parts[bex::kMaxFormParts].column,
                     "more than " + std::to_string(bex::kMaxFormParts) + " parts");
  return parts;
}

// A formula read from Text; an error, naming the column, when nothing could be read or when the
// parser would read something other than the text says. The tool never shows the control, so
// the formula is made invisible first and reading it paints nothing.
void ReadFormula(bex::TMolForm& Form, const std::string& Text) {
  const std::vector<WrittenPart> parts = WrittenParts(Text);
  Form.SetVisible(false);
  Form.SetMolFormula(Text);
  if (Form.GetNumAtoms() == 0)
    throw CommandFailure("no formula read from '" + Text +
                         "' (symbols need a count or a blank between them: 'C H4', not 'CH4')");
  const size_t read = static_cast<size_t>(Form.GetNumAtoms());
  if (read < parts.size()) {
    const size_t column = parts[read].column;
    const bool blankBeforeGroup = Text.find(" (") < column;
    FormulaTextError(
        Text, column,
        "the text from here on is not read" +
            std::string(blankBeforeGroup ? " (a blank before '(' ends the formula: write "
                                           "'O4(H2 O)5', not 'O4 (H2 O)5')"
                                         : ""));
  }
}

const char* ComparisonMeaning(int32_t Result) {
  switch (Result) {
    case 0:
      return "same composition";
    case 1:
      return "the formula contains the other and more";
    case 2:
      return "the other contains the formula and more";
    default:
      return "neither contains the other";
  }
}

// The monoisotopic weight; nothing when a part names an isotope the isotope table lacks (the
// library's 0.0, which a formula of atoms cannot weigh).
std::optional<double> Monoisotopic(const bex::TMolForm& Form) {
  const double mass = Form.MonoisotopicMolWgt();
  if (mass > 0.0) return mass;
  for (int32_t k = 1; k <= Form.GetNumAtoms(); ++k)
    if (Form.GetAtCnt(k) > 0) return std::nullopt;  // atoms, yet no weight
  return mass;
}

Json FormulaJson(const bex::TMolForm& Form) {
  Json parts = Json::array();
  for (int32_t k = 1; k <= Form.GetNumAtoms(); ++k)
    parts.push_back(
        {{"Z", Form.GetAtNum(k)}, {"mass", Form.GetAtWgt(k)}, {"count", Form.GetAtCnt(k)}});
  const std::optional<double> monoisotopic = Monoisotopic(Form);
  return {{"parts", parts},
          {"text", FormulaText(Form, 0)},
          {"text_mass", FormulaText(Form, 1)},
          {"nominal", Form.NominalMolWgt()},
          {"exact", Form.ExactMolWgt()},
          {"monoisotopic", monoisotopic ? Json(*monoisotopic) : Json(nullptr)},
          {"chemical", Form.ChemMolWgt()}};
}

// Labels are padded to this width; the longest, "monoisotopic", keeps two blanks.
constexpr int kLabelWidth = 14;

void PrintFormula(const bex::TMolForm& Form) {
  const auto line = [](const std::string& Label, const std::string& Value) {
    std::cout << std::left << std::setw(kLabelWidth) << Label << Value << '\n';
  };
  const std::optional<double> monoisotopic = Monoisotopic(Form);
  line("text", FormulaText(Form, 0));
  line("text_mass", FormulaText(Form, 1));
  line("nominal", std::to_string(Form.NominalMolWgt()));
  line("exact", Fixed(Form.ExactMolWgt(), 6));
  line("monoisotopic",
       monoisotopic ? Fixed(*monoisotopic, 6) : "unknown (an isotope not in the table)");
  line("chemical", Fixed(Form.ChemMolWgt(), 4));
  for (int32_t k = 1; k <= Form.GetNumAtoms(); ++k)
    line("part " + std::to_string(k), "Z " + std::to_string(Form.GetAtNum(k)) + "  mass " +
                                          std::to_string(Form.GetAtWgt(k)) + "  count " +
                                          std::to_string(Form.GetAtCnt(k)));
}

void ShowFormula(const std::string& Text, const std::string* Other, bex::TWeightTable Weights,
                 bool AsJson) {
  bex::TMolForm form;
  ReadFormula(form, Text);
  form.SetWeightTable(Weights);
  Json result = FormulaJson(form);
  int32_t comparison = 0;
  if (Other) {
    bex::TMolForm other;
    ReadFormula(other, *Other);
    comparison = form.CompareTo(other);
    result["compare"] = {{"other", FormulaText(other, 0)},
                         {"result", comparison},
                         {"meaning", ComparisonMeaning(comparison)}};
  }
  if (AsJson) {
    std::cout << result.dump() << '\n';
    return;
  }
  PrintFormula(form);
  if (Other)
    std::cout << std::left << std::setw(kLabelWidth) << "compare" << comparison << "  "
              << ComparisonMeaning(comparison) << " ("
              << result["compare"]["other"].get<std::string>() << ")\n";
}

// --- mass-search ---

struct SearchRequest {
  std::string mass, elements, tol, ppm, limit, timeout;
  bool exact = false, plausible = false, json = false;
};

int32_t BoundNumber(const std::string& Text, const std::string& Bound) {
  const int32_t value = ParseIntArgument(Text, "a count in '" + Bound + "'");
  if (value < 0 || value > 255)
    throw CommandFailure("count " + Text + " in '" + Bound + "' is outside 0..255");
  return value;
}

// Appends one bound "13C:0-2": an optional mass number, a symbol or D, a count range.
void AddBound(const std::string& Bound, bex::TFormulaRec& Low, bex::TFormulaRec& High) {
  const size_t colon = Bound.find(':');
  const size_t dash = Bound.find('-', colon == std::string::npos ? 0 : colon);
  if (colon == std::string::npos || dash == std::string::npos)
    throw CommandFailure("element bound '" + Bound + "' is not SYMBOL:LOW-HIGH", kUsage);
  const std::string isotope = Bound.substr(0, colon);
  const size_t symbolAt = isotope.find_first_not_of("0123456789");
  const std::string symbol = symbolAt == std::string::npos ? "" : isotope.substr(symbolAt);
  const int32_t atNum = symbol == "D" ? 1 : bex::AtomicNumber(symbol);
  if (atNum == 0) throw CommandFailure("unknown element '" + symbol + "' in '" + Bound + "'");
  int32_t mass = symbol == "D" ? 2 : bex::IntAtWeight(atNum);
  if (symbolAt > 0)
    mass = ParseIntArgument(isotope.substr(0, symbolAt), "the mass number in '" + Bound + "'");
  if (mass < 1 || mass > 255)
    throw CommandFailure("mass number " + std::to_string(mass) + " in '" + Bound +
                         "' is outside 1..255");
  const int32_t low = BoundNumber(Bound.substr(colon + 1, dash - colon - 1), Bound);
  const int32_t high = BoundNumber(Bound.substr(dash + 1), Bound);
  if (low > high) throw CommandFailure("lower count above upper count in '" + Bound + "'");
  for (int32_t k = 1; k <= High.FLeng; ++k)
    if (High.AtNum[k] == atNum && High.AtWgt[k] == mass)
      throw CommandFailure("'" + Bound + "' bounds an element named before; give each once",
                           kUsage);
  if (!bex::AppendSearchBound(Low, High, atNum, mass, low, high))
    throw CommandFailure("at most " + std::to_string(bex::kMaxFormParts) + " element bounds");
}

void ParseBounds(const std::string& Elements, bex::TFormulaRec& Low, bex::TFormulaRec& High) {
  std::istringstream list(Elements);
  std::string bound;
  while (std::getline(list, bound, ',')) AddBound(bound, Low, High);
  if (High.FLeng == 0) throw CommandFailure("--elements names no element", kUsage);
}

double NonNegative(const std::string& Text, const std::string& What) {
  const double value = ParseRealArgument(Text, What);
  if (!std::isfinite(value) || value < 0)
    throw CommandFailure(What + " must be a finite number of at least 0, not '" + Text + "'",
                         kUsage);
  return value;
}

Json FitJson(const bex::TMolForm& Form, double Mass) {
  Json counts = Json::array();
  for (int32_t k = 1; k <= Form.GetNumAtoms(); ++k) counts.push_back(Form.GetAtCnt(k));
  return {{"counts", counts},
          {"text", FormulaText(Form, 0)},
          {"nominal", Form.NominalMolWgt()},
          {"exact", Form.ExactMolWgt()},
          {"delta", Form.ExactMolWgt() - Mass}};
}

void PrintRow(const std::string& Text, const std::string& Nominal, const std::string& Exact,
              const std::string& Delta) {
  std::cout << std::left << std::setw(24) << Text << std::right << std::setw(8) << Nominal
            << std::setw(14) << Exact << std::setw(12) << Delta << '\n';
}

void PrintFit(const bex::TMolForm& Form, double Mass, bool First) {
  if (First) PrintRow("formula", "nominal", "exact", "delta");
  PrintRow(FormulaText(Form, 0), std::to_string(Form.NominalMolWgt()), Fixed(Form.ExactMolWgt(), 6),
           Fixed(Form.ExactMolWgt() - Mass, 6, true));
}

// How many count combinations the bounds allow: the size of the space the search walks, before
// its pruning.
double Combinations(const bex::TFormulaRec& Low, const bex::TFormulaRec& High) {
  double product = 1.0;
  for (int32_t k = 1; k <= High.FLeng; ++k) product *= High.AtCnt[k] - Low.AtCnt[k] + 1.0;
  return product;
}

// A tick each second while the search runs (inside one library call): it ends the process at
// --timeout, closing the JSON list streamed so far, and shows the progress when stderr is a
// terminal. The handler makes async-signal-safe calls only.
volatile std::sig_atomic_t gJson = 0, gFound = 0, gSeconds = 0, gTimeout = 0, gProgress = 0,
                           gDrawn = 0;

void WriteText(int Fd, const char* Text) {
  [[maybe_unused]] const ssize_t written = write(Fd, Text, std::strlen(Text));
}

// Appends the decimal digits of Value at At (no allocation, no locale).
char* AppendNumber(char* At, long Value) {
  char digits[24];
  int count = 0;
  do digits[count++] = static_cast<char>('0' + Value % 10);
  while ((Value /= 10) > 0);
  while (count > 0) *At++ = digits[--count];
  return At;
}

extern "C" void OnSearchTick(int) {
  gSeconds = gSeconds + 1;
  if (gTimeout > 0 && gSeconds >= gTimeout) {
    if (gDrawn) WriteText(STDERR_FILENO, "\r\033[K");
    if (gJson) WriteText(STDOUT_FILENO, gFound ? "]\n" : "[]\n");
    WriteText(STDERR_FILENO, "chemdesk: mass-search stopped at --timeout; more formulas may fit\n");
    _exit(kNegative);
  }
  if (!gProgress) return;
  char line[96] = "\rmass-search: ";
  char* at = AppendNumber(line + std::strlen(line), gSeconds);
  std::memcpy(at, " s, ", 4);
  at = AppendNumber(at + 4, gFound);
  std::memcpy(at, " formulas so far", 17);
  WriteText(STDERR_FILENO, line);
  gDrawn = 1;
}

void SetTicking(bool On) {
  const itimerval second{{On ? 1 : 0, 0}, {On ? 1 : 0, 0}};
  setitimer(ITIMER_REAL, &second, nullptr);
}

void StartTicking(const SearchRequest& Request) {
  if (!Request.timeout.empty()) {
    gTimeout = ParseIntArgument(Request.timeout, "--timeout");
    if (gTimeout < 1) throw CommandFailure("--timeout must be at least 1 second", kUsage);
  }
  gJson = Request.json;
  gProgress = isatty(STDERR_FILENO);
  if (gTimeout == 0 && !gProgress) return;
  std::signal(SIGALRM, OnSearchTick);
  SetTicking(true);
}

// Clears the progress line, so that what comes next starts on a clean line.
void ClearProgress() {
  if (!gDrawn) return;
  WriteText(STDERR_FILENO, "\r\033[K");
  gDrawn = 0;
}

// Lists the fits in the search's order, streaming them (each flushed as it is found); Status
// becomes kNegative when none fits.
void SearchMass(const SearchRequest& Request, int& Status) {
  const double mass = ParseRealArgument(Request.mass, "--mass");
  if (!std::isfinite(mass)) throw CommandFailure("--mass must be a finite number", kUsage);
  double tol = 0.05;
  if (!Request.tol.empty()) tol = NonNegative(Request.tol, "--tol");
  if (!Request.ppm.empty()) tol = std::abs(mass) * NonNegative(Request.ppm, "--ppm") * 1e-6;
  int32_t limit = -1;
  if (!Request.limit.empty()) {
    limit = ParseIntArgument(Request.limit, "--limit");
    if (limit < 1) throw CommandFailure("--limit must be at least 1", kUsage);
  }
  bex::TFormulaRec low, high;
  ParseBounds(Request.elements, low, high);
  if (const double space = Combinations(low, high); space > 1e12)
    std::cerr << "chemdesk: mass-search: the bounds allow " << std::setprecision(3) << space
              << " combinations; this may take long (narrow them, or give --timeout)\n";
  StartTicking(Request);

  bex::TMolForm form;
  form.SetVisible(false);  // never shown: each fit need not paint
  form.InitFindFormula(mass, tol, low, high);
  int32_t found = 0;
  while (found != limit && (Request.exact ? form.FindFormulaExactMass(Request.plausible)
                                          : form.FindFormulaNominalMass(Request.plausible))) {
    ClearProgress();
    if (Request.json)
      std::cout << (found == 0 ? "[" : ",") << FitJson(form, mass).dump();
    else
      PrintFit(form, mass, found == 0);
    std::cout.flush();
    gFound = ++found;
  }
  SetTicking(false);
  ClearProgress();
  if (found == limit)
    std::cerr << "chemdesk: mass-search stopped after " << limit
              << " formulas (--limit); more may fit\n";
  if (found == 0) {
    Status = kNegative;
    std::cout << (Request.json ? "[]" : "no formula fits") << '\n';
  } else if (Request.json) {
    std::cout << "]\n";
  }
}

}  // namespace

void AddFormulaCommands(CLI::App& App, int& Status) {
  // Only one command runs; the callbacks keep the argument storage alive.
  struct Arguments {
    std::string text, other, weights = "table";
    bool json = false;
    SearchRequest search;
  };
  const auto args = std::make_shared<Arguments>();

  CLI::App* formula = App.add_subcommand(
      "formula", "Read a sum formula and show its parts, printed forms and weights");
  formula
      ->add_option("TEXT", args->text,
                   "The formula: 'C2 H6 O', with mass numbers '13C6 H12', with groups "
                   "'C2(C1H3)3'; symbols need a count or a blank between them")
      ->required();
  const CLI::Option* compare =
      formula->add_option("--compare", args->other, "Also compare the composition with OTHER")
          ->type_name("OTHER");
  formula
      ->add_option("--weights", args->weights,
                   "Average atomic weights of the chemical weight: table (the element table's, "
                   "the default) or current (IUPAC's standard atomic weights of 2021)")
      ->type_name("TABLE")
      ->check(CLI::IsMember({"table", "current"}));
  formula->add_flag("--json", args->json, "Print one JSON object instead of aligned lines");
  formula->footer(
      "Prints both printed forms, the nominal, exact, monoisotopic and average weight and each\n"
      "part's atomic number, mass number and count. The exact weight takes each element's\n"
      "reference isotope whatever the mass number; the monoisotopic weight takes each part's\n"
      "own isotope (13C, D), the most abundant one where none is written. --compare adds 0\n"
      "(same composition), 1 (the formula holds OTHER and more), 2 (OTHER holds the formula and\n"
      "more) or -1 (neither).");
  formula->callback([args, compare] {
    const bex::TWeightTable weights =
        args->weights == "current" ? bex::wtStandard2021 : bex::wtClassic;
    ShowFormula(args->text, compare->count() > 0 ? &args->other : nullptr, weights, args->json);
  });

  SearchRequest& request = args->search;
  CLI::App* search = App.add_subcommand(
      "mass-search", "List the formulas within element bounds whose mass fits a target");
  search
      ->add_option("--mass", request.mass,
                   "Target mass; rounded to a whole number unless --exact is given")
      ->type_name("M")
      ->required();
  search
      ->add_option("--elements", request.elements,
                   "Count bounds SYMBOL:LOW-HIGH, comma-separated: C:0-10,H:0-20,O:0-5; an "
                   "isotope as 13C:0-2, deuterium as D:0-4 (at most 20)")
      ->type_name("BOUNDS")
      ->required();
  CLI::Option* exact = search->add_flag(
      "--exact", request.exact, "Fit the exact mass within a tolerance, not the nominal mass");
  CLI::Option* tol =
      search->add_option("--tol", request.tol, "Tolerance of --exact in mass units (default 0.05)")
          ->type_name("T")
          ->needs(exact);
  search->add_option("--ppm", request.ppm, "Tolerance of --exact in parts per million of M")
      ->type_name("P")
      ->needs(exact)
      ->excludes(tol);
  search->add_flag("--plausible", request.plausible,
                   "Keep only formulas with H + halogens <= 2 C + N + 2");
  search
      ->add_option("--limit,--max-results", request.limit,
                   "Stop after N formulas (saying so on stderr)")
      ->type_name("N");
  search
      ->add_option("--timeout", request.timeout,
                   "Stop after S seconds with a message and exit status 1, keeping the formulas "
                   "printed so far")
      ->type_name("S");
  search->add_flag("--json", request.json,
                   "Print a JSON list of fits: counts, text, nominal, exact, delta");
  search->footer(
      "Prints the fitting formulas in the search's order with their nominal and exact weights\n"
      "and the exact weight minus M, each as soon as it is found. Mass numbers change the\n"
      "nominal weight only. Bounds that allow more than 10^12 combinations are announced on\n"
      "stderr. Exit status 1 when no formula fits or --timeout stopped the search.");
  search->callback([args, &Status] { SearchMass(args->search, Status); });
}

}  // namespace chemdesk_cli
