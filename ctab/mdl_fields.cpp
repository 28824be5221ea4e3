// The MDL pieces shared by the table's readers and the record layer.
#include "ctab/mdl_fields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <optional>

#include "chemdata/BEX_CData.h"
#include "platform/Errors.h"
#include "platform/NumberParse.h"
#include "platform/SysUtils.h"

namespace bex::mdl {

namespace {

// The text after leading blanks and an optional '+'; from_chars takes neither.
std::string_view NumberText(std::string_view Text) {
  const size_t first = Text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  Text.remove_prefix(first);
  if (Text.size() > 1 && Text[0] == '+' && Text[1] != '-') Text.remove_prefix(1);
  return Text;
}

bool IsDigit(char C) {
  return C >= '0' && C <= '9';
}

bool HasAtomColumns(std::string_view Line) {
  return Line.size() >= 34 && Line[5] == '.' && Line[15] == '.' && Line[25] == '.' &&
         Line[30] == ' ';
}

bool HasBondColumns(std::string_view Line) {
  return Line.size() >= 9 && IsDigit(Line[2]) && IsDigit(Line[5]) && IsDigit(Line[8]);
}

// The blank-separated fields of one line, with the errors the token reader of text files gives.
class LineFields {
 public:
  LineFields(std::string_view Line, int64_t LineNumber) : FRest(Line), FLineNumber(LineNumber) {}

  bool Ended() const { return FRest.find_first_not_of(" \t") == std::string_view::npos; }
  double Real() {
    const std::string_view field = Next("a number");
    if (const std::optional<double> value = ParseReal(field)) return *value;
    Fail("expected a number, found '" + std::string(field) + "'");
  }
  int32_t Int() {
    const std::string_view field = Next("an integer");
    if (const std::optional<int32_t> value = ParseInt(field)) return *value;
    Fail("expected an integer, found '" + std::string(field) + "'");
  }
  int32_t IntOrZero() { return Ended() ? 0 : Int(); }
  // Up to Count characters as they stand, blanks included.
  std::string_view Chars(size_t Count) {
    const std::string_view chars = FRest.substr(0, Count);
    FRest.remove_prefix(chars.size());
    return chars;
  }

 private:
  std::string_view Next(const char* What) {
    const size_t first = FRest.find_first_not_of(" \t");
    if (first == std::string_view::npos)
      Fail(std::string("expected ") + What + ", found the end of the line");
    FRest.remove_prefix(first);
    const std::string_view field = FRest.substr(0, FRest.find_first_of(" \t"));
    FRest.remove_prefix(field.size());
    return field;
  }
  [[noreturn]] void Fail(const std::string& Message) const {
    throw EInOutError("line " + std::to_string(FLineNumber) + ": " + Message);
  }

