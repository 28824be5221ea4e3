// Readers of the MDL formats: CTab blocks and molfiles in fixed columns (from text files or
// byte streams, which differ only in where lines come from) and SD records read number by
// number. All of them scale the coordinates into 0..32767 for display.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "chemdata/BEX_CData.h"
#include "ctab/BEX_cstruct.h"
#include "ctab/file_text.h"
#include "platform/SysUtils.h"
#include "platform/TextFile.h"
#include "support/corekit.h"

namespace bex {

namespace {

// --- Where the fixed-column readers take their lines from ---

class FileLines {
 public:
  explicit FileLines(TextFile& F) : FFile(F) {}
  bool Ended() { return FFile.Eof(); }
  std::string_view Next() {
    FFile.ReadLine(FLine);
    return FLine;
  }

 private:
  TextFile& FFile;
  std::string FLine;
};

// A stream has ended when the previous line read from it was its last.
class StreamLines {
 public:
  explicit StreamLines(std::istream& S) : FStream(S) {}
  bool Ended() const { return FEnded; }
  std::string_view Next() {
    FLine = ReadLnStream(FStream, FEnded, 0);
    return FLine;
  }

 private:
  std::istream& FStream;
  bool FEnded = false;
  std::string FLine;
};

// --- Fixed-column fields ---

// Columns First..First+Width-1 (1-based) of Line; what remains where the line is shorter.
std::string_view Field(std::string_view Line, size_t First, size_t Width) {
  if (Line.size() < First) return {};
  return Line.substr(First - 1, Width);
}

std::string_view TrimBlanks(std::string_view Text) {
  const size_t first = Text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return Text.substr(first, Text.find_last_not_of(' ') - first + 1);
}

// The text after leading blanks and an optional '+'; from_chars takes neither.
std::string_view NumberText(std::string_view Text) {
  const size_t first = Text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  Text.remove_prefix(first);
  if (Text.size() > 1 && Text[0] == '+' && Text[1] != '-') Text.remove_prefix(1);
  return Text;
}

// The integer at the start of a field; 0 for a blank field or one that holds no number.
int32_t FieldInt(std::string_view Line, size_t First, size_t Width) {
  const std::string_view text = NumberText(Field(Line, First, Width));
  int32_t value = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc()) return 0;
  return value;
}

// The real number at the start of a field; 0.0 for a blank field or one that holds no finite
// number.
double FieldReal(std::string_view Line, size_t First, size_t Width) {
  const std::string_view text = NumberText(Field(Line, First, Width));
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
  return value;
}

// --- Shared by all readers ---

// AtomicNumber for the one- and two-letter symbols of atom lines through a table built once
// from the element symbols, as every atom line asks for one.
uint8_t ElementOfSymbol(std::string_view Symbol) {
  static const std::array<uint8_t, 128 * 128> kBySymbol = [] {
    std::array<uint8_t, 128 * 128> table{};
    for (int32_t z = 1; z <= kMaxElement; ++z) {
      const std::string symbol = CElemSymb(z);
      table[static_cast<size_t>(symbol[0]) * 128 + (symbol.size() > 1 ? symbol[1] : 0)] =
          static_cast<uint8_t>(z);
    }
    return table;
  }();
  const bool ascii = std::all_of(Symbol.begin(), Symbol.end(), [](char c) { return c > 0; });
  if (Symbol.empty() || Symbol.size() > 2 || !ascii)
    return static_cast<uint8_t>(AtomicNumber(std::string(Symbol)));
  return kBySymbol[static_cast<size_t>(Symbol[0]) * 128 + (Symbol.size() > 1 ? Symbol[1] : 0)];
}

int8_t ChargeFromCode(int32_t Code) {
  constexpr std::array<int8_t, 8> kCharges = {0, 3, 2, 1, 0, -1, -2, -3};
  if (Code >= 0 && Code <= 7) return kCharges[static_cast<size_t>(Code)];
  return static_cast<int8_t>(Code);
}

// Enters one side of a bond line's bond. Bonds naming an atom outside 1..N or bonding an atom
// to itself are dropped, so that no list names a missing atom or its own atom; a type outside
// 1..4 is stored as single and gives false.
bool EnterMDLBond(TCTab& Table, int32_t At1, int32_t At2, int32_t Type) {
  const bool typeOk = Type >= btSingle && Type <= btAromatic;
  const int32_t n = Table.GetNAtoms();
  if (At1 >= 1 && At1 <= n && At2 >= 1 && At2 <= n && At1 != At2)
    Table.EnterConn(At1, At2, typeOk ? Type : btSingle);
  return typeOk;
}

// A bond whose second atom had no room left (an eleventh neighbour) is dropped from the first
// atom as well, so that every bond is seen from both of its atoms (bond types are 1..4 here).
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

struct SDPropertyKeys {
  static constexpr std::array<std::string_view, kMaxProps> kKeys = {
      "MELTP", "BOILP", "DENSI", "REFRX", "LGKOC", "ACCOF", "WAALA", "WAALB", "WSOLU", "DHF0",
      "DFF0",  "LOGKF", "ENTR0", "LOGHY", "DIPOL", "HEATV", "MOLVL", "RETIX", "CRITT", "POLAR"};

