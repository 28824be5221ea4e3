// The block written for an edited record: the table's atoms, bonds, charges and mass numbers,
// with coordinates in the file's units and, for every atom and bond the file had and the table
// still has, what the file said of it (symbol, coordinates as written, stereo, other fields),
// unless a stereo code was set on the record for the bond. Hydrogens folded away on reading come
// back beside the atoms they belong to.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "chemdata/BEX_CData.h"
#include "ctab/file_text.h"
#include "ctab/mdl_fields.h"
#include "records/mdl_block.h"

namespace bex::records {

namespace {

// One atom to write: where it came from in the file (0 for none) and what to write of it.
struct OutAtom {
  int32_t FileIndex = 0;
  int32_t TableIndex = 0;
  TFileAtom Atom;
};

bool SymbolFits(const std::string& Symbol, uint8_t AtNum, uint8_t AtWeight) {
  const mdl::TSymbolElement element = mdl::ElementOfSymbol(Symbol);
  return element.AtNum == AtNum && (element.MassNumber == 0 || element.MassNumber == AtWeight);
}

// Element, charge and mass number from the table; the symbol as the file wrote it while it
// still names the same element (D stays D, R# stays R#).
void TakeChemistry(const TCTab& Table, int32_t AtIx, TFileAtom& Atom) {
  const uint8_t atNum = Table.GetAtNum(AtIx);
  const uint8_t weight = Table.GetAtWeight(AtIx);
  if (!SymbolFits(Atom.Symbol, atNum, weight) || (atNum == 0 && Atom.Symbol.empty()))
    Atom.Symbol = atNum == 0 ? "*" : CElemSymb(atNum);
  Atom.Charge = Table.GetCharge(AtIx);
  const mdl::TSymbolElement element = mdl::ElementOfSymbol(Atom.Symbol);
  const int32_t base = element.MassNumber != 0 ? element.MassNumber : IntAtWeight(atNum);
  Atom.MassDiff = atNum == 0 ? static_cast<int8_t>(weight) : 0;
  Atom.MassNumber = atNum != 0 && weight != base ? weight : 0;
}

void TakeCoordinates(const TMolRecord& Record, int32_t AtIx, TFileAtom& Atom) {
  const TCoordScaling& scaling = Record.Scaling;
  for (size_t d = 0; d < 3; ++d) {
    const double table = Record.Table().GetCoords(AtIx, static_cast<int32_t>(d + 1));
    Atom.Coords[d] = scaling.Scale > 0 ? table / scaling.Scale + scaling.Min[d] : table;
    Atom.CoordText[d].clear();
  }
}

std::vector<OutAtom> TableAtoms(const TMolRecord& Record) {
  const std::vector<int32_t> readAtoms = Record.ReadAtomsOfTable();
  std::vector<OutAtom> atoms;
  for (int32_t i = 1; i <= Record.Table().GetNAtoms(); ++i) {
    const int32_t read = readAtoms[static_cast<size_t>(i - 1)];
    OutAtom& out = atoms.emplace_back();
    out.TableIndex = i;
    if (read != 0 && static_cast<size_t>(read) <= Record.FileAtoms.size()) {
      out.FileIndex = Record.FileAtoms[static_cast<size_t>(read - 1)];
      out.Atom = Record.Block.Atoms[static_cast<size_t>(out.FileIndex - 1)];
    }
    TakeChemistry(Record.Table(), i, out.Atom);
    if (out.FileIndex == 0 || !Record.CoordinatesUnchanged(i, read))
      TakeCoordinates(Record, i, out.Atom);
  }
  return atoms;
}

// The folded hydrogens of atoms still present, each moved as far as its atom moved.
void RestoreHydrogens(const TMolRecord& Record, std::vector<OutAtom>& Atoms) {
  const TMolBlock& block = Record.Block;
  std::vector<const OutAtom*> byFileIndex(block.Atoms.size() + 1, nullptr);
  for (const OutAtom& atom : Atoms)
    if (atom.FileIndex != 0) byFileIndex[static_cast<size_t>(atom.FileIndex)] = &atom;
  std::vector<bool> inTable(block.Atoms.size() + 1, false);
  for (const int32_t file : Record.FileAtoms) inTable[static_cast<size_t>(file)] = true;
  std::vector<OutAtom> hydrogens;
  for (const TFileBond& bond : block.Bonds)
    for (const auto& [h, heavy] : {std::pair{bond.At1, bond.At2}, {bond.At2, bond.At1}}) {
      if (h < 1 || heavy < 1 || static_cast<size_t>(std::max(h, heavy)) > block.Atoms.size() ||
          inTable[static_cast<size_t>(h)] || byFileIndex[static_cast<size_t>(heavy)] == nullptr)
        continue;
      const TFileAtom& from = block.Atoms[static_cast<size_t>(heavy - 1)];
      const TFileAtom& to = byFileIndex[static_cast<size_t>(heavy)]->Atom;
      OutAtom& out = hydrogens.emplace_back();
      out.FileIndex = h;
      out.Atom = block.Atoms[static_cast<size_t>(h - 1)];
      if (to.Coords != from.Coords)
        for (size_t d = 0; d < 3; ++d) {
          out.Atom.Coords[d] += to.Coords[d] - from.Coords[d];
          out.Atom.CoordText[d].clear();
        }
    }
  Atoms.insert(Atoms.end(), hydrogens.begin(), hydrogens.end());
}

// The file's bond between two file atoms, or null.
const TFileBond* FileBond(const TMolBlock& Block, int32_t File1, int32_t File2) {
  if (File1 == 0 || File2 == 0) return nullptr;
  for (const TFileBond& bond : Block.Bonds)
    if ((bond.At1 == File1 && bond.At2 == File2) || (bond.At1 == File2 && bond.At2 == File1))
      return &bond;
  return nullptr;
}

// The code set for the table bond At1-At2, where one fits its type.
std::optional<std::pair<int32_t, uint8_t>> SetCode(const TBondStereoCodes& Set, int32_t At1,
                                                   int32_t At2, int32_t Type) {
  for (const auto& [narrow, wide] : {std::pair{At1, At2}, {At2, At1}}) {
    const auto found = Set.find({narrow, wide});
    if (found != Set.end() && StereoFitsBond(Type, found->second))
      return std::pair{narrow, found->second};
  }
  return std::nullopt;
}

// A bond of the table as written: oriented and with the stereo and other fields of the file's
// bond between the same atoms, while its type is unchanged; a code set for it replaces the
// file's stereo and puts its narrow end first.
TFileBond OutBond(const TBondStereoCodes& Set, const TMolBlock& Block,
                  const std::vector<int32_t>& Position, const std::vector<OutAtom>& Atoms,
                  int32_t At1, int32_t At2, int32_t Type) {
  const OutAtom& a1 = Atoms[static_cast<size_t>(Position[static_cast<size_t>(At1)])];
  const OutAtom& a2 = Atoms[static_cast<size_t>(Position[static_cast<size_t>(At2)])];
  TFileBond bond;
  const TFileBond* file = FileBond(Block, a1.FileIndex, a2.FileIndex);
  if (file != nullptr && file->Type == Type) {
    bond = *file;
    if (file->At1 == a2.FileIndex) std::swap(At1, At2);
  }
  if (const auto set = SetCode(Set, At1, At2, Type)) {
    bond.Stereo = set->second;
    if (bond.Stereo != 0 && set->first != At1) std::swap(At1, At2);
  }
  bond.At1 = Position[static_cast<size_t>(At1)] + 1;
  bond.At2 = Position[static_cast<size_t>(At2)] + 1;
  bond.Type = Type;
  return bond;
}

bool Lists(const TCTab& Table, int32_t AtIx, int32_t Neighbour) {
  for (int k = 1; k <= kMaxConn; ++k)
    if (Table.GetConnTo(AtIx, k) == Neighbour) return true;
  return false;
}

std::vector<TFileBond> OutBonds(const TMolRecord& Record, const std::vector<OutAtom>& Atoms,
                                const TBondStereoCodes& Set) {
  const TCTab& table = Record.Table();
  const int32_t n = table.GetNAtoms();
  std::vector<int32_t> position(static_cast<size_t>(n) + 1, 0);
  for (size_t p = 0; p < Atoms.size(); ++p)
    if (Atoms[p].TableIndex != 0)
      position[static_cast<size_t>(Atoms[p].TableIndex)] = static_cast<int32_t>(p);
  std::vector<TFileBond> bonds;
  for (int32_t i = 1; i <= n; ++i)
    for (int k = 1; k <= kMaxConn; ++k) {
      const int32_t a = table.GetConnTo(i, k);
      if (a < 1 || a > n || a == i || (a < i && Lists(table, a, i))) continue;
      bonds.push_back(OutBond(Set, Record.Block, position, Atoms, i, a, table.GetTypConn(i, k)));
    }
  // The bonds of restored hydrogens, as the file gave them.
  std::vector<int32_t> byFile(Record.Block.Atoms.size() + 1, 0);
  for (size_t p = 0; p < Atoms.size(); ++p)
    if (Atoms[p].FileIndex != 0)
      byFile[static_cast<size_t>(Atoms[p].FileIndex)] = static_cast<int32_t>(p + 1);
  for (const OutAtom& atom : Atoms) {
    if (atom.TableIndex != 0) continue;
    for (const TFileBond& file : Record.Block.Bonds)
      if (file.At1 == atom.FileIndex || file.At2 == atom.FileIndex) {
        TFileBond bond = file;
        bond.At1 = byFile[static_cast<size_t>(file.At1)];
        bond.At2 = byFile[static_cast<size_t>(file.At2)];
        bonds.push_back(bond);
      }
  }
  return bonds;
}

// Header line 2 of a molfile this layer makes: user initials (2), program (8), date and time
// (10, blank so that output is reproducible), dimension code (2), scaling and energy (24
// blank), registry number (6).
std::string ProgramLine(const std::vector<OutAtom>& Atoms) {
  const bool depth = std::any_of(Atoms.begin(), Atoms.end(),
                                 [](const OutAtom& atom) { return atom.Atom.Coords[2] != 0.0; });
  char line[96];
  std::snprintf(line, sizeof line, "%-2.2s%-8.8s%10s%2s%24s%6d", "", "chemdesk", "",
                depth ? "3D" : "2D", "", 0);
  return line;
}

// Atoms in the file's order where the file gave them, new ones after them.
void SortByFile(std::vector<OutAtom>& Atoms) {
  std::stable_sort(Atoms.begin(), Atoms.end(), [](const OutAtom& a, const OutAtom& b) {
    const int32_t kLast = std::numeric_limits<int32_t>::max();
    return (a.FileIndex == 0 ? kLast : a.FileIndex) < (b.FileIndex == 0 ? kLast : b.FileIndex);
  });
}

}  // namespace

std::vector<std::array<double, 3>> FileCoordinates(const TMolRecord& Record) {
  std::vector<std::array<double, 3>> coordinates;
  for (const OutAtom& atom : TableAtoms(Record)) coordinates.push_back(atom.Atom.Coords);
  return coordinates;
}

bool StereoFitsBond(int32_t Type, uint8_t Code) {
  switch (Type) {
    case btSingle:
      return Code == 0 || Code == 1 || Code == 4 || Code == 6;
    case btDouble:
      return Code == 0 || Code == 3;
    default:
      return Code == 0;
  }
}

TBondStereoCodes TableBondStereo(const TMolRecord& Record, const TBondStereoCodes& Set) {
  // Without restored hydrogens, position p in the list is table atom p + 1.
  const std::vector<OutAtom> atoms = TableAtoms(Record);
  TBondStereoCodes codes;
  for (const TFileBond& bond : OutBonds(Record, atoms, Set))
    if (bond.Stereo != 0) codes[{bond.At1, bond.At2}] = bond.Stereo;
  return codes;
}

TMolBlock BlockFromTable(const TMolRecord& Record, std::vector<std::string>& Warnings) {
  std::vector<OutAtom> atoms = TableAtoms(Record);
  RestoreHydrogens(Record, atoms);
  SortByFile(atoms);
  TMolBlock block;
  block.Version = Record.Block.Version;
  block.Chiral = Record.Block.Chiral;
  block.Header = Record.Block.Header;
  if (Record.Block.Atoms.empty()) block.Header[1] = ProgramLine(atoms);
  block.Header[0] = ToFileLine(Record.Table().GetStrucName());
  block.Bonds = OutBonds(Record, atoms, Record.StereoSet());
  bool numberedAsRead = atoms.size() == Record.Block.Atoms.size();
  for (size_t p = 0; p < atoms.size(); ++p) {
    numberedAsRead = numberedAsRead && atoms[p].FileIndex == static_cast<int32_t>(p + 1);
    block.Atoms.push_back(std::move(atoms[p].Atom));
  }
  // Lines that name atoms by number hold only while the numbers do.
  if (numberedAsRead) {
    block.PropertyLines = Record.Block.PropertyLines;
    block.V3000Blocks = Record.Block.V3000Blocks;
  } else if (!Record.Block.PropertyLines.empty() || !Record.Block.V3000Blocks.empty()) {
    Warnings.push_back(
        "property lines and V3000 blocks that name atoms were left out: the atoms "
        "were renumbered by the edit");
  }
  return block;
}

}  // namespace bex::records