  std::string_view FRest;
  int64_t FLineNumber;
};

}  // namespace

TAtomLine TAtomLine::FromColumns(std::string_view Line) {
  TAtomLine atom;
  for (size_t d = 0; d < 3; ++d) atom.Coords[d] = FieldReal(Line, 10 * d + 1, 10);
  atom.Symbol = TrimBlanks(Field(Line, 32, 3));
  atom.MassDiff = FieldInt(Line, 35, 2);
  atom.ChargeCode = FieldInt(Line, 37, 3);
  return atom;
}

TAtomLine TAtomLine::FromColumnsOrFields(std::string_view Line, int64_t LineNumber) {
  if (HasAtomColumns(Line)) return FromColumns(Line);
  LineFields fields(Line, LineNumber);
  TAtomLine atom;
  for (double& coord : atom.Coords) coord = fields.Real();
  atom.Symbol = TrimBlanks(fields.Chars(3));
  atom.MassDiff = fields.IntOrZero();
  atom.ChargeCode = fields.IntOrZero();
  return atom;
}

TBondLine TBondLine::FromColumnsOrFields(std::string_view Line, int64_t LineNumber) {
  if (HasBondColumns(Line))
    return {FieldInt(Line, 1, 3), FieldInt(Line, 4, 3), FieldInt(Line, 7, 3)};
  LineFields fields(Line, LineNumber);
  TBondLine bond;
  bond.At1 = fields.Int();
  bond.At2 = fields.Int();
  bond.Type = fields.Int();
  return bond;
}

int32_t FieldInt(std::string_view Line, size_t First, size_t Width) {
  const std::string_view text = NumberText(Field(Line, First, Width));
  int32_t value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return 0;
  return value;
}

// A field holding just a plain decimal, as coordinates are written, takes the fast exact path;
// anything else gives the number at its start, as from_chars reads it.
double FieldReal(std::string_view Line, size_t First, size_t Width) {
  std::string_view text = NumberText(Field(Line, First, Width));
  if (const std::optional<double> value = ParseReal(TrimBlanks(text))) return *value;
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
  return value;
}

TSymbolElement ElementOfSymbol(std::string_view Symbol) {
  // A table built once from the element symbols, as every atom line asks for one.
  static const std::array<uint8_t, 128 * 128> kBySymbol = [] {
    std::array<uint8_t, 128 * 128> table{};
    for (int32_t z = 1; z <= kMaxElement; ++z) {
      const std::string symbol = CElemSymb(z);
      table[static_cast<size_t>(symbol[0]) * 128 + (symbol.size() > 1 ? symbol[1] : 0)] =
          static_cast<uint8_t>(z);
    }
    return table;
  }();
  if (Symbol == "D") return {1, 2};
  if (Symbol == "T") return {1, 3};
  const bool ascii = std::all_of(Symbol.begin(), Symbol.end(), [](char c) { return c > 0; });
  if (Symbol.empty() || Symbol.size() > 2 || !ascii)
    return {static_cast<uint8_t>(AtomicNumber(std::string(Symbol))), 0};
  return {kBySymbol[static_cast<size_t>(Symbol[0]) * 128 + (Symbol.size() > 1 ? Symbol[1] : 0)], 0};
}

int8_t ChargeFromCode(int32_t Code) {
  constexpr std::array<int8_t, 8> kCharges = {0, 3, 2, 1, 0, -1, -2, -3};
  if (Code >= 0 && Code <= 7) return kCharges[static_cast<size_t>(Code)];
  return static_cast<int8_t>(Code);
}

bool EnterBond(TCTab& Table, int32_t At1, int32_t At2, int32_t Type) {
  const bool typeOk = Type >= btSingle && Type <= btAromatic;
  const int32_t n = Table.GetNAtoms();
  if (At1 >= 1 && At1 <= n && At2 >= 1 && At2 <= n && At1 != At2)
    Table.EnterConn(At1, At2, typeOk ? Type : btSingle);
  return typeOk;
}

// Only an atom with all its slots taken can have refused a side, so most tables need no pass.
void DropOneSidedBonds(TCTab& Table) {
  bool anyFull = false;
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i) anyFull |= Table.GetConnTo(i, kMaxConn) != 0;
  if (!anyFull) return;
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i)
    for (int k = kMaxConn; k >= 1; --k) {
      const int32_t other = Table.GetConnTo(i, k);
      if (other != 0 && Table.CheckConnect(other, i) == 0) Table.MakeConnection(i, other, btNone);
    }
}

TAtomProperty AtomPropertyOf(std::string_view Line) {
  if (Line.size() < 6 || !Line.starts_with("M  ")) return TAtomProperty::None;
  const std::string_view tag = Line.substr(3, 3);
  if (tag == "CHG") return TAtomProperty::Charge;
  if (tag == "RAD") return TAtomProperty::Radical;
  if (tag == "ISO") return TAtomProperty::Isotope;
  return TAtomProperty::None;
}

float TDisplayScaling::Apply(double Value, int D) const {
  return static_cast<float>(Round((Value - Min[static_cast<size_t>(D)]) * Scale));
}

std::string CoordField(double Value) {
  double v = std::isfinite(Value) ? Value + 0.0 : 0.0;
  v = std::clamp(v, -99999999.0, 999999999.0);
  char text[32];
  int length = 0;
  for (int decimals = 4; decimals >= 0; --decimals) {
    length = std::snprintf(text, sizeof text, "%10.*f", decimals, v);
    if (length <= 10 && text[0] == ' ') break;
  }
  return std::string(text, static_cast<size_t>(length));
}

// Codes 1..7 stand for +3..-3 (4 is a radical); other charges are written as themselves, which
// this library's readers take back, except +4..+7, whose values are codes already, and those
// outside -9..99, which would run into the mass difference before them for a reader that
// splits at blanks. The charge lines carry every charge for other programs.
int32_t ChargeCode(int32_t Charge) {
  if (Charge >= -3 && Charge <= 3) return Charge == 0 ? 0 : 4 - Charge;
  return (Charge >= 4 && Charge <= 7) || Charge < -9 || Charge > 99 ? 0 : Charge;
}

void AppendPropertyLines(std::string& Text, const char* Tag,
                         const std::vector<std::pair<int32_t, int32_t>>& Entries) {
  // A value wider than its three columns would shift every field after it; it is left out.
  std::vector<std::pair<int32_t, int32_t>> fitting;
  std::copy_if(Entries.begin(), Entries.end(), std::back_inserter(fitting),
               [](const auto& Entry) { return Entry.second >= -99 && Entry.second <= 999; });
  char field[32];
  for (size_t first = 0; first < fitting.size(); first += 8) {
    const size_t count = std::min<size_t>(8, fitting.size() - first);
    std::snprintf(field, sizeof field, "M  %s%3zu", Tag, count);
    Text += field;
    for (size_t e = first; e < first + count; ++e) {
      std::snprintf(field, sizeof field, " %3d %3d", fitting[e].first, fitting[e].second);
      Text += field;
    }
    Text += '\n';
  }
}

}  // namespace bex::mdl
