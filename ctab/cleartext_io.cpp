// The clear-text table formats CONTAB (three coordinates, a counted neighbour list) and CTABG
// (two coordinates, eight neighbour places): keyword search, reading, and the CONTAB writer.
// Tables are taken as written: coordinates unscaled, neighbour lists not completed.
#include <algorithm>
#include <cfloat>
#include <charconv>

#include "ctab/BEX_cstruct.h"
#include "ctab/file_text.h"
#include "platform/TextFile.h"

namespace bex {

namespace {

// Reads up to and including the next "/keyword " whose first eight characters contain Key,
// or to the end of the input.
void SkipToKeyword(TextFile& F, std::string_view Key) {
  while (!F.Eof()) {
    while (!F.Eof() && F.ReadChar() != '/') {
    }
    std::string keyword;
    char c = ' ';
    while (!F.Eof()) {
      c = F.ReadChar();
      if (keyword.size() < 8) keyword.push_back(c);
      if (c == ' ') break;
    }
    if (keyword.find(Key) != std::string::npos) return;
  }
}

uint8_t LowByte(int32_t Value) {
  return static_cast<uint8_t>(Value);
}

// A neighbour number as stored: numbers outside the table leave the place empty rather than
// wrapping round to some other atom.
uint8_t NeighbourByte(int32_t Value) {
  return Value >= 1 && Value <= kMaxAtoms ? static_cast<uint8_t>(Value) : 0;
}

float ToFloat(double Value) {
  return static_cast<float>(std::clamp<double>(Value, -FLT_MAX, FLT_MAX));
}

void ReadElementFields(TextFile& F, CTElem& Atom) {
  Atom.AtNum = LowByte(F.ReadInt());
  Atom.AtWeight = LowByte(F.ReadInt());
  Atom.Attrib = LowByte(F.ReadInt());
  Atom.Charge = static_cast<int8_t>(F.ReadInt());
}

// Count neighbour numbers, then count types; those beyond ten places are read and dropped.
void ReadNeighbours(TextFile& F, CTElem& Atom, int32_t Count) {
  for (int32_t k = 1; k <= Count; ++k) {
    const int32_t neighbour = F.ReadInt();
    if (k <= kMaxConn) Atom.ConnTo[k] = NeighbourByte(neighbour);
  }
  for (int32_t k = 1; k <= Count; ++k) {
    const int32_t type = F.ReadInt();
    if (k <= kMaxConn) Atom.TypConn[k] = LowByte(type);
  }
}

void ReadContabAtom(TextFile& F, CTElem& Atom) {
  F.ReadInt();  // sequence number, implied by the order
  ReadElementFields(F, Atom);
  for (int d = 1; d <= 3; ++d) Atom.Coords[d] = ToFloat(F.ReadReal());
  ReadNeighbours(F, Atom, F.ReadInt());
}

void ReadCtabgAtom(TextFile& F, CTElem& Atom) {
  ReadElementFields(F, Atom);
  for (int d = 1; d <= 2; ++d) Atom.Coords[d] = ToFloat(F.ReadReal());
  ReadNeighbours(F, Atom, 8);
}

struct ClearTextFormat {
  int32_t LinesPerAtom;  // how many lines of the line count one atom record stands for
  void (*ReadAtom)(TextFile&, CTElem&);
};

constexpr ClearTextFormat kContab{2, ReadContabAtom};
constexpr ClearTextFormat kCtabg{1, ReadCtabgAtom};

// A name line without its first character; an empty line gives "" and only itself.
std::string NameLine(TextFile& F) {
  if (F.Eoln()) {
    F.SkipLine();
    return {};
  }
  F.ReadChar();
  return Latin1ToUtf8(F.ReadLine());
}

// Counts, name lines and atom records of one table. False when the input ends first (blanks
// and line ends alone count as its end, so a keyword at the end of a file is no table), the
// line count is not positive, the name lines are cut short or an atom finds no room.
bool ReadClearTextTable(TCTab& Table, TextFile& F, const ClearTextFormat& Format) {
  if (F.SeekEof()) return false;
  const int64_t lineCount = F.ReadInt();
  const int64_t atomCount = F.ReadInt();
  F.SkipLine();
  if (lineCount <= 0) return false;
  Table.Clear();
  bool result = true;
  std::string name;
  for (int64_t k = lineCount - Format.LinesPerAtom * atomCount; k > 0; --k) {
    if (F.Eof()) {
      result = false;
      break;
    }
    name += NameLine(F);
  }
  Table.SetStrucName(name);
  for (int64_t a = 0; a < atomCount; ++a) {
    CTElem atom;
    Format.ReadAtom(F, atom);
    result &= Table.AddAtom(atom);
  }
  return result;
}

}  // namespace

bool TCTab::ReadConnTabBody(TextFile& F) {
  const bool result = ReadClearTextTable(*this, F, kContab);
  Changed();
  return result;
}

bool TCTab::ReadFromClearTextFile(TextFile& F) {
  SkipToKeyword(F, "CONTAB");
  const bool result = ReadConnTabBody(F);
  Changed();
  return result;
}

bool TCTab::ReadFromClearTextFileCTABG(TextFile& F) {
  SkipToKeyword(F, "CTABG");
  const bool result = ReadClearTextTable(*this, F, kCtabg);
  Changed();
  return result;
}

// Keyword and counts on one line, one name line (its first character is a blank the reader
// skips), then two lines per atom: the atom's fields and its neighbour list.
namespace {
// The name line starts with a marker character that the readers skip.
std::string NameLine(const std::string& Name) {
  return ' ' + ToFileLine(Name) + '\n';
}
}  // namespace

void TCTab::WriteToClearTextFile(TextFile& F) const {
  std::string text = "/CONTAB " + NumberText(1 + 2 * FNumValidAtoms) + ' ' +
                     NumberText(FNumValidAtoms) + '\n' + NameLine(FStrucName);
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    const CTElem& atom = FAtomEntries[i];
    text += NumberText(i) + ' ' + NumberText(int32_t{atom.AtNum}) + ' ' +
            NumberText(int32_t{atom.AtWeight}) + ' ' + NumberText(int32_t{atom.Attrib}) + ' ' +
            NumberText(int32_t{atom.Charge});
    for (const float c : atom.Coords) text += ' ' + NumberText(c);
    std::string neighbours, types;
    int32_t count = 0;
    for (int k = 1; k <= kMaxConn; ++k) {
      if (atom.ConnTo[k] == 0) continue;
      ++count;
      neighbours += ' ' + NumberText(int32_t{atom.ConnTo[k]});
      types += ' ' + NumberText(int32_t{atom.TypConn[k]});
    }
    text += '\n' + NumberText(count) + neighbours + types + '\n';
  }
  F.Write(text);
}

