// What the mouse pointer is over: the atom reported on every move, and the ring or the
// unbranched chain next to a point in structure coordinates.
#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <cstdlib>

#include "display/BEX_ChemGrph.h"
#include "support/numkit.h"

namespace bex {

namespace {

constexpr int32_t kNearestAtoms = 6;
// Start value of the distance and score searches: anything real lies below it.
constexpr double kFarAway = 2000000000.0;

double SquaredDistance(const TCTab& Table, int32_t AtIx, float x, float y) {
  const double dx = double(Table.GetCoords(AtIx, 1)) - x, dy = double(Table.GetCoords(AtIx, 2)) - y;
  return dx * dx + dy * dy;
}

// The atoms nearest to (x, y), nearest first; places beyond the table's atoms hold 0.
std::array<int32_t, kNearestAtoms> NearestAtoms(const TCTab& Table, float x, float y) {
  std::array<double, kNearestAtoms> Distances;
  Distances.fill(kFarAway);
  std::array<int32_t, kNearestAtoms> Atoms{};
  for (int32_t k = 1; k <= Table.GetNAtoms(); ++k) {
    const int32_t Place = SortIntoArray(Distances, true, true, SquaredDistance(Table, k, x, y));
    if (Place != -1) InsertIntoArray(Atoms, k, Place);
  }
  return Atoms;
}

// The rings through the given atoms, each ring only once; collecting stops at a full list.
RingListType CollectRings(TCTab& Table, const std::array<int32_t, kNearestAtoms>& Atoms) {
  RingListType Collected;
  for (int32_t AtIx : Atoms) {
    if (AtIx == 0) continue;
    RingListType Rings;
    Table.FindShortestRings(static_cast<uint16_t>(AtIx), Rings);
    for (int32_t r = 1; r <= Rings.NrOfRings; ++r) {
      if (Collected.NrOfRings >= kMaxRings) return Collected;
      if (RingInRingList(Rings.RList[r], Collected)) continue;
      Collected.RList[++Collected.NrOfRings] = Rings.RList[r];
    }
  }
  return Collected;
}

// The sum of the Manhattan distances of the ring's atoms to (x, y).
double RingScore(const TCTab& Table, const RingType& Ring, float x, float y) {
  double Score = 0;
  for (int32_t a = 1; a <= Ring.RingSize; ++a) {
    Score += std::abs(double(Table.GetCoords(Ring.AtList[a], 1)) - x) +
             std::abs(double(Table.GetCoords(Ring.AtList[a], 2)) - y);
  }
  return Score;
}

// The first two occupied neighbour slots of an atom (0 where there is none).
std::array<int32_t, 2> FirstTwoNeighbours(const TCTab& Table, int32_t AtIx) {
  std::array<int32_t, 2> Found{};
  size_t Count = 0;
  for (int32_t Slot = 1; Slot <= kMaxConn && Count < Found.size(); ++Slot) {
    if (const int32_t Next = Table.GetConnTo(AtIx, Slot)) Found[Count++] = Next;
  }
  return Found;
}

// A growing chain: its atoms in order and the set of atoms already in it. A walk that comes
// back to a two-bond atom it holds stops there, so a ring of two-bond atoms is taken once; an end
// atom (any other bond count) is stored again, as the branch atom ending both walks round a
// substituted ring.
class TChainWalk {
 public:
  explicit TChainWalk(const TCTab& Table) : FTable(Table) {}

  int32_t Size() const { return FSize; }

  bool Store(int32_t AtIx) {
    if (FSize >= kMaxAtoms) return false;
    if (FSeen[static_cast<uint8_t>(AtIx)] && FTable.GetNBonds(AtIx) == 2) return false;
    FSeen.set(static_cast<uint8_t>(AtIx));
    FAtoms[static_cast<size_t>(FSize++)] = AtIx;
    return true;
  }

  // Stores Cur and the atoms beyond it, away from Prev, through two-bond atoms up to and
  // including the first atom with another bond count.
  void Walk(int32_t Cur, int32_t Prev) {
    while (Store(Cur) && FTable.GetNBonds(Cur) == 2) {
      const std::array<int32_t, 2> Ends = FirstTwoNeighbours(FTable, Cur);
      const int32_t Next = Ends[0] != Prev ? Ends[0] : Ends[1];
      Prev = Cur;
      Cur = Next;
    }
  }