  // The key of a header line "> <KEY>", or "" when Line is no property header.
  static std::string_view Match(std::string_view Line) {
    if (Line.size() < 5 || Line.substr(0, 3) != "> <" || Line.back() != '>') return {};
    const std::string_view key = Line.substr(3, Line.size() - 4);
    return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end() ? key : std::string_view{};
  }
};

void StoreProperty(TProps& Props, std::string_view Key, double Value) {
  for (TPropRec& prop : Props) {
    if (!prop.ID.empty()) continue;
    prop.ID = Key;
    prop.Par = Value;
    return;
  }
}

void UpperCaseAscii(std::string& Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

// Passes over the rest of an SD record up to its "$$$$" line, collecting the numeric
// properties into Props and handing CAS items to the table.
void ReadSDDataItems(TextFile& F, TCTab& Table, std::string_view CountsLine, TProps& Props) {
  for (TPropRec& prop : Props) prop.ID.clear();
  std::string line, current(CountsLine);
  while (!F.Eof() && current != "$$$$") {
    F.ReadLine(line);
    current = TrimBlanks(line);
    UpperCaseAscii(current);
    if (current == "> <CAS_RN>" || current == "> <CASREGNR>") {
      F.ReadLine(current);
      Table.SetCASNr(current);
    } else if (const std::string_view key = SDPropertyKeys::Match(current); !key.empty()) {
      const double value = F.ReadReal();
      F.SkipLine();
      StoreProperty(Props, key, value);
    }
  }
}

}  // namespace

// --- Atoms and completion ---

void TCTab::StoreMDLAtom(int32_t AtIx, std::string_view Symbol, int32_t MassDiff,
                         int32_t ChargeCode) {
  CTElem& atom = FAtomEntries[AtIx];
  atom.Charge = ChargeFromCode(ChargeCode);
  atom.AtNum = ElementOfSymbol(Symbol);
  const int64_t weight = int64_t{IntAtWeight(atom.AtNum)} + MassDiff;
  atom.AtWeight = static_cast<uint8_t>(weight & 0xFF);
}

// Bonds get their second side, and the coordinates are shifted to start at 0 and scaled so
// that the wider of x (to 800) and y (to 600) fills the display, no value above 32767.
void TCTab::CompleteMDLRead(const TMDLCoords& Coords) {
  MakeSymmetricConnections();
  DropOneSidedBonds(*this);
  std::array<double, 4> lo{0, 1e10, 1e10, 1e10}, hi{0, -1e10, -1e10, -1e10};
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    for (int d = 1; d <= 3; ++d) {
      lo[d] = std::min(lo[d], Coords[i][d]);
      hi[d] = std::max(hi[d], Coords[i][d]);
    }
  double scale = hi[1] - lo[1] > 1e-6 ? 800 / (hi[1] - lo[1]) : 0;
  if (hi[2] - lo[2] > 1e-6) scale = std::max(scale, 600 / (hi[2] - lo[2]));
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    for (int d = 1; d <= 3; ++d)
      if ((Coords[i][d] - lo[d]) * scale > 32767) scale = 32767 / (Coords[i][d] - lo[d]);
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    for (int d = 1; d <= 3; ++d)
      FAtomEntries[i].Coords[d] = static_cast<float>(Round((Coords[i][d] - lo[d]) * scale));
}

// --- Fixed-column CTab blocks and molfiles ---

template <typename LineSource>
bool TCTab::ReadMDLCTab(LineSource& Lines) {
  const std::string_view counts = Lines.Next();
  const int32_t declaredAtoms = FieldInt(counts, 1, 3);
  const int32_t declaredBonds = FieldInt(counts, 4, 3);
  if (declaredAtoms < 1 || declaredAtoms > kMaxAtoms) return false;
  Clear();
  FNumValidAtoms = declaredAtoms;

  TMDLCoords coords{};
  int32_t atoms = 0;
  while (atoms < declaredAtoms && !Lines.Ended()) {
    const std::string_view line = Lines.Next();
    ++atoms;
    for (int d = 1; d <= 3; ++d) coords[atoms][d] = FieldReal(line, 10 * (d - 1) + 1, 10);
    StoreMDLAtom(atoms, TrimBlanks(Field(line, 32, 3)), FieldInt(line, 35, 2),
                 FieldInt(line, 37, 3));
  }
  bool typesOk = true;
  int32_t bonds = 0;
  while (bonds < declaredBonds && !Lines.Ended()) {
    const std::string_view line = Lines.Next();
    ++bonds;
    typesOk &=
        EnterMDLBond(*this, FieldInt(line, 1, 3), FieldInt(line, 4, 3), FieldInt(line, 7, 3));
  }
  // A block cut short keeps what was read, with bonds on one side and no coordinates.
  if (bonds < declaredBonds) return false;
  CompleteMDLRead(coords);
  return typesOk && atoms == declaredAtoms;
}

template <typename LineSource>
bool TCTab::ReadMDLMol(LineSource& Lines) {
  const std::string name(Lines.Next());
  Lines.Next();
  Lines.Next();
  const bool result = ReadMDLCTab(Lines);
  FStrucName = Latin1ToUtf8(name);
  return result;
}

bool TCTab::ReadFromMDLCTabFile(TextFile& F) {
  FileLines lines(F);
  return ReadMDLCTab(lines);
}

bool TCTab::ReadFromMDLCTabStream(std::istream& InStream) {
  StreamLines lines(InStream);
  return ReadMDLCTab(lines);
}

bool TCTab::ReadFromMDLMolFile(TextFile& F) {
  FileLines lines(F);
  return ReadMDLMol(lines);
}

bool TCTab::ReadFromMDLMolStream(std::istream& InStream) {
  StreamLines lines(InStream);
  return ReadMDLMol(lines);
}

// --- SD records ---

// The atom and bond blocks of an SD record, number by number; the counts are valid.
bool TCTab::ReadSDBlocks(TextFile& F, std::string_view CountsLine) {
  const int32_t declaredAtoms = FieldInt(CountsLine, 1, 3);
  const int32_t declaredBonds = FieldInt(CountsLine, 4, 3);
  FNumValidAtoms = declaredAtoms;
  TMDLCoords coords{};
  int32_t atoms = 0;
  do {
    ++atoms;
    for (int d = 1; d <= 3; ++d) coords[atoms][d] = F.ReadReal();
    char symbol[3];
    size_t length = 0;
    while (length < 3 && !F.Eoln()) symbol[length++] = F.ReadChar();
    const int32_t massDiff = F.ReadInt();
    const int32_t chargeCode = F.ReadInt();
    F.SkipLine();
    StoreMDLAtom(atoms, TrimBlanks(std::string_view(symbol, length)), massDiff, chargeCode);
  } while (atoms < declaredAtoms && !F.Eof());

  bool typesOk = true;
  int32_t bonds = 0;
  while (bonds < declaredBonds && !F.Eof()) {
    const int32_t at1 = F.ReadInt();
    const int32_t at2 = F.ReadInt();
    const int32_t type = F.ReadInt();
    F.SkipLine();
    ++bonds;
    typesOk &= EnterMDLBond(*this, at1, at2, type);
  }
  if (bonds < declaredBonds) return false;
  CompleteMDLRead(coords);
  return typesOk && atoms == declaredAtoms;
}

bool TCTab::ReadFromMDLSDFile(TextFile& F, TProps& Props) {
  std::string name;
  F.ReadLine(name);
  F.SkipLine();
  F.SkipLine();
  const std::string counts = F.ReadLine();
  const int32_t declaredAtoms = FieldInt(counts, 1, 3);
  bool result = false;
  if (declaredAtoms >= 1 && declaredAtoms <= kMaxAtoms) {
    Clear();
    FStrucName = Latin1ToUtf8(name);
    result = ReadSDBlocks(F, counts);
  }
  ReadSDDataItems(F, *this, counts, Props);
  Changed();
  return result;
}

}  // namespace bex
