// Filling a record's table from its MDL block, by the rules of the table's own MDL readers
// (charge table, mass numbers modulo 256, bonds entered in file order and completed on both
// sides, coordinates scaled for display), optionally with explicit hydrogens folded away.
#include "chemdata/BEX_CData.h"
#include "ctab/file_text.h"
#include "ctab/mdl_fields.h"
#include "records/mdl_block.h"

namespace bex::records {

namespace {

// A hydrogen that the table can leave to its neighbour's implicit count: plain hydrogen,
// uncharged, no radical, bonded by one single bond to an atom other than hydrogen.
std::vector<bool> FoldableHydrogens(const TMolBlock& Block) {
  const size_t n = Block.Atoms.size();
  std::vector<int32_t> bonds(n + 1, 0), partner(n + 1, 0);
  std::vector<bool> single(n + 1, true);
  for (const TFileBond& bond : Block.Bonds) {
    if (bond.At1 < 1 || bond.At2 < 1 || static_cast<size_t>(bond.At1) > n ||
        static_cast<size_t>(bond.At2) > n)
      continue;
    for (const auto& [self, other] : {std::pair{bond.At1, bond.At2}, {bond.At2, bond.At1}}) {
      ++bonds[static_cast<size_t>(self)];
      partner[static_cast<size_t>(self)] = other;
      single[static_cast<size_t>(self)] = single[static_cast<size_t>(self)] && bond.Type == 1;
    }
  }
  std::vector<bool> foldable(n + 1, false);
  for (size_t i = 1; i <= n; ++i) {
    const TFileAtom& atom = Block.Atoms[i - 1];
    const bool plain = atom.Symbol == "H" && atom.MassDiff == 0 && atom.MassNumber == 0 &&
                       atom.Charge == 0 && atom.Radical == 0;
    foldable[i] = plain && bonds[i] == 1 && single[i] &&
                  Block.Atoms[static_cast<size_t>(partner[i] - 1)].Symbol != "H";
  }
  return foldable;
}

CTElem TableAtom(const TFileAtom& Atom) {
  CTElem entry;
  const mdl::TSymbolElement element = mdl::ElementOfSymbol(Atom.Symbol);
  entry.AtNum = element.AtNum;
  entry.Charge = static_cast<int8_t>(Atom.Charge);
  if (Atom.MassNumber >= 1 && Atom.MassNumber <= 255) {
    entry.AtWeight = static_cast<uint8_t>(Atom.MassNumber);
  } else {
    const int32_t base = element.MassNumber != 0 ? element.MassNumber : IntAtWeight(element.AtNum);
    entry.AtWeight = static_cast<uint8_t>((int64_t{base} + Atom.MassDiff) & 0xFF);
  }
  return entry;
}

std::string Refusal(const TMolRecord& Record, const std::string& Why) {
  return "line " + std::to_string(Record.FirstLine) + ": " + Why;
}

// The first bond whose type the table cannot hold, as the reason for refusing the record.
std::string BondTypeProblem(const TMolBlock& Block) {
  for (const TFileBond& bond : Block.Bonds) {
    if (bond.Type >= 1 && bond.Type <= 4) continue;
    if (bond.Type >= 5 && bond.Type <= 8)
      return "query bond type " + std::to_string(bond.Type) + " (atoms " +
             std::to_string(bond.At1) + "-" + std::to_string(bond.At2) +
             ") is not a bond the table holds";
    return "bond type " + std::to_string(bond.Type) + " is outside the format (1..8)";
  }
  return {};
}

// The type of the bond between table atoms A and B; 0 when they are not bonded.
int32_t TableBondType(const TCTab& Table, int32_t A, int32_t B) {
  for (int32_t k = 1; k <= Table.GetNBonds(A); ++k)
    if (Table.GetConnTo(A, k) == B) return Table.GetTypConn(A, k);
  return 0;
}

std::string BondName(const TFileBond& Bond) {
  return "line " + std::to_string(Bond.Line) + ": bond " + std::to_string(Bond.At1) + "-" +
         std::to_string(Bond.At2);
}

// What became of each bond line in the table, where that is not what the line says: a bond to
// an atom the record lacks or to the atom itself, one that found no room (a neighbour list holds
// ten), a pair of atoms listed again with another type (the table keeps one of the types, so
// the line whose type differs from the kept one lost). TableIndex maps file atoms to table
// atoms (0 for a folded hydrogen).
void ReportBondRepairs(TMolRecord& Record, const std::vector<int32_t>& TableIndex) {
  const TMolBlock& block = Record.Block;
  const auto atoms = static_cast<int32_t>(block.Atoms.size());
  for (const TFileBond& bond : block.Bonds) {
    if (bond.Type < 1 || bond.Type > 4) continue;  // refused as a whole elsewhere
    const int32_t missing = bond.At1 < 1 || bond.At1 > atoms ? bond.At1 : bond.At2;
    if (missing < 1 || missing > atoms) {
      Record.Warnings.push_back(BondName(bond) + " names atom " + std::to_string(missing) +
                                ", which the record lacks (" + std::to_string(atoms) +
                                " atoms); left out");
      continue;
    }
    if (bond.At1 == bond.At2) {
      Record.Warnings.push_back(BondName(bond) + " bonds an atom to itself; left out");
      continue;
    }
    const int32_t a = TableIndex[static_cast<size_t>(bond.At1)];
    const int32_t b = TableIndex[static_cast<size_t>(bond.At2)];
    if (a == 0 || b == 0) continue;
    const int32_t kept = TableBondType(Record.Table(), a, b);
    if (kept == 0)
      Record.Warnings.push_back(BondName(bond) + " left out: a neighbour list holds " +
                                std::to_string(kMaxConn) + " atoms");
    else if (kept != bond.Type)
      Record.Warnings.push_back(BondName(bond) + " of type " + std::to_string(bond.Type) +
                                " repeats a bond listed with another type; type " +
                                std::to_string(kept) + " kept");
  }
}

}  // namespace

void BuildTable(TMolRecord& Record, bool FoldHydrogens) {
  const TMolBlock& block = Record.Block;
  TCTab& table = Record.Table();
  // Without folding no atom is left out, and the list of folded ones stays empty.
  const std::vector<bool> fold = FoldHydrogens ? FoldableHydrogens(block) : std::vector<bool>();
  // Kept from record to record on each thread, so that a record needs no allocation for it.
  thread_local std::vector<int32_t> tableIndex;
  tableIndex.assign(block.Atoms.size() + 1, 0);
  for (size_t i = 1; i <= block.Atoms.size(); ++i)
    if (fold.empty() || !fold[i]) {
      Record.FileAtoms.push_back(static_cast<int32_t>(i));
      tableIndex[i] = static_cast<int32_t>(Record.FileAtoms.size());
    }
  const size_t atoms = Record.FileAtoms.size();
  if (atoms == 0 || atoms > static_cast<size_t>(kMaxAtoms)) {
    Record.Ok = false;
    Record.Error = Refusal(Record, atoms == 0 ? "the structure has no atoms"
                                              : "more than 63 atoms (" + std::to_string(atoms) +
                                                    (FoldHydrogens ? " without hydrogens)" : ")"));
    return;
  }

  const auto fileCoordinate = [&](int32_t i, int d) {
    return block.Atoms[static_cast<size_t>(Record.FileAtoms[static_cast<size_t>(i)] - 1)]
        .Coords[static_cast<size_t>(d)];
  };
  const mdl::TDisplayScaling scaling =
      mdl::TDisplayScaling::Of(static_cast<int32_t>(atoms), fileCoordinate);
  Record.Scaling = {scaling.Scale, scaling.Min};
  table.SetStrucName(Latin1ToUtf8(block.Header[0]));
  for (size_t i = 0; i < atoms; ++i) {
    CTElem entry = TableAtom(block.Atoms[static_cast<size_t>(Record.FileAtoms[i] - 1)]);
    for (int d = 0; d < 3; ++d)
      entry.Coords[d + 1] = scaling.Apply(fileCoordinate(static_cast<int32_t>(i), d), d);
    table.AddAtom(entry);
  }
  for (const TFileBond& bond : block.Bonds) {
    const auto inTable = [&](int32_t At) {
      return At >= 1 && static_cast<size_t>(At) <= block.Atoms.size()
                 ? tableIndex[static_cast<size_t>(At)]
                 : 0;
    };
    mdl::EnterBond(table, inTable(bond.At1), inTable(bond.At2), bond.Type);
  }
  table.MakeSymmetricConnections();
  mdl::DropOneSidedBonds(table);
  ReportBondRepairs(Record, tableIndex);

  const std::string bondProblem = BondTypeProblem(block);
  Record.Ok = bondProblem.empty();
  Record.Error = Record.Ok ? "" : Refusal(Record, bondProblem);
}

}  // namespace bex::records
