// Writing the molfile part of a record from its TMolBlock: header lines, then the V2000 counts
// line, atom and bond blocks and property block (or the V3000 CTAB), and SD data items.
#include <cstdio>

#include "ctab/mdl_fields.h"
#include "records/mdl_block.h"
#include "records/mdl_v3000.h"

namespace bex::records {

namespace {

constexpr size_t kMaxV2000Count = 999;

// The coordinate as the file wrote it when that fits the ten columns, else formatted anew.
std::string V2000Coordinate(const TFileAtom& Atom, int D) {
  const std::string& text = Atom.CoordText[static_cast<size_t>(D)];
  if (!text.empty() && text.size() < 10) return std::string(10 - text.size(), ' ') + text;
  return mdl::CoordField(Atom.Coords[static_cast<size_t>(D)]);
}

// V2000 has three columns for the symbol; longer ones (atom lists) cannot be written there.
std::string V2000Symbol(const TFileAtom& Atom, std::vector<std::string>& Warnings) {
  if (!Atom.Symbol.empty() && Atom.Symbol.size() <= 3) return Atom.Symbol;
  Warnings.push_back("atom symbol '" + Atom.Symbol + "' does not fit V2000; written as '*'");
  return "*";
}

// The charge code of the atom block: the charge lines that follow carry every charge, and a
// doublet radical without charge keeps its own code.
int32_t ChargeCodeOf(const TFileAtom& Atom) {
  if (Atom.Charge == 0 && Atom.Radical == 2) return 4;
  return mdl::ChargeCode(Atom.Charge);
}

std::string V2000AtomLine(const TFileAtom& Atom, std::vector<std::string>& Warnings) {
  char fields[96];
  const int32_t massDiff = Atom.MassDiff >= -9 && Atom.MassDiff <= 99 ? Atom.MassDiff : 0;
  std::snprintf(fields, sizeof fields, " %-3s%2d%3d%3d%3d%3d%3d  0  0  0%3d%3d%3d\n",
                V2000Symbol(Atom, Warnings).c_str(), massDiff, ChargeCodeOf(Atom), Atom.Parity,
                Atom.HCount, Atom.StereoBox, Atom.Valence, Atom.MapNumber, Atom.InvRet,
                Atom.ExactChange);
  return V2000Coordinate(Atom, 0) + V2000Coordinate(Atom, 1) + V2000Coordinate(Atom, 2) + fields;
}

void AppendAtomProperties(const TMolBlock& Block, std::string& Text) {
  std::vector<std::pair<int32_t, int32_t>> charges, radicals, masses;
  for (size_t i = 0; i < Block.Atoms.size(); ++i) {
    const TFileAtom& atom = Block.Atoms[i];
    const int32_t number = static_cast<int32_t>(i + 1);
    if (atom.Charge != 0) charges.emplace_back(number, atom.Charge);
    if (atom.Radical != 0) radicals.emplace_back(number, atom.Radical);
    if (atom.MassNumber != 0) masses.emplace_back(number, atom.MassNumber);
  }
  // A radical line alone resets every charge, so charges are written whenever radicals are.
  mdl::AppendPropertyLines(Text, "CHG", charges);
  mdl::AppendPropertyLines(Text, "RAD", radicals);
  mdl::AppendPropertyLines(Text, "ISO", masses);
}

std::string WriteV2000(const TMolBlock& Block, std::vector<std::string>& Warnings) {
  if (Block.Atoms.size() > kMaxV2000Count || Block.Bonds.size() > kMaxV2000Count)
    throw TRecordError(0, "more than 999 atoms or bonds do not fit V2000; write V3000");
  std::string text;
  char line[96];
  std::snprintf(line, sizeof line, "%3zu%3zu  0  0%3d  0  0  0  0  0999 V2000\n",
                Block.Atoms.size(), Block.Bonds.size(), Block.Chiral ? 1 : 0);
  text += line;
  for (const TFileAtom& atom : Block.Atoms) text += V2000AtomLine(atom, Warnings);
  for (const TFileBond& bond : Block.Bonds) {
    std::snprintf(line, sizeof line, "%3d%3d%3d%3d  0%3d%3d\n", bond.At1, bond.At2, bond.Type,
                  bond.Stereo, bond.Topology, bond.ReactingCenter);
    text += line;
  }
  AppendAtomProperties(Block, text);
  for (const std::string& property : Block.PropertyLines) text += property + '\n';
  if (!Block.V3000Blocks.empty())
    Warnings.push_back(std::to_string(Block.V3000Blocks.size()) +
                       " V3000 block(s) (S-groups, collections ...) cannot be written as V2000 "
                       "and were left out");
  return text + "M  END\n";
}

}  // namespace

std::string WriteMolBlock(const TMolBlock& Block, TMDLVersion Version, bool WithoutHeader,
                          std::vector<std::string>& Warnings) {
  std::string text;
  if (!WithoutHeader)
    for (const std::string& line : Block.Header) text += line + '\n';
  return text + (Version == TMDLVersion::V3000 ? WriteV3000(Block, Warnings)
                                               : WriteV2000(Block, Warnings));
}

std::string WriteDataItems(const std::vector<TDataItem>& Items) {
  std::string text;
  for (const TDataItem& item : Items) text += item.Header + '\n' + item.Value + '\n';
  return text;
}

}  // namespace bex::records
