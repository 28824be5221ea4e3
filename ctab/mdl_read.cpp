// Readers of the MDL formats: CTab blocks and molfiles in fixed columns (from text files or
// byte streams, which differ only in where lines come from) and SD records read number by
// number. All of them scale the coordinates into 0..32767 for display and take the charges and
// mass numbers of the property block ("M  CHG", "M  RAD", "M  ISO").
#include <algorithm>
#include <array>
#include <cstdint>

#include "chemdata/BEX_CData.h"
#include "ctab/BEX_cstruct.h"
#include "ctab/file_text.h"
#include "ctab/mdl_fields.h"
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
  int Peek() { return FFile.PeekChar(); }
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
  int Peek() { return FStream.rdbuf() == nullptr ? -1 : FStream.rdbuf()->sgetc(); }
  std::string_view Next() {
    FLine = ReadLnStream(FStream, FEnded, 0);
    return FLine;
  }

 private:
  std::istream& FStream;
  bool FEnded = false;
  std::string FLine;
};

// Readers peek at the line ahead to tell where the property block ends.
bool StartsPropertyLine(int C) {
  return C == 'M' || C == 'A' || C == 'V' || C == 'G' || C == 'S';
}

// The atoms of a table being read, as the property lines change them; Base holds each atom's
// mass number without its atom-block mass difference.
struct TableAtoms {
  TFixedArray<CTElem, 1, kMaxAtoms>& Entries;
  int32_t N;
  const std::array<uint8_t, kMaxAtoms + 1>& Base;

