// Reading the molfile part of a record: header lines, the V2000 counts line, atom and bond
// blocks in their fixed columns and the property block, keeping every field; a V3000 counts line
// hands the block on to the V3000 reader.
#include <algorithm>
#include <optional>

#include "ctab/mdl_fields.h"
#include "platform/NumberParse.h"
#include "records/mdl_block.h"
#include "records/mdl_v3000.h"

namespace bex::records {

void TRecordLines::Split(std::string_view Text, int64_t First) {
  Lines.clear();
  FirstLine = First;
  size_t start = 0;
  while (start < Text.size()) {
    const size_t end = std::min(Text.find('\n', start), Text.size());
    Lines.push_back(Text.substr(start, end - start));
    start = end + 1;
  }
}

namespace {

using mdl::Field;
using mdl::FieldInt;
using mdl::TrimBlanks;

// The atoms of a block as the property lines change them.
struct BlockAtoms {
  std::vector<TFileAtom>& Atoms;

  TFileAtom* At(int32_t Index) {
    return Index >= 1 && Index <= static_cast<int32_t>(Atoms.size())
               ? &Atoms[static_cast<size_t>(Index - 1)]
               : nullptr;
  }
  void ResetCharges() {
    for (TFileAtom& atom : Atoms) atom.Charge = atom.Radical = 0;
  }
  void ResetMasses() {
    for (TFileAtom& atom : Atoms) atom.MassDiff = 0;
  }
  void Charge(int32_t Index, int32_t Value) {
    if (TFileAtom* atom = At(Index)) atom->Charge = Value;
  }
  void Radical(int32_t Index, int32_t Value) {
    if (TFileAtom* atom = At(Index)) atom->Radical = static_cast<uint8_t>(std::clamp(Value, 0, 3));
  }
  void Mass(int32_t Index, int32_t Value) {
    if (TFileAtom* atom = At(Index)) atom->MassNumber = Value;
  }
};

// The fields of one fixed-column line: a blank field is 0, anything else must be a number.
class FixedColumns {
 public:
  FixedColumns(std::string_view Line, int64_t LineNumber) : FLine(Line), FNumber(LineNumber) {}

  int32_t Int(size_t First, size_t Width, const char* What) const {
    const std::string_view field = Field(FLine, First, Width);
    if (const std::optional<int32_t> value = mdl::StrictFieldInt(field)) return *value;
    Fail(What, TrimBlanks(field));
  }
  // True when nothing from column First on but blanks and zeros: all those fields are 0, as
  // they are on most lines.
  bool ZeroFrom(size_t First) const {
    const std::string_view rest = Field(FLine, First, std::string_view::npos);
    return std::all_of(rest.begin(), rest.end(), [](char c) { return c == ' ' || c == '0'; });
  }
  double Real(size_t First, size_t Width, const char* What) const {
    const std::string_view text = TrimBlanks(Field(FLine, First, Width));
    if (const std::optional<double> value = ParsePlainDecimal(text)) return *value;
    if (text.empty()) return 0.0;
    if (const std::optional<double> value = ParseReal(text)) return *value;
    Fail(What, text);
  }
  std::string_view Text(size_t First, size_t Width) const {
    return TrimBlanks(Field(FLine, First, Width));
  }

 private:
  [[noreturn]] void Fail(const char* What, std::string_view Text) const {
    throw TRecordError(FNumber, std::string("expected a number (") + What + "), found '" +
                                    std::string(Text) + "'");
  }