  int32_t At(int32_t Place) const { return FAtoms[static_cast<size_t>(Place)]; }

 private:
  const TCTab& FTable;
  std::array<int32_t, kMaxAtoms> FAtoms{};
  int32_t FSize = 0;
  std::bitset<256> FSeen;
};

// The atom with at most two bonds nearest to (x, y), the lowest index among equally near ones;
// 0 when there is none.
int32_t ChainStartAtom(const TCTab& Table, float x, float y) {
  int32_t Start = 0;
  double Best = uc_MaxDouble;
  for (int32_t k = 1; k <= Table.GetNAtoms(); ++k) {
    if (Table.GetNBonds(k) > 2) continue;
    const double D2 = SquaredDistance(Table, k, x, y);
    if (D2 < Best) {
      Best = D2;
      Start = k;
    }
  }
  return Start;
}

}  // namespace

void TChemGraph::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TGraphicControl::MouseMove(Shift, X, Y);
  const TTransForm& T = FTransForm;
  if (T.Scale == 0 || !std::isfinite(T.Scale)) {
    MoveOverStruct(0, uc_MaxDouble, Shift, 0.0, 0.0);
    return;
  }
  const double rx = (X - T.XOffset) / T.Scale, ry = YSign() * (Y - T.YOffset) / T.Scale;
  int32_t ClosestAtom = 0;
  double Dist = uc_MaxDouble;
  Structure->FindClosestAtom(rx, ry, 0, ClosestAtom, Dist);
  MoveOverStruct(ClosestAtom, Dist, Shift, rx, ry);
}

void TChemGraph::MoveOverStruct(int32_t ClosestAtom, double Dist, TShiftState Shift,
                                double rMousePosX, double rMousePosY) {
  if (FOnMMvInChart) FOnMMvInChart(this, ClosestAtom, Dist, Shift, rMousePosX, rMousePosY);
}

void TChemGraph::FindRingNextToCursor(float x, float y, RingType& Ring) {
  const std::array<int32_t, kNearestAtoms> Nearest = NearestAtoms(*Structure, x, y);
  RingListType OwnRings;
  const int32_t Count = Structure->FindShortestRings(static_cast<uint16_t>(Nearest[0]), OwnRings);
  Ring.RingSize = 0;
  if (Count == 1) Ring = OwnRings.RList[1];
  if (Count <= 1) return;
  const RingListType Collected = CollectRings(*Structure, Nearest);
  double Best = kFarAway;
  for (int32_t r = 1; r <= Collected.NrOfRings; ++r) {
    const double Score = RingScore(*Structure, Collected.RList[r], x, y);
    if (Score < Best) {
      Best = Score;
      Ring = Collected.RList[r];
    }
  }
}

int32_t TChemGraph::FindChainNexttoCursor(float x, float y, AtListType& ChainAtoms) const {
  ChainAtoms.NrAtoms = 0;
  const int32_t Start = ChainStartAtom(*Structure, x, y);
  if (Start == 0) return 0;
  const std::array<int32_t, 2> Ends = FirstTwoNeighbours(*Structure, Start);
  TChainWalk Chain(*Structure);
  Chain.Store(Start);
  if (Ends[0] != 0) Chain.Walk(Ends[0], Start);
  const int32_t FirstSide = Chain.Size();
  if (Ends[1] != 0) Chain.Walk(Ends[1], Start);
  // The first walk runs away from the start, so its atoms come first in reverse order.
  for (int32_t Place = FirstSide - 1; Place >= 0; --Place)
    ChainAtoms.AtList[++ChainAtoms.NrAtoms] = Chain.At(Place);
  for (int32_t Place = FirstSide; Place < Chain.Size(); ++Place)
    ChainAtoms.AtList[++ChainAtoms.NrAtoms] = Chain.At(Place);
  const int32_t Count = ChainAtoms.NrAtoms;
  if (Structure->GetCoords(ChainAtoms.AtList[Count], 1) <
      Structure->GetCoords(ChainAtoms.AtList[1], 1)) {
    for (int32_t i = 1, j = Count; i < j; ++i, --j)
      std::swap(ChainAtoms.AtList[i], ChainAtoms.AtList[j]);
  }
  return Count;
}

}  // namespace bex
