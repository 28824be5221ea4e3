// From parsed SMILES to a record: atoms and bonds into the table, aromatic bonds kekulized with
// the hydrogens the text fixed, hydrogens the table's valence model would not give entered as
// atoms, and the configuration kept in table indices.
#include <algorithm>
#include <bit>

#include "chemdata/BEX_CData.h"
#include "perception/valence.h"
#include "records/Smiles.h"
#include "records/mdl_block.h"
#include "records/smiles_grammar.h"

namespace bex {

namespace {

using smiles::TParsedAtom;
using smiles::TParsedBond;
using smiles::TParsedSmiles;
using smiles::TSyntaxError;

uint8_t TableBondType(const TParsedSmiles& Parsed, const TParsedBond& Bond) {
  switch (Bond.Symbol) {
    case '=':
      return btDouble;
    case '#':
      return btTriple;
    case '$':
      throw TSyntaxError(Bond.Position, "quadruple bonds cannot be held by the table");
    case ':':
      return btAromatic;
    case '-':
      return btSingle;
    default:
      break;
  }
  const bool aromatic = Parsed.Atoms[static_cast<size_t>(Bond.From)].Aromatic &&
                        Parsed.Atoms[static_cast<size_t>(Bond.To)].Aromatic;
  return aromatic ? btAromatic : btSingle;
}

void EnterAtoms(const TParsedSmiles& Parsed, TCTab& Table) {
  if (Parsed.Atoms.empty()) throw TSyntaxError(0, "no atoms");
  if (Parsed.Atoms.size() > static_cast<size_t>(kMaxAtoms))
    throw TSyntaxError(Parsed.Atoms[kMaxAtoms].Position,
                       "more than " + std::to_string(kMaxAtoms) + " atoms");
  for (const TParsedAtom& atom : Parsed.Atoms) {
    CTElem entry;
    entry.AtNum = static_cast<uint8_t>(atom.AtNum);
    entry.Charge = static_cast<int8_t>(atom.Charge);
    entry.AtWeight =
        static_cast<uint8_t>(atom.Isotope != 0 ? atom.Isotope : IntAtWeight(atom.AtNum));
    Table.AddAtom(entry);
  }
}

void EnterBonds(const TParsedSmiles& Parsed, TCTab& Table, TAromaticity& Aromatic) {
  for (const TParsedBond& bond : Parsed.Bonds) {
    const uint8_t type = TableBondType(Parsed, bond);
    if (Table.GetNBonds(bond.From + 1) >= kMaxConn || Table.GetNBonds(bond.To + 1) >= kMaxConn)
      throw TSyntaxError(bond.Position, "an atom with more than 10 neighbours");
    Table.MakeConnection(bond.From + 1, bond.To + 1, type);
    if (type == btAromatic) Aromatic.Bonds.Add(bond.From + 1, bond.To + 1);
  }
  for (size_t i = 0; i < Parsed.Atoms.size(); ++i)
    if (Parsed.Atoms[i].Aromatic) Aromatic.Atoms |= uint64_t{1} << (i + 1);
}

// The hydrogens of an organic-subset atom: up to the lowest usual valence that its bonds fit.
int32_t ImpliedHydrogens(const TCTab& Table, int32_t At) {
  int32_t used = 0;
  for (int32_t slot = 1; slot <= kMaxConn; ++slot) used += Table.GetTypConn(At, slot);
  const int32_t valence = perception::ValenceFor(Table.GetAtNum(At), 0, used);
  return std::max(0, valence - used);
}

// Lower-case atoms stand for atoms of aromatic rings. One outside every ring is a slip of the
// writer ("no" is not a nitroso group), and one with four neighbours has no p orbital left for
// the ring (an aromatic n bonded four times has no Kekulé form that means the same): both are
// refused, as other readers refuse them.
void RequireSoundAromaticAtoms(const TParsedSmiles& Parsed) {
  std::vector<uint64_t> neighbours(Parsed.Atoms.size(), 0);
  for (const TParsedBond& bond : Parsed.Bonds) {
    neighbours[static_cast<size_t>(bond.From)] |= uint64_t{1} << bond.To;
    neighbours[static_cast<size_t>(bond.To)] |= uint64_t{1} << bond.From;
  }
  // True when To can be reached from From without the bond between them.
  const auto bypassed = [&](int32_t From, int32_t To) {
    uint64_t reached = uint64_t{1} << From, frontier = reached;
    while (frontier != 0) {
      const int32_t at = std::countr_zero(frontier);
      frontier &= frontier - 1;
      uint64_t next = neighbours[static_cast<size_t>(at)] & ~reached;
      if (at == From) next &= ~(uint64_t{1} << To);
      reached |= next;
      frontier |= next;
    }
    return ((reached >> To) & 1u) != 0;
  };
  for (size_t i = 0; i < Parsed.Atoms.size(); ++i) {
    if (!Parsed.Atoms[i].Aromatic) continue;
    bool inRing = false;
    for (uint64_t rest = neighbours[i]; rest != 0 && !inRing; rest &= rest - 1)
      inRing = bypassed(static_cast<int32_t>(i), std::countr_zero(rest));
    if (!inRing) throw TSyntaxError(Parsed.Atoms[i].Position, "an aromatic atom outside a ring");
    if (std::popcount(neighbours[i]) + std::max(0, Parsed.Atoms[i].HCount) > 3)
      throw TSyntaxError(Parsed.Atoms[i].Position,
                         "an aromatic atom with more than three neighbours");
  }
}

void Kekulize(const TParsedSmiles& Parsed, TCTab& Table) {
  THydrogenCounts counts{};
  counts.fill(-1);
  for (size_t i = 0; i < Parsed.Atoms.size(); ++i)
    counts[i + 1] = static_cast<int8_t>(std::clamp(Parsed.Atoms[i].HCount, -1, 9));
  if (bex::Kekulize(Table, &counts)) return;
  const auto aromatic = std::find_if(Parsed.Atoms.begin(), Parsed.Atoms.end(),
                                     [](const TParsedAtom& atom) { return atom.Aromatic; });
  throw TSyntaxError(aromatic == Parsed.Atoms.end() ? 0 : aromatic->Position,
                     "the aromatic atoms have no Kekulé form (a missing [nH]?)");
}

// Enters Count hydrogen atoms bonded to At.
void AddHydrogens(TCTab& Table, int32_t At, int32_t Count, size_t Position) {
  for (int32_t k = 0; k < Count; ++k) {
    CTElem hydrogen;
    hydrogen.AtNum = 1;
    hydrogen.AtWeight = 1;
    if (!Table.AddAtom(hydrogen) || Table.GetNBonds(At) >= kMaxConn)
      throw TSyntaxError(Position, "more than " + std::to_string(kMaxAtoms) +
                                       " atoms with the hydrogens the table must hold");
    Table.MakeConnection(At, Table.GetNAtoms(), btSingle);
  }
}

// Where the table's own valence model gives an atom fewer hydrogens than the text (its count or
// implied ones and its [H] atoms), the counted ones become atoms; where it gives more
// (radicals, carbenes), the record warns.
void SettleHydrogens(const TParsedSmiles& Parsed, TMolRecord& Record) {
  TCTab& table = Record.Table();
  const int32_t heavy = static_cast<int32_t>(Parsed.Atoms.size());
  for (int32_t at = 1; at <= heavy; ++at) {
    const TParsedAtom& atom = Parsed.Atoms[static_cast<size_t>(at - 1)];
    const int32_t counted = atom.HCount >= 0 ? atom.HCount : ImpliedHydrogens(table, at);
    const int32_t wanted = counted + perception::StoredHydrogens(table, at);
    const int32_t held = table.NrHAtoms(at);
    if (wanted > held) AddHydrogens(table, at, counted, atom.Position);
    if (wanted < held)
      Record.Warnings.push_back("column " + std::to_string(atom.Position + 1) + ": " +
                                std::to_string(wanted) + " hydrogens written, the table gives " +
                                std::to_string(held));
  }
}

void AddCentres(const TParsedSmiles& Parsed, TStereo& Stereo) {
  for (size_t i = 0; i < Parsed.Atoms.size(); ++i) {
    const TParsedAtom& atom = Parsed.Atoms[i];
    std::vector<int32_t> order = atom.Neighbours;
    if (atom.Chirality == 0) continue;
    if (atom.HCount == 1 || order.size() == 3)
      order.insert(order.begin() + (atom.HasPreceding ? 1 : 0), -1);
    if (order.size() != 4) continue;
    TTetraCentre centre{static_cast<uint8_t>(i + 1), {}, atom.Chirality == 2};
    for (size_t k = 0; k < 4; ++k) centre.Around[k] = static_cast<uint8_t>(order[k] + 1);
    Stereo.Centres.push_back(centre);
  }
}

// The sense of a directional bond seen from the double-bond atom End: +1 or -1, 0 for none.
int32_t DirectionFrom(const TParsedBond& Bond, int32_t End) {
  if (Bond.Symbol != '/' && Bond.Symbol != '\\') return 0;
  const int32_t sense = Bond.Symbol == '/' ? 1 : -1;
  return Bond.From == End ? sense : -sense;
}

struct TEndMarks {
  int32_t Ref = -1;           // the neighbour of the first directional bond, -1 for none
  int32_t Sense = 0;          // its sense seen from the end
  bool Contradicted = false;  // another directional bond puts its neighbour on the same side
};

// The directional bonds at End other than the double bond to Partner.
TEndMarks MarksAt(const TParsedSmiles& Parsed, int32_t End, int32_t Partner) {
  TEndMarks marks;
  for (const TParsedBond& bond : Parsed.Bonds) {
    const int32_t other = bond.From == End ? bond.To : bond.To == End ? bond.From : -1;
    if (other < 0 || other == Partner) continue;
    const int32_t sense = DirectionFrom(bond, End);
    if (sense == 0) continue;
    if (marks.Ref < 0)
      marks = {other, sense, false};
    else
      marks.Contradicted |= sense == marks.Sense;
  }
  return marks;
}

// True for a bond written '=', or written ':' between atoms not written aromatic that became a
// double bond of the Kekulé form: marks round it are read as round any double bond, since the
// canonical writer will write it '=' with them.
bool IsDoubleBond(const TParsedSmiles& Parsed, const TParsedBond& Bond, const TCTab& Table) {
  if (Bond.Symbol == '=') return true;
  return Bond.Symbol == ':' && !Parsed.Atoms[static_cast<size_t>(Bond.From)].Aromatic &&
         !Parsed.Atoms[static_cast<size_t>(Bond.To)].Aromatic &&
         Table.CheckConnect(Bond.From + 1, Bond.To + 1) == btDouble;
}

// A double bond whose two ends both have directional bonds gets its configuration; one whose
// marks put two neighbours of an end on one side gets none, and the record says so.
void AddDoubleBonds(const TParsedSmiles& Parsed, TMolRecord& Record) {
  for (const TParsedBond& bond : Parsed.Bonds) {
    if (!IsDoubleBond(Parsed, bond, Record.Table())) continue;
    const TEndMarks first = MarksAt(Parsed, bond.From, bond.To);
    const TEndMarks second = MarksAt(Parsed, bond.To, bond.From);
    if (first.Ref < 0 || second.Ref < 0) continue;
    if (first.Contradicted || second.Contradicted) {
      Record.Warnings.push_back("column " + std::to_string(bond.Position + 1) +
                                ": the '/' and '\\' marks round this double bond contradict "
                                "each other; its configuration is left open");
      continue;
    }
    Record.Stereo.DoubleBonds.push_back(
        {static_cast<uint8_t>(bond.From + 1), static_cast<uint8_t>(bond.To + 1),
         static_cast<uint8_t>(first.Ref + 1), static_cast<uint8_t>(second.Ref + 1),
         first.Sense == second.Sense});
  }
}

void BuildRecord(std::string_view Text, TMolRecord& Record) {
  const TParsedSmiles parsed = smiles::ParseSmiles(Text);
  TCTab& table = Record.Table();
  EnterAtoms(parsed, table);
  EnterBonds(parsed, table, Record.Aromatic);
  RequireSoundAromaticAtoms(parsed);
  Kekulize(parsed, table);
  SettleHydrogens(parsed, Record);
  AddCentres(parsed, Record.Stereo);
  AddDoubleBonds(parsed, Record);
}

}  // namespace

bool ReadSmiles(std::string_view Text, TMolRecord& Record) {
  records::ResetRecord(Record);
  Record.Format = TRecordFormat::Smiles;
  Record.NoCoordinates = true;
  try {
    BuildRecord(Text, Record);
  } catch (const TSyntaxError& error) {
    Record.Table().Clear();
    Record.Stereo = {};
    Record.Aromatic = {};
    Record.Error = "column " + std::to_string(error.Position() + 1) + ": " + error.what();
    return false;
  }
  Record.Ok = Record.WellFormed = true;
  Record.MarkAsRead();
  return true;
}

}  // namespace bex