// One line per atom with eight neighbour places; an atom's ninth and tenth neighbours have no
// place in the format.
void TCTab::WriteToClearTextFileCTABG(TextFile& F) const {
  std::string text = "/CTABG " + NumberText(1 + FNumValidAtoms) + ' ' + NumberText(FNumValidAtoms) +
                     '\n' + NameLine(FStrucName);
  constexpr int kPlaces = 8;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    const CTElem& atom = FAtomEntries[i];
    text += NumberText(int32_t{atom.AtNum}) + ' ' + NumberText(int32_t{atom.AtWeight}) + ' ' +
            NumberText(int32_t{atom.Attrib}) + ' ' + NumberText(int32_t{atom.Charge}) + ' ' +
            NumberText(atom.Coords[1]) + ' ' + NumberText(atom.Coords[2]);
    std::string neighbours, types;
    int place = 0;
    for (int k = 1; k <= kMaxConn && place < kPlaces; ++k) {
      if (atom.ConnTo[k] == 0) continue;
      ++place;
      neighbours += ' ' + NumberText(int32_t{atom.ConnTo[k]});
      types += ' ' + NumberText(int32_t{atom.TypConn[k]});
    }
    for (; place < kPlaces; ++place) {
      neighbours += " 0";
      types += " 0";
    }
    text += neighbours + types + '\n';
  }
  F.Write(text);
}

}  // namespace bex
