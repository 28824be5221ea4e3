// Stereo descriptors relative to an order of the atoms, so that they compare across numberings.
#include "perception/stereo_order.h"

#include <algorithm>

namespace bex::perception {

// Maps each entry of To to its place in From, then counts inversions. For example, From {5,7,9,0}
// and To {7,5,9,0} give places {1,0,2,3}, which has one inversion, so the permutation is odd.
bool OddPermutation(const std::array<uint8_t, 4>& From, const std::array<uint8_t, 4>& To) {
  std::array<int32_t, 4> place{};
  for (size_t i = 0; i < 4; ++i) {
    const auto found = std::find(From.begin(), From.end(), To[i]);
    if (found == From.end()) return false;
    place[i] = static_cast<int32_t>(found - From.begin());
  }
  int32_t inversions = 0;
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = i + 1; j < 4; ++j) inversions += place[i] > place[j];
  return inversions % 2 == 1;
}

// Sorts the entries by rank, with the implicit 0 lowest. The stored sense is flipped when that
// sort is an odd reordering, so equal structures numbered differently get the same descriptor.
int32_t CentreDescriptor(const TTetraCentre& Centre, const TRanks& Ranks) {
  std::array<uint8_t, 4> sorted = Centre.Around;
  std::sort(sorted.begin(), sorted.end(), [&Ranks](uint8_t a, uint8_t b) {
    return (a == 0 ? 0 : Ranks[a]) < (b == 0 ? 0 : Ranks[b]);
  });
  return Centre.Clockwise != OddPermutation(Centre.Around, sorted) ? 2 : 1;
}

namespace {

// The neighbour of End other than Partner with the highest rank.
int32_t HighestOther(const TGraph& Graph, const TRanks& Ranks, int32_t End, int32_t Partner) {
  // Returns 0 when End has no neighbour besides Partner. On equal ranks the earlier neighbour is
  // kept.
  int32_t best = 0;
  const TNeighbours& list = Graph[End];
  for (int32_t k = 0; k < list.Count; ++k) {
    const int32_t other = list.Atom[static_cast<size_t>(k)];
    if (other != Partner && (best == 0 || Ranks[other] > Ranks[best])) best = other;
  }
  return best;
}

}  // namespace

// Each end whose stored reference is not its highest-ranked other neighbour flips cis and trans.
// When both ends flip, the sense is unchanged.
int32_t BondDescriptor(const TDoubleBondStereo& Bond, const TGraph& Graph, const TRanks& Ranks) {
  bool cis = Bond.Cis;
  if (HighestOther(Graph, Ranks, Bond.At1, Bond.At2) != Bond.Ref1) cis = !cis;
  if (HighestOther(Graph, Ranks, Bond.At2, Bond.At1) != Bond.Ref2) cis = !cis;
  return cis ? 2 : 1;
}

// Centres get 0 in the middle slot. Sorting makes the result independent of the order of the
// centres and bonds in Stereo.
TStereoItems StereoItems(const TGraph& Graph, const TRanks& Ranks, const TStereo& Stereo) {
  TStereoItems items;
  for (const TTetraCentre& centre : Stereo.Centres)
    items.push_back({Ranks[centre.Atom], 0, CentreDescriptor(centre, Ranks)});
  for (const TDoubleBondStereo& bond : Stereo.DoubleBonds)
    items.push_back({std::min(Ranks[bond.At1], Ranks[bond.At2]),
                     std::max(Ranks[bond.At1], Ranks[bond.At2]),
                     BondDescriptor(bond, Graph, Ranks)});
  std::sort(items.begin(), items.end());
  return items;
}

}  // namespace bex::perception
