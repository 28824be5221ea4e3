// Ring perception: the ring count from atoms and bonds, all shortest rings through one atom by
// a depth-first search over simple paths, and the smallest set of smallest rings built from them.
// Atom sets are 64-bit masks (bit i = atom i), so containment tests are single operations.
#include <algorithm>
#include <array>
#include <bit>

#include "ctab/BEX_cstruct.h"
#include "ctab/atom_mask.h"

namespace bex {

namespace {

using TRingMasks = std::array<TAtomMask, kMaxRings + 1>;

// The atoms of a ring as a mask; false when one of them is no table position (1..63).
bool RingMask(const RingType& Ring, TAtomMask& Mask) {
  Mask = 0;
  const int32_t size = std::min<int32_t>(Ring.RingSize, kMaxRingSize);
  for (int32_t i = 1; i <= size; ++i) {
    const int32_t a = Ring.AtList[i];
    if (a < 1 || a > kMaxAtoms) return false;
    Mask |= Bit(a);
  }
  return true;
}

bool ContainedInAny(TAtomMask Mask, const TRingMasks& Listed, int32_t Count) {
  for (int32_t r = 1; r <= Count; ++r)
    if ((Mask & ~Listed[r]) == 0) return true;
  return false;
}

// A ring list together with the atom masks of its rings.
struct TMaskedRingList {
  RingListType& Rings;
  TRingMasks Masks{};

  bool Full() const { return Rings.NrOfRings >= kMaxRings; }
  bool Holds(TAtomMask Mask) const { return ContainedInAny(Mask, Masks, Rings.NrOfRings); }
  void Append(const RingType& Ring, TAtomMask Mask) {
    ++Rings.NrOfRings;
    Rings.RList[Rings.NrOfRings] = Ring;
    Masks[Rings.NrOfRings] = Mask;
  }
};

// The neighbour lists as the ring walk reads them (slot order, ending at the first empty slot),
// the neighbour counts, and for every atom the neighbours whose bond lies on a cycle. A bond on
// no cycle (a bridge) can never lead a path back to its start, so the walk skips it.
struct TRingGraph {
  int32_t N = 0;
  std::array<BondListType, kMaxAtoms + 1> Slots{};
  std::array<int32_t, kMaxAtoms + 1> NBonds{};
  std::array<TAtomMask, kMaxAtoms + 1> CycleNbrs{};
};

// Tarjan's bridge search over the undirected neighbour masks Adj; clears both directions of
// every bridge in CycleNbrs (which starts as a copy of Adj).
class TBridgeFinder {
 public:
  TBridgeFinder(const std::array<TAtomMask, kMaxAtoms + 1>& Adj, TRingGraph& Graph)
      : FAdj(Adj), FGraph(Graph) {}

  void Run() {
    for (int32_t a = 1; a <= FGraph.N; ++a)
      if (FDisc[a] == 0) Visit(a, 0);
  }

 private:
  void Visit(int32_t u, int32_t parent) {
    FDisc[u] = FLow[u] = ++FTime;
    for (TAtomMask rest = FAdj[u]; rest != 0; rest &= rest - 1) {
      const int32_t v = std::countr_zero(rest);
      if (v == parent) continue;
      if (FDisc[v] != 0) {
        FLow[u] = std::min(FLow[u], FDisc[v]);
        continue;
      }
      Visit(v, u);
      FLow[u] = std::min(FLow[u], FLow[v]);
      if (FLow[v] > FDisc[u]) {
        FGraph.CycleNbrs[u] &= ~Bit(v);
        FGraph.CycleNbrs[v] &= ~Bit(u);
      }
    }
  }

  const std::array<TAtomMask, kMaxAtoms + 1>& FAdj;
  TRingGraph& FGraph;
  std::array<int32_t, kMaxAtoms + 1> FDisc{}, FLow{};
  int32_t FTime = 0;
};

// Searches the shortest rings through Start by walking simple paths from it in slot order; a
// path whose last atom lists Start closes a ring. A path grows only while it holds fewer atoms
// than the shortest ring found so far, as a longer one could close no ring worth keeping. Rings
// of a new shortest length replace the list; rings of the same length are added unless already
// present (the same ring walked the other way round).
class TShortestRingSearch {
 public:
  TShortestRingSearch(const TRingGraph& Graph, int32_t Start, RingListType& Out)
      : FGraph(Graph), FStart(Start), FOut{Out} {
    Out.NrOfRings = 0;
  }

  int32_t Run() {
    if (FGraph.CycleNbrs[FStart] != 0) Visit(0, FStart);
    return FOut.Rings.NrOfRings;
  }

