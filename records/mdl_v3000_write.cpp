// Writing the V3000 CTAB of a TMolBlock: the counts, one atom and one bond line each with their
// keywords (lines longer than 80 characters continued with '-'), and the blocks kept as read.
#include <algorithm>
#include <cstdio>

#include "chemdata/BEX_CData.h"
#include "ctab/mdl_fields.h"
#include "records/mdl_v3000.h"

namespace bex::records {

namespace {

constexpr size_t kLineWidth = 80;

// "M  V30 " + Text, cut into lines of at most 80 characters, each but the last ending in '-'.
std::string V30Line(const std::string& Text) {
  constexpr std::string_view kPrefix = "M  V30 ";
  const size_t room = kLineWidth - kPrefix.size() - 1;
  std::string lines;
  size_t at = 0;
  do {
    const size_t take = Text.size() - at <= room + 1 ? Text.size() - at : room;
    lines.append(kPrefix).append(Text, at, take);
    at += take;
    lines += at < Text.size() ? "-\n" : "\n";
  } while (at < Text.size());
  return lines;
}

std::string Coordinate(const TFileAtom& Atom, size_t D) {
  if (!Atom.CoordText[D].empty()) return Atom.CoordText[D];
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", Atom.Coords[D] + 0.0);
  return text;
}

void AddKeyword(std::string& Line, const char* Key, int32_t Value) {
  if (Value != 0) Line += std::string(" ") + Key + "=" + std::to_string(Value);
}

// The mass number the atom stands for: given outright, or its element's plus the V2000 mass
// difference.
int32_t MassNumberOf(const TFileAtom& Atom) {
  if (Atom.MassNumber != 0 || Atom.MassDiff == 0) return Atom.MassNumber;
  const mdl::TSymbolElement element = mdl::ElementOfSymbol(Atom.Symbol);
  const int32_t base = element.MassNumber != 0 ? element.MassNumber : IntAtWeight(element.AtNum);
  return base == 0 ? 0 : base + Atom.MassDiff;
}

std::string AtomLine(const TFileAtom& Atom, size_t Number) {
  std::string line = std::to_string(Number) + ' ' + (Atom.Symbol.empty() ? "*" : Atom.Symbol);
  for (size_t d = 0; d < 3; ++d) line += ' ' + Coordinate(Atom, d);
  line += ' ' + std::to_string(Atom.MapNumber);
  AddKeyword(line, "CHG", Atom.Charge);
  AddKeyword(line, "RAD", Atom.Radical);
  AddKeyword(line, "CFG", Atom.Parity);
  AddKeyword(line, "MASS", MassNumberOf(Atom));
  AddKeyword(line, "VAL", Atom.Valence == 15 ? -1 : Atom.Valence);
  AddKeyword(line, "HCOUNT", Atom.HCount == 1 ? -1 : std::max(Atom.HCount - 1, 0));
  AddKeyword(line, "STBOX", Atom.StereoBox);
  AddKeyword(line, "INVRET", Atom.InvRet);
  AddKeyword(line, "EXACHG", Atom.ExactChange);
  if (!Atom.Keywords.empty()) line += ' ' + Atom.Keywords;
  return V30Line(line);
}

// The V2000 stereo code of a bond as the V3000 configuration of the same meaning.
int32_t ConfigurationOf(const TFileBond& Bond) {
  if (Bond.Type == 2) return Bond.Stereo == 3 ? 2 : 0;
  switch (Bond.Stereo) {
    case 1:
      return 1;
    case 4:
      return 2;
    case 6:
      return 3;
    default:
      return 0;
  }
}

std::string BondLine(const TFileBond& Bond, size_t Number) {
  std::string line = std::to_string(Number) + ' ' + std::to_string(Bond.Type) + ' ' +
                     std::to_string(Bond.At1) + ' ' + std::to_string(Bond.At2);
  AddKeyword(line, "CFG", ConfigurationOf(Bond));
  AddKeyword(line, "TOPO", Bond.Topology);
  AddKeyword(line, "RXCTR", Bond.ReactingCenter);
  if (!Bond.Keywords.empty()) line += ' ' + Bond.Keywords;
  return V30Line(line);
}

}  // namespace

std::string WriteV3000(const TMolBlock& Block, std::vector<std::string>& Warnings) {
  std::string text = "  0  0  0     0  0            999 V3000\n";
  text += V30Line("BEGIN CTAB");
  text += V30Line("COUNTS " + std::to_string(Block.Atoms.size()) + ' ' +
                  std::to_string(Block.Bonds.size()) + " 0 0 " + (Block.Chiral ? "1" : "0"));
  text += V30Line("BEGIN ATOM");
  for (size_t i = 0; i < Block.Atoms.size(); ++i) text += AtomLine(Block.Atoms[i], i + 1);
  text += V30Line("END ATOM");
  if (!Block.Bonds.empty()) {
    text += V30Line("BEGIN BOND");
    for (size_t b = 0; b < Block.Bonds.size(); ++b) text += BondLine(Block.Bonds[b], b + 1);
    text += V30Line("END BOND");
  }
  for (const std::string& kept : Block.V3000Blocks) text += kept;
  if (!Block.PropertyLines.empty())
    Warnings.push_back(std::to_string(Block.PropertyLines.size()) +
                       " V2000 property line(s) (S-groups, aliases ...) cannot be written as "
                       "V3000 and were left out");
  return text + V30Line("END CTAB") + "M  END\n";
}

}  // namespace bex::records
