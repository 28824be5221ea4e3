// The configuration of a record and the identity of two records: a SMILES record carries its
// stereo; an MDL record has it from its wedges, its 3D coordinates or, without coordinates, its
// atom parities.
#include <algorithm>

#include "records/Smiles.h"

namespace bex {

namespace {

// Table atom of each file atom (1-based; 0 for file atoms the table does not hold).
std::vector<int32_t> TableAtomsOfFile(const TMolRecord& Record) {
  std::vector<int32_t> tableAtom(Record.Block.Atoms.size() + 1, 0);
  for (size_t i = 0; i < Record.FileAtoms.size(); ++i) {
    const int32_t file = Record.FileAtoms[i];
    if (file >= 1 && static_cast<size_t>(file) < tableAtom.size())
      tableAtom[static_cast<size_t>(file)] = static_cast<int32_t>(i + 1);
  }
  return tableAtom;
}

TAtomCoords FileCoordinates(const TMolRecord& Record) {
  const int32_t n = Record.Table().GetNAtoms();
  TAtomCoords coords(static_cast<size_t>(n) + 1);
  for (int32_t at = 1; at <= n; ++at) {
    const int32_t file = Record.FileAtoms[static_cast<size_t>(at - 1)];
    if (file >= 1 && static_cast<size_t>(file) <= Record.Block.Atoms.size())
      coords[static_cast<size_t>(at)] = Record.Block.Atoms[static_cast<size_t>(file - 1)].Coords;
  }
  return coords;
}

std::vector<TWedge> FileWedges(const TMolRecord& Record, const std::vector<int32_t>& TableAtom) {
  std::vector<TWedge> wedges;
  for (const TFileBond& bond : Record.Block.Bonds) {
    if (bond.Type != 1 || (bond.Stereo != 1 && bond.Stereo != 6)) continue;
    const auto at = [&TableAtom](int32_t file) {
      return file >= 1 && static_cast<size_t>(file) < TableAtom.size()
                 ? TableAtom[static_cast<size_t>(file)]
                 : 0;
    };
    if (at(bond.At1) && at(bond.At2))
      wedges.push_back({static_cast<uint8_t>(at(bond.At1)), static_cast<uint8_t>(at(bond.At2)),
                        bond.Stereo == 1});
  }
  return wedges;
}

// True when the bond A-B of the given type and stereo code marks the double bond as of either
// configuration: the double bond itself crossed, or a wavy bond at one of its ends.
bool MarksEither(const TDoubleBondStereo& Bond, int32_t A, int32_t B, int32_t Type, uint8_t Code) {
  const bool crossed = Type == btDouble && Code == 3 &&
                       ((A == Bond.At1 && B == Bond.At2) || (A == Bond.At2 && B == Bond.At1));
  const bool wavy = Type == btSingle && Code == 4 &&
                    (A == Bond.At1 || A == Bond.At2 || B == Bond.At1 || B == Bond.At2);
  return crossed || wavy;
}

// Double bonds the file marks as of either configuration.
bool EitherConfiguration(const TMolRecord& Record, const std::vector<int32_t>& TableAtom,
                         const TDoubleBondStereo& Bond) {
  for (const TFileBond& bond : Record.Block.Bonds) {
    const auto at = [&TableAtom](int32_t file) {
      return file >= 1 && static_cast<size_t>(file) < TableAtom.size()
                 ? TableAtom[static_cast<size_t>(file)]
                 : 0;
    };
    if (MarksEither(Bond, at(bond.At1), at(bond.At2), bond.Type, bond.Stereo)) return true;
  }
  return false;
}

bool AnyCoordinate(const TAtomCoords& Coords) {
  return std::any_of(Coords.begin(), Coords.end(), [](const std::array<double, 3>& c) {
    return c[0] != 0.0 || c[1] != 0.0 || c[2] != 0.0;
  });
}

TStereo MDLStereo(const TMolRecord& Record) {
  const std::vector<int32_t> tableAtom = TableAtomsOfFile(Record);
  const TAtomCoords coords = FileCoordinates(Record);
  TStereo stereo;
  if (AnyCoordinate(coords)) {
    stereo = StereoFromCoordinates(Record.Table(), coords, FileWedges(Record, tableAtom));
    std::erase_if(stereo.DoubleBonds, [&](const TDoubleBondStereo& bond) {
      return EitherConfiguration(Record, tableAtom, bond);
    });
    return stereo;
  }
  std::array<uint8_t, kMaxAtoms + 1> parity{};
  for (int32_t at = 1; at <= Record.Table().GetNAtoms(); ++at) {
    const int32_t file = Record.FileAtoms[static_cast<size_t>(at - 1)];
    parity[static_cast<size_t>(at)] = Record.Block.Atoms[static_cast<size_t>(file - 1)].Parity;
  }
  stereo.Centres = CentresFromParity(Record.Table(), parity);
  return stereo;
}

// A record without file atoms for its table (built in code or edited): its own coordinates,
// with the wedges and either bonds it would write.
TStereo TableStereo(const TMolRecord& Record) {
  const TCTab& table = Record.Table();
  TAtomCoords coords(static_cast<size_t>(table.GetNAtoms()) + 1);
  for (int32_t at = 1; at <= table.GetNAtoms(); ++at)
    for (int32_t d = 0; d < 3; ++d)
      coords[static_cast<size_t>(at)][static_cast<size_t>(d)] = table.GetCoords(at, d + 1);
  if (!AnyCoordinate(coords)) return {};
  const TBondStereoCodes codes = Record.BondStereos();
  std::vector<TWedge> wedges;
  for (const auto& [bond, code] : codes)
    if ((code == 1 || code == 6) && table.CheckConnect(bond.first, bond.second) == btSingle)
      wedges.push_back(
          {static_cast<uint8_t>(bond.first), static_cast<uint8_t>(bond.second), code == 1});
  TStereo stereo = StereoFromCoordinates(table, coords, wedges);
  std::erase_if(stereo.DoubleBonds, [&](const TDoubleBondStereo& doubleBond) {
    return std::any_of(codes.begin(), codes.end(), [&](const auto& entry) {
      const auto& [bond, code] = entry;
      return MarksEither(doubleBond, bond.first, bond.second,
                         table.CheckConnect(bond.first, bond.second), code);
    });
  });
  return stereo;
}

bool FileAtomsMatch(const TMolRecord& Record) {
  const int32_t n = Record.Table().GetNAtoms();
  if (Record.Block.Atoms.empty() || Record.FileAtoms.size() != static_cast<size_t>(n) ||
      Record.Edited())
    return false;
  return std::all_of(Record.FileAtoms.begin(), Record.FileAtoms.end(), [&Record](int32_t file) {
    return file >= 1 && static_cast<size_t>(file) <= Record.Block.Atoms.size();
  });
}

}  // namespace

TStereo RecordStereo(const TMolRecord& Record) {
  if (Record.Format == TRecordFormat::Smiles || !Record.Stereo.Empty()) return Record.Stereo;
  if (FileAtomsMatch(Record)) return MDLStereo(Record);
  return TableStereo(Record);
}

bool SameMolecule(const TMolRecord& A, const TMolRecord& B) {
  return SameMolecule(A.Table(), RecordStereo(A), B.Table(), RecordStereo(B));
}

}  // namespace bex