  std::string_view FLine;
  int64_t FNumber;
};

// Fields of the atom line from column 40 on; most lines hold only zeros there.
void ReadAtomFlags(const FixedColumns& Line, TFileAtom& Atom) {
  Atom.Parity = static_cast<uint8_t>(std::clamp(Line.Int(40, 3, "stereo parity"), 0, 3));
  Atom.HCount = Line.Int(43, 3, "hydrogen count");
  Atom.StereoBox = Line.Int(46, 3, "stereo care box");
  Atom.Valence = Line.Int(49, 3, "valence");
  Atom.MapNumber = Line.Int(61, 3, "atom map number");
  Atom.InvRet = Line.Int(64, 3, "inversion flag");
  Atom.ExactChange = Line.Int(67, 3, "exact change flag");
}

// Reads the atom line; returns its charge code.
int32_t ReadV2000Atom(const FixedColumns& Line, TFileAtom& Atom) {
  constexpr const char* kAxes[] = {"x coordinate", "y coordinate", "z coordinate"};
  for (size_t d = 0; d < 3; ++d) {
    Atom.CoordText[d] = Line.Text(1 + 10 * d, 10);
    Atom.Coords[d] = Line.Real(1 + 10 * d, 10, kAxes[d]);
  }
  Atom.Symbol = Line.Text(32, 3);
  Atom.MassDiff = Line.Int(35, 2, "mass difference");
  const int32_t chargeCode = Line.Int(37, 3, "charge code");
  Atom.Charge = mdl::ChargeFromCode(chargeCode);
  Atom.Radical = chargeCode == 4 ? 2 : 0;
  Atom.MassNumber = 0;
  Atom.Keywords.clear();
  if (Line.ZeroFrom(40))
    Atom.Parity = Atom.HCount = Atom.StereoBox = Atom.Valence = Atom.MapNumber = Atom.InvRet =
        Atom.ExactChange = 0;
  else
    ReadAtomFlags(Line, Atom);
  return chargeCode;
}

// The atom block's codes hold a mass difference of -3..4 and a charge code of 0..7; others are
// taken as they stand, which the user should hear of.
void CheckV2000Codes(const TFileAtom& Atom, int32_t ChargeCode, size_t Number,
                     std::vector<std::string>& Warnings) {
  const std::string where =
      "line " + std::to_string(Atom.Line) + ": atom " + std::to_string(Number) + ": ";
  if (Atom.MassDiff < -3 || Atom.MassDiff > 4)
    Warnings.push_back(where + "mass difference " + std::to_string(Atom.MassDiff) +
                       " is outside the format (-3..4); added to the mass number as it stands");
  if (ChargeCode < 0 || ChargeCode > 7)
    Warnings.push_back(where + "charge code " + std::to_string(ChargeCode) +
                       " is outside the format (0..7); taken as charge " +
                       std::to_string(Atom.Charge));
}

void ReadV2000Bond(const FixedColumns& Line, TFileBond& Bond) {
  Bond.At1 = Line.Int(1, 3, "first atom");
  Bond.At2 = Line.Int(4, 3, "second atom");
  Bond.Type = Line.Int(7, 3, "bond type");
  Bond.Keywords.clear();
  if (Line.ZeroFrom(10)) {
    Bond.Stereo = 0;
    Bond.Topology = Bond.ReactingCenter = 0;
    return;
  }
  Bond.Stereo = static_cast<uint8_t>(std::clamp(Line.Int(10, 3, "bond stereo"), 0, 7));
  Bond.Topology = Line.Int(16, 3, "bond topology");
  Bond.ReactingCenter = Line.Int(19, 3, "reacting centre");
}

// A count field: digits with blanks around them, or a field left blank (0).
bool IsCount(std::string_view Field) {
  const std::string_view digits = TrimBlanks(Field);
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool EndsBlock(std::string_view Line) {
  return Line.starts_with("> ") || Line.starts_with("$$$$");
}

// The property block up to "M  END": charges, radicals and mass numbers go to the atoms, every
// other line is kept as it stands (an alias or group line with the text line after it).
size_t ReadPropertyBlock(const TRecordLines& Text, size_t Index, TMolBlock& Block) {
  BlockAtoms atoms{Block.Atoms};
  mdl::TPropertyResets resets;
  const std::vector<std::string_view>& lines = Text.Lines;
  while (Index < lines.size() && !EndsBlock(lines[Index])) {
    const std::string_view line = lines[Index++];
    if (line.starts_with("M  END")) break;
    if (mdl::ApplyAtomPropertyLine(line, resets, atoms)) continue;
    Block.PropertyLines.emplace_back(line);
    if ((line.starts_with("A  ") || line.starts_with("G  ")) && Index < lines.size())
      Block.PropertyLines.emplace_back(lines[Index++]);
  }
  return Index;
}

size_t ReadV2000(const TRecordLines& Text, size_t Index, TMolBlock& Block,
                 std::vector<std::string>& Warnings) {
  const std::string_view counts = Text.Lines[Index];
  const int64_t countsLine = Text.LineOf(Index++);
  const int32_t atoms = FieldInt(counts, 1, 3);
  const int32_t bonds = FieldInt(counts, 4, 3);
  if (!IsCount(Field(counts, 1, 3)) || !IsCount(Field(counts, 4, 3)))
    throw TRecordError(countsLine, "expected a V2000 counts line, found '" +
                                       std::string(counts.substr(0, 40)) + "'");
  Block.Version = TMDLVersion::V2000;
  Block.Chiral = FieldInt(counts, 13, 3) == 1;
  if (Index + static_cast<size_t>(atoms) + static_cast<size_t>(bonds) > Text.Lines.size())
    throw TRecordError(countsLine, "the record ends inside its atom or bond block (" +
                                       std::to_string(atoms) + " atoms and " +
                                       std::to_string(bonds) + " bonds declared)");
  Block.Atoms.resize(static_cast<size_t>(atoms));
  for (size_t i = 0; i < Block.Atoms.size(); ++i, ++Index) {
    TFileAtom& atom = Block.Atoms[i];
    atom.Line = Text.LineOf(Index);
    const int32_t chargeCode = ReadV2000Atom({Text.Lines[Index], atom.Line}, atom);
    if (chargeCode != 0 || atom.MassDiff != 0) CheckV2000Codes(atom, chargeCode, i + 1, Warnings);
  }
  Block.Bonds.resize(static_cast<size_t>(bonds));
  for (TFileBond& bond : Block.Bonds) {
    bond.Line = Text.LineOf(Index);
    ReadV2000Bond({Text.Lines[Index], bond.Line}, bond);
    ++Index;
  }
  return ReadPropertyBlock(Text, Index, Block);
}

}  // namespace

bool IsStampedCountsLine(std::string_view Line) {
  return IsCount(Field(Line, 1, 3)) && (Line.find("V2000") != std::string_view::npos ||
                                        Line.find("V3000") != std::string_view::npos);
}

bool LooksLikeCountsLine(std::string_view Line) {
  if (IsStampedCountsLine(Line)) return true;
  return Line.size() >= 6 && !TrimBlanks(Field(Line, 1, 3)).empty() && IsCount(Field(Line, 1, 3)) &&
         IsCount(Field(Line, 4, 3));
}

namespace {

// Everything of Block but its atom and bond rows.
void ClearAllButRows(TMolBlock& Block) {
  Block.Version = TMDLVersion::V2000;
  Block.PropertyLines.clear();
  Block.V3000Blocks.clear();
  Block.Chiral = false;
  for (std::string& line : Block.Header) line.clear();
}

}  // namespace

void ClearBlock(TMolBlock& Block) {
  ClearAllButRows(Block);
  Block.Atoms.clear();
  Block.Bonds.clear();
}

// The V2000 reader overwrites every field of the rows it keeps, so the rows of the last record
// serve again: destroying and making them anew costs a twentieth of the reading.
size_t ReadMolBlock(const TRecordLines& Text, size_t Index, bool WithoutHeader, TMolBlock& Block,
                    std::vector<std::string>& Warnings) {
  ClearAllButRows(Block);
  for (size_t h = 0; h < 3 && !WithoutHeader; ++h, ++Index)
    if (Index < Text.Lines.size()) Block.Header[h] = Text.Lines[Index];
  if (Index >= Text.Lines.size())
    throw TRecordError(Text.LineOf(Index), "the record ends before its counts line");
  if (Text.Lines[Index].find("V3000") != std::string_view::npos) {
    Block.Atoms.clear();
    Block.Bonds.clear();
    return ReadV3000(Text, Index, Block);
  }
  return ReadV2000(Text, Index, Block, Warnings);
}

}  // namespace bex::records
