// Folding explicit hydrogens into their neighbours' counts, so that a structure drawn with and
// without them gives the same ranking and the same SMILES.
#include <algorithm>
#include <bit>

#include "perception/Perception.h"
#include "perception/graph.h"

namespace bex {

namespace {

// Hydrogen atoms that could go: plain, with one single bond to another element.
uint64_t PlainHydrogens(const TCTab& Table, const perception::TGraph& Graph) {
  uint64_t plain = 0;
  for (int32_t at = 1; at <= Graph.Size(); ++at) {
    const perception::TNeighbours& list = Graph[at];
    const bool isotope = Table.GetAtWeight(at) > 1;
    if (Table.GetAtNum(at) != 1 || isotope || Table.GetCharge(at) != 0 || list.Count != 1 ||
        list.Type[0] != btSingle || Table.GetAtNum(list.Atom[0]) == 1)
      continue;
    plain |= perception::Bit(at);
  }
  return plain;
}

// Copies the atoms of Table not in Drop into Folded with their bonds; Kept gets the old indices.
void CopyWithout(const TCTab& Table, const perception::TGraph& Graph, uint64_t Drop, TCTab& Folded,
                 std::vector<int32_t>& Kept) {
  Folded.Clear();
  Folded.SetStrucName(Table.GetStrucName());
  Kept.assign(1, 0);
  std::array<int32_t, kMaxAtoms + 1> newIndex{};
  for (int32_t at = 1; at <= Graph.Size(); ++at) {
    if (perception::InSet(Drop, at)) continue;
    CTElem entry = Table.GetAtomEntries(at);
    entry.ConnTo.Fill(0);
    entry.TypConn.Fill(0);
    Folded.AddAtom(entry);
    Kept.push_back(at);
    newIndex[static_cast<size_t>(at)] = Folded.GetNAtoms();
  }
  for (int32_t at = 1; at <= Graph.Size(); ++at) {
    const perception::TNeighbours& list = Graph[at];
    for (int32_t k = 0; k < list.Count; ++k) {
      const int32_t other = list.Atom[static_cast<size_t>(k)];
      if (other > at && newIndex[static_cast<size_t>(at)] && newIndex[static_cast<size_t>(other)])
        Folded.MakeConnection(newIndex[static_cast<size_t>(at)],
                              newIndex[static_cast<size_t>(other)],
                              list.Type[static_cast<size_t>(k)]);
    }
  }
}

uint8_t Renumbered(const std::vector<int32_t>& Kept, int32_t Old) {
  const auto found = std::find(Kept.begin() + 1, Kept.end(), Old);
  return found == Kept.end() ? 0 : static_cast<uint8_t>(found - Kept.begin());
}

// A double bond whose reference atom is a hydrogen folded away refers to the end's other
// neighbour instead, which lies on the other side.
TDoubleBondStereo WithKeptReferences(const perception::TGraph& Graph, uint64_t Drop,
                                     TDoubleBondStereo Bond) {
  const auto replace = [&](int32_t End, int32_t Partner, uint8_t& Ref) {
    if (!perception::InSet(Drop, Ref)) return;
    const perception::TNeighbours& list = Graph[End];
    for (int32_t k = 0; k < list.Count; ++k) {
      const int32_t other = list.Atom[static_cast<size_t>(k)];
      if (other != Partner && other != Ref && !perception::InSet(Drop, other)) {
        Ref = static_cast<uint8_t>(other);
        Bond.Cis = !Bond.Cis;
        return;
      }
    }
  };
  replace(Bond.At1, Bond.At2, Bond.Ref1);
  replace(Bond.At2, Bond.At1, Bond.Ref2);
  return Bond;
}

TStereo RenumberStereo(const TStereo& Stereo, const std::vector<int32_t>& Kept) {
  TStereo result;
  for (TTetraCentre centre : Stereo.Centres) {
    centre.Atom = Renumbered(Kept, centre.Atom);
    for (uint8_t& entry : centre.Around) entry = entry == 0 ? 0 : Renumbered(Kept, entry);
    if (centre.Atom != 0) result.Centres.push_back(centre);
  }
  for (TDoubleBondStereo bond : Stereo.DoubleBonds) {
    bond = {Renumbered(Kept, bond.At1), Renumbered(Kept, bond.At2), Renumbered(Kept, bond.Ref1),
            Renumbered(Kept, bond.Ref2), bond.Cis};
    if (bond.At1 && bond.At2 && bond.Ref1 && bond.Ref2) result.DoubleBonds.push_back(bond);
  }
  return result;
}

}  // namespace

void FoldPlainHydrogens(const TCTab& Table, const TStereo& Stereo, TCTab& Folded,
                        TStereo& FoldedStereo, std::vector<int32_t>& Kept) {
  const perception::TGraph graph(Table);
  uint64_t drop = PlainHydrogens(Table, graph);
  CopyWithout(Table, graph, drop, Folded, Kept);
  // Atoms whose count the valence model cannot give without the stored atoms keep them. Where
  // that is not enough, their neighbours keep theirs too: a neighbour's bonds decide some counts
  // (a nitrogen triple-bonded to a carbon with no other neighbour is read as an isocyanide).
  const auto droppedAround = [&](uint64_t Atoms) {
    uint64_t found = 0;
    for (uint64_t h = drop; h != 0; h &= h - 1) {
      const int32_t hydrogen = std::countr_zero(h);
      if (perception::InSet(Atoms, graph[hydrogen].Atom[0])) found |= perception::Bit(hydrogen);
    }
    return found;
  };
  uint64_t triedOwn = 0;  // atoms, by their index in Table, that keep their own hydrogens
  for (bool changed = true; changed;) {
    uint64_t keep = 0;
    for (int32_t at = 1; at < static_cast<int32_t>(Kept.size()); ++at) {
      const int32_t original = Kept[static_cast<size_t>(at)];
      if (Folded.NrHAtoms(at) == Table.NrHAtoms(original)) continue;
      uint64_t keepers = perception::Bit(original);
      if (perception::InSet(triedOwn, original) || droppedAround(keepers) == 0)
        for (int32_t k = 0; k < graph[original].Count; ++k)
          keepers |= perception::Bit(graph[original].Atom[static_cast<size_t>(k)]);
      triedOwn |= perception::Bit(original);
      keep |= droppedAround(keepers);
    }
    changed = keep != 0;
    drop &= ~keep;
    if (changed) CopyWithout(Table, graph, drop, Folded, Kept);
  }
  TStereo stereo = Stereo;
  for (TDoubleBondStereo& bond : stereo.DoubleBonds)
    if (bond.At1 <= graph.Size() && bond.At2 <= graph.Size())
      bond = WithKeptReferences(graph, drop, bond);
  FoldedStereo = RenumberStereo(stereo, Kept);
}

}  // namespace bex