  bool IsAtom(int32_t AtIx) const { return AtIx >= 1 && AtIx <= N; }
  void ResetCharges() {
    for (int32_t i = 1; i <= N; ++i) Entries[i].Charge = 0;
  }
  void ResetMasses() {
    for (int32_t i = 1; i <= N; ++i) Entries[i].AtWeight = Base[static_cast<size_t>(i)];
  }
  void Charge(int32_t AtIx, int32_t Value) {
    if (IsAtom(AtIx) && Value >= INT8_MIN && Value <= INT8_MAX)
      Entries[AtIx].Charge = static_cast<int8_t>(Value);
  }
  void Radical(int32_t, int32_t) {}  // the table has no place for a radical
  void Mass(int32_t AtIx, int32_t Value) {
    if (IsAtom(AtIx) && Value >= 1 && Value <= 255)
      Entries[AtIx].AtWeight = static_cast<uint8_t>(Value);
  }
};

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
// properties into Props and handing CAS items to the table. Atoms, when given, take the charge
// and isotope lines up to "M  END".
void ReadSDDataItems(TextFile& F, TCTab& Table, std::string_view CountsLine, TProps& Props,
                     TableAtoms* Atoms) {
  for (TPropRec& prop : Props) prop.ID.clear();
  std::string line, current(CountsLine);
  mdl::TPropertyResets resets;
  while (!F.Eof() && current != "$$$$") {
    F.ReadLine(line);
    if (Atoms != nullptr && line.starts_with("M  END")) Atoms = nullptr;
    if (Atoms != nullptr) mdl::ApplyAtomPropertyLine(line, resets, *Atoms);
    current = mdl::TrimBlanks(line);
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

void TCTab::StoreMDLAtom(int32_t AtIx, const mdl::TAtomLine& Line, TMDLAtoms& Atoms) {
  for (int d = 1; d <= 3; ++d) Atoms.Coords[AtIx][d] = Line.Coords[static_cast<size_t>(d - 1)];
  CTElem& atom = FAtomEntries[AtIx];
  atom.Charge = mdl::ChargeFromCode(Line.ChargeCode);
  const mdl::TSymbolElement element = mdl::ElementOfSymbol(Line.Symbol);
  atom.AtNum = element.AtNum;
  const uint8_t base =
      element.MassNumber != 0 ? element.MassNumber : static_cast<uint8_t>(IntAtWeight(atom.AtNum));
  Atoms.BaseMass[static_cast<size_t>(AtIx)] = base;
  atom.AtWeight = static_cast<uint8_t>((int64_t{base} + Line.MassDiff) & 0xFF);
}

template <typename LineSource>
void TCTab::ReadMDLPropertyBlock(LineSource& Lines, const TMDLAtoms& Atoms) {
  TableAtoms atoms{FAtomEntries, FNumValidAtoms, Atoms.BaseMass};
  mdl::TPropertyResets resets;
  while (!Lines.Ended() && StartsPropertyLine(Lines.Peek())) {
    const std::string_view line = Lines.Next();
    if (line.starts_with("M  END")) return;
    mdl::ApplyAtomPropertyLine(line, resets, atoms);
    // An alias or group line has its text on the next line, which may start with anything.
    if ((line.starts_with("A  ") || line.starts_with("G  ")) && !Lines.Ended()) Lines.Next();
  }
}

// Bonds get their second side, and the coordinates are shifted to start at 0 and scaled so
// that the wider of x (to 800) and y (to 600) fills the display, no value above 32767.
void TCTab::CompleteMDLRead(const TMDLCoords& Coords) {
  MakeSymmetricConnections();
  mdl::DropOneSidedBonds(*this);
  const auto coordinate = [&](int32_t i, int d) { return Coords[i + 1][d + 1]; };
  const mdl::TDisplayScaling scaling = mdl::TDisplayScaling::Of(FNumValidAtoms, coordinate);
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    for (int d = 1; d <= 3; ++d) FAtomEntries[i].Coords[d] = scaling.Apply(Coords[i][d], d - 1);
}

// --- Fixed-column CTab blocks and molfiles ---

template <typename LineSource>
bool TCTab::ReadMDLCTab(LineSource& Lines) {
  const std::string_view counts = Lines.Next();
  const int32_t declaredAtoms = mdl::FieldInt(counts, 1, 3);
  const int32_t declaredBonds = mdl::FieldInt(counts, 4, 3);
  if (declaredAtoms < 1 || declaredAtoms > kMaxAtoms) return false;
  Clear();
  FNumValidAtoms = declaredAtoms;

  TMDLAtoms block{};
  int32_t atoms = 0;
  while (atoms < declaredAtoms && !Lines.Ended()) {
    StoreMDLAtom(++atoms, mdl::TAtomLine::FromColumns(Lines.Next()), block);
  }
  bool typesOk = true;
  int32_t bonds = 0;
  while (bonds < declaredBonds && !Lines.Ended()) {
    const std::string_view line = Lines.Next();
    ++bonds;
    typesOk &= mdl::EnterBond(*this, mdl::FieldInt(line, 1, 3), mdl::FieldInt(line, 4, 3),
                              mdl::FieldInt(line, 7, 3));
  }
  // A block cut short keeps what was read, with bonds on one side and no coordinates.
  if (bonds < declaredBonds) return false;
  CompleteMDLRead(block.Coords);
  ReadMDLPropertyBlock(Lines, block);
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

// The atom and bond blocks of an SD record, line by line; the counts are valid. Lines laid out
// in the format's columns are read by them; others as blank-separated fields.
bool TCTab::ReadSDBlocks(TextFile& F, std::string_view CountsLine, TMDLAtoms& Block) {
  const int32_t declaredAtoms = mdl::FieldInt(CountsLine, 1, 3);
  const int32_t declaredBonds = mdl::FieldInt(CountsLine, 4, 3);
  FNumValidAtoms = declaredAtoms;
  std::string line;
  const auto nextLine = [&] {
    const int64_t number = F.LineNumber();
    F.ReadLine(line);
    return number;
  };
  int32_t atoms = 0;
  do {
    const int64_t number = nextLine();
    StoreMDLAtom(++atoms, mdl::TAtomLine::FromColumnsOrFields(line, number), Block);
  } while (atoms < declaredAtoms && !F.Eof());

  bool typesOk = true;
  int32_t bonds = 0;
  while (bonds < declaredBonds && !F.Eof()) {
    const int64_t number = nextLine();
    const mdl::TBondLine bond = mdl::TBondLine::FromColumnsOrFields(line, number);
    ++bonds;
    typesOk &= mdl::EnterBond(*this, bond.At1, bond.At2, bond.Type);
  }
  if (bonds < declaredBonds) return false;
  CompleteMDLRead(Block.Coords);
  return typesOk && atoms == declaredAtoms;
}

bool TCTab::ReadFromMDLSDFile(TextFile& F, TProps& Props) {
  std::string name;
  F.ReadLine(name);
  F.SkipLine();
  F.SkipLine();
  const std::string counts = F.ReadLine();
  const int32_t declaredAtoms = mdl::FieldInt(counts, 1, 3);
  bool result = false;
  TMDLAtoms block{};
  const bool accepted = declaredAtoms >= 1 && declaredAtoms <= kMaxAtoms;
  if (accepted) {
    Clear();
    FStrucName = Latin1ToUtf8(name);
    result = ReadSDBlocks(F, counts, block);
  }
  TableAtoms atoms{FAtomEntries, FNumValidAtoms, block.BaseMass};
  ReadSDDataItems(F, *this, counts, Props, accepted ? &atoms : nullptr);
  Changed();
  return result;
}

}  // namespace bex
