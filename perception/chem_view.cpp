// The Kekulé copy, ring test and hydrogen counts behind ranking and stereo.
#include "perception/chem_view.h"

#include <algorithm>

namespace bex::perception {

TChemView::TChemView(const TCTab& Table) {
  FKekule.CopyFrom(Table);
  Kekulize(FKekule);
  FGraph = TGraph(FKekule);
  FAromatic = PerceiveAromaticity(FKekule);
  for (int32_t at = 1; at <= FGraph.Size(); ++at) {
    int32_t stored = 0;
    const TNeighbours& list = FGraph[at];
    for (int32_t k = 0; k < list.Count; ++k)
      stored += FKekule.GetAtNum(list.Atom[static_cast<size_t>(k)]) == 1;
    FHydrogens[static_cast<size_t>(at)] = std::max(0, FKekule.NrHAtoms(at) - stored);
  }
}

int32_t TChemView::Isotope(int32_t At) const {
  const int32_t mass = FKekule.GetAtWeight(At);
  return mass == IntAtWeight(FKekule.GetAtNum(At)) ? 0 : mass;
}

uint8_t TChemView::BondClass(int32_t At1, int32_t At2) const {
  if (FAromatic.Bonds.Has(At1, At2)) return btAromatic;
  return FGraph.BondType(At1, At2);
}

bool TChemView::InRingSmallerThan(int32_t At1, int32_t At2, int32_t Size) const {
  // Breadth-first from At1 without the bond itself: a path back to At2 of fewer than Size - 1
  // bonds closes a ring of fewer than Size atoms.
  std::array<int32_t, kMaxAtoms + 1> distance{};
  distance.fill(-1);
  std::array<int32_t, kMaxAtoms> queue{};
  int32_t head = 0, tail = 0;
  queue[static_cast<size_t>(tail++)] = At1;
  distance[static_cast<size_t>(At1)] = 0;
  while (head < tail) {
    const int32_t at = queue[static_cast<size_t>(head++)];
    const TNeighbours& list = FGraph[at];
    for (int32_t k = 0; k < list.Count; ++k) {
      const int32_t next = list.Atom[static_cast<size_t>(k)];
      if ((at == At1 && next == At2) || distance[static_cast<size_t>(next)] >= 0) continue;
      distance[static_cast<size_t>(next)] = distance[static_cast<size_t>(at)] + 1;
      if (next == At2) return distance[static_cast<size_t>(next)] + 1 < Size;
      queue[static_cast<size_t>(tail++)] = next;
    }
  }
  return false;
}

}  // namespace bex::perception
