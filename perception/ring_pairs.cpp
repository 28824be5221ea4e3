// Pairs of centres across a ring: found by the ranks of their neighbours and a shortest path
// between them, compared by the sense each has when the tied neighbours on one path come first.
#include "perception/ring_pairs.h"

#include <algorithm>

#include "perception/stereo_order.h"

namespace bex::perception {

namespace {

// Ranks in which First comes just before the atoms it ties with, all other orders kept.
TRanks RanksWithFirst(const TRanks& Ranks, int32_t First) {
  TRanks split{};
  for (size_t at = 1; at < split.size(); ++at) split[at] = 2 * Ranks[at] + 1;
  split[static_cast<size_t>(First)] -= 1;
  return split;
}

// The atom before Target on a shortest path from From that avoids Avoid; 0 when there is none.
int32_t AtomBefore(const TGraph& Graph, int32_t From, int32_t Target, int32_t Avoid) {
  std::array<int32_t, kMaxAtoms + 1> previous{};
  previous[static_cast<size_t>(From)] = From;
  previous[static_cast<size_t>(Avoid)] = Avoid;
  std::vector<int32_t> queue{From};
  for (size_t head = 0; head < queue.size(); ++head) {
    const TNeighbours& list = Graph[queue[head]];
    for (int32_t k = 0; k < list.Count; ++k) {
      const int32_t next = list.Atom[static_cast<size_t>(k)];
      if (previous[static_cast<size_t>(next)] != 0) continue;
      previous[static_cast<size_t>(next)] = queue[head];
      if (next == Target) return queue[head];
      queue.push_back(next);
    }
  }
  return 0;
}

// The neighbour of Partner through which a path from Centre's first tied neighbour reaches it,
// when the paths from the two tied neighbours arrive through Partner's two tied neighbours, so
// that the four lie on a ring through both centres; 0 otherwise.
int32_t MatchingNeighbour(const TChemView& View, const TRanks& Ranks, const TTetraCentre& Centre,
                          const TTetraCentre& Partner) {
  const auto own = TiedNeighbours(View, Ranks, Centre);
  const auto theirs = TiedNeighbours(View, Ranks, Partner);
  if (!own || !theirs || Partner.Atom == Centre.Atom || (*own)[0] == Partner.Atom ||
      (*own)[1] == Partner.Atom)
    return 0;
  const int32_t first = AtomBefore(View.Graph(), (*own)[0], Partner.Atom, Centre.Atom);
  const int32_t second = AtomBefore(View.Graph(), (*own)[1], Partner.Atom, Centre.Atom);
  const auto tied = [&theirs](int32_t At) { return At == (*theirs)[0] || At == (*theirs)[1]; };
  return first != second && tied(first) && tied(second) ? first : 0;
}

// Whether Centre and Partner (with Matching from MatchingNeighbour) have one relative
// configuration (3) or the other (4).
int32_t RelativeConfiguration(const TChemView& View, const TRanks& Ranks,
                              const TTetraCentre& Centre, const TTetraCentre& Partner,
                              int32_t Matching) {
  const int32_t first = (*TiedNeighbours(View, Ranks, Centre))[0];
  const bool same = CentreDescriptor(Centre, RanksWithFirst(Ranks, first)) ==
                    CentreDescriptor(Partner, RanksWithFirst(Ranks, Matching));
  return same ? 3 : 4;
}

}  // namespace

std::vector<int32_t> CentreEntryRanks(const TChemView& View, const TRanks& Ranks,
                                      const TTetraCentre& Centre) {
  if (Centre.Atom < 1 || Centre.Atom > View.Size()) return {};
  const TNeighbours& list = View.Graph()[Centre.Atom];
  const int32_t hydrogens = View.Hydrogens(Centre.Atom);
  if (list.Count + hydrogens != 4 && !(list.Count == 3 && hydrogens == 0)) return {};
  std::vector<int32_t> ranks;
  int32_t implicit = 0;
  for (uint8_t entry : Centre.Around) {
    if (entry != 0 && !View.Graph().BondType(Centre.Atom, entry)) return {};
    implicit += entry == 0;
    ranks.push_back(entry == 0 ? 0 : Ranks[entry]);
  }
  if (implicit != 4 - list.Count) return {};
  return ranks;
}

std::optional<std::array<uint8_t, 2>> TiedNeighbours(const TChemView& View, const TRanks& Ranks,
                                                     const TTetraCentre& Centre) {
  const std::vector<int32_t> ranks = CentreEntryRanks(View, Ranks, Centre);
  std::vector<std::array<uint8_t, 2>> ties;
  for (size_t i = 0; i < ranks.size(); ++i)
    for (size_t j = i + 1; j < ranks.size(); ++j)
      if (ranks[i] == ranks[j]) ties.push_back({Centre.Around[i], Centre.Around[j]});
  if (ties.size() != 1 || ties[0][0] == 0 || ties[0][1] == 0) return std::nullopt;
  return ties[0];
}

std::vector<std::array<int32_t, 2>> RingPairings(const TChemView& View, const TRanks& Ranks,
                                                 const std::vector<TTetraCentre>& Centres,
                                                 const TTetraCentre& Centre) {
  std::vector<std::array<int32_t, 2>> pairings;
  for (const TTetraCentre& other : Centres)
    if (const int32_t matching = MatchingNeighbour(View, Ranks, Centre, other); matching != 0)
      pairings.push_back(
          {Ranks[other.Atom], RelativeConfiguration(View, Ranks, Centre, other, matching)});
  std::sort(pairings.begin(), pairings.end());
  return pairings;
}

}  // namespace bex::perception