 private:
  void Visit(int32_t Prev, int32_t Cur) {
    FPath[++FLength] = static_cast<uint8_t>(Cur);
    FOnPath |= Bit(Cur);
    const BondListType& slots = FGraph.Slots[Cur];
    bool closes = false;
    for (int32_t k = 1; k <= kMaxConn && slots[k] != 0 && !closes; ++k) {
      const int32_t b = slots[k];
      if (b == Prev || b == Cur || b > FGraph.N) continue;
      if (b == FStart) {
        closes = true;
      } else if (FLength < FBest && HasBit(FGraph.CycleNbrs[Cur], b) && !HasBit(FOnPath, b)) {
        Visit(Cur, b);
      }
    }
    if (closes) Record();
    FOnPath &= ~Bit(Cur);
    --FLength;
  }

  void Record() {
    if (FLength > FBest) return;
    RingType ring;
    ring.RingSize = static_cast<uint8_t>(FLength);
    for (int32_t i = 1; i <= FLength; ++i) ring.AtList[i] = FPath[i];
    if (FLength < FBest) {
      FBest = FLength;
      FOut.Rings.NrOfRings = 0;
    } else if (FOut.Full() || FOut.Holds(FOnPath)) {
      return;
    }
    FOut.Append(ring, FOnPath);
  }

  const TRingGraph& FGraph;
  const int32_t FStart;
  TMaskedRingList FOut;
  std::array<uint8_t, kMaxAtoms + 1> FPath{};
  int32_t FLength = 0;
  TAtomMask FOnPath = 0;
  int32_t FBest = kMaxRingSize;
};

// Builds the walk's view of the table and clears every AtFlag, as each ring search does.
// Neighbour indices outside 1..N and an atom listing itself take no part in the search.
TRingGraph MakeRingGraph(TFixedArray<CTElem, 1, kMaxAtoms>& Entries, int32_t N) {
  TRingGraph graph;
  graph.N = N;
  std::array<TAtomMask, kMaxAtoms + 1> adj{};
  for (int32_t a = 1; a <= N; ++a) {
    CTElem& e = Entries[a];
    e.AtFlag = 0;
    graph.Slots[a] = e.ConnTo;
    for (int32_t k = 1; k <= kMaxConn; ++k) {
      const int32_t b = e.ConnTo[k];
      if (b != 0) ++graph.NBonds[a];
      if (b == 0 || b == a || b > N) continue;
      adj[a] |= Bit(b);
      adj[b] |= Bit(a);
    }
  }
  graph.CycleNbrs = adj;
  TBridgeFinder(adj, graph).Run();
  return graph;
}

}  // namespace

bool RingInRingList(const RingType& Ring, const RingListType& List) {
  TAtomMask mask = 0;
  if (List.NrOfRings <= 0 || !RingMask(Ring, mask)) return false;
  const int32_t count = std::min(List.NrOfRings, kMaxRings);
  for (int32_t r = 1; r <= count; ++r) {
    TAtomMask listed = 0;
    RingMask(List.RList[r], listed);
    if ((mask & ~listed) == 0) return true;
  }
  return false;
}

int32_t TCTab::RingsInMolecule() const {
  int32_t slots = 0;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) slots += GetNBonds(i);
  return slots / 2 - FNumValidAtoms + 1;
}

int32_t TCTab::FindShortestRings(uint16_t AtomIx, RingListType& RingList) {
  RingList.NrOfRings = 0;
  if (!IsAtom(AtomIx)) return 0;
  const TRingGraph graph = MakeRingGraph(FAtomEntries, FNumValidAtoms);
  return TShortestRingSearch(graph, AtomIx, RingList).Run();
}

// Collects the shortest rings through the atoms in index order, keeping each ring that no ring
// already listed contains. An atom with at most two neighbours is done once a listed ring holds
// it; fusion and bridge atoms are always searched.
int32_t TCTab::FindSSSR(RingListType& RingList) {
  RingList.NrOfRings = 0;
  const TRingGraph graph = MakeRingGraph(FAtomEntries, FNumValidAtoms);
  TMaskedRingList sssr{RingList};
  RingListType through;
  TAtomMask done = 0;
  for (int32_t a = 1; a <= FNumValidAtoms; ++a) {
    if (HasBit(done, a)) continue;
    const int32_t found = TShortestRingSearch(graph, a, through).Run();
    for (int32_t r = 1; r <= found; ++r) {
      TAtomMask mask = 0;
      RingMask(through.RList[r], mask);
      if (sssr.Holds(mask)) continue;
      if (sssr.Full()) return RingList.NrOfRings;
      sssr.Append(through.RList[r], mask);
      for (TAtomMask rest = mask; rest != 0; rest &= rest - 1) {
        const int32_t ringAtom = std::countr_zero(rest);
        if (graph.NBonds[ringAtom] <= 2) done |= Bit(ringAtom);
      }
    }
  }
  return RingList.NrOfRings;
}

}  // namespace bex
