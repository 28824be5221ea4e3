// Collecting a table's bonds once so that the algorithms need not walk its slots and holes.
#include "perception/graph.h"

namespace bex::perception {

TGraph::TGraph(const TCTab& Table) : FN(Table.GetNAtoms()) {
  for (int32_t at = 1; at <= FN; ++at) {
    // One copy of the entry instead of two checked calls per slot: this runs for every pass.
    const CTElem entry = Table.GetAtomEntries(at);
    for (int32_t slot = 1; slot <= kMaxConn; ++slot) {
      const int32_t other = entry.ConnTo[slot];
      const uint8_t type = entry.TypConn[slot];
      if (other < 1 || other > FN || other == at || type == btNone) continue;
      Enter(at, other, type);
      Enter(other, at, type);
    }
  }
}

void TGraph::Enter(int32_t From, int32_t To, uint8_t Type) {
  TNeighbours& list = FAtoms[static_cast<size_t>(From)];
  for (int32_t k = 0; k < list.Count; ++k)
    if (list.Atom[static_cast<size_t>(k)] == To) return;
  if (list.Count == kMaxConn) return;
  list.Atom[static_cast<size_t>(list.Count)] = static_cast<uint8_t>(To);
  list.Type[static_cast<size_t>(list.Count)] = Type;
  ++list.Count;
}

uint8_t TGraph::BondType(int32_t At1, int32_t At2) const {
  const TNeighbours& list = (*this)[At1];
  for (int32_t k = 0; k < list.Count; ++k)
    if (list.Atom[static_cast<size_t>(k)] == At2) return list.Type[static_cast<size_t>(k)];
  return btNone;
}

int32_t TGraph::BondOrderSum(int32_t At, int32_t Aromatic) const {
  const TNeighbours& list = (*this)[At];
  int32_t sum = 0;
  for (int32_t k = 0; k < list.Count; ++k) {
    const uint8_t type = list.Type[static_cast<size_t>(k)];
    sum += type == btAromatic ? Aromatic : type;
  }
  return sum;
}

}  // namespace bex::perception
