// Canonical ranking: atom invariants refined over the neighbours until the partition is stable
// (the classic Morgan/Weininger scheme with sorted neighbour lists instead of products), stereo
// descriptors added for the centres and double bonds that are stereogenic, and ties broken one
// class at a time with a refinement after each break.
#include <algorithm>
#include <numeric>

#include "perception/Perception.h"
#include "perception/chem_view.h"
#include "perception/ring_pairs.h"
#include "perception/stereo_order.h"

namespace bex {

namespace {

using perception::TChemView;
using perception::TNeighbours;
using TKey = std::vector<int64_t>;

// Ranks from keys (index 1..N): 1 + the number of atoms with a smaller key. Returns the number
// of different ranks.
int32_t RankByKeys(const std::vector<TKey>& Keys, int32_t N, TRanks& Ranks) {
  std::vector<int32_t> order(static_cast<size_t>(N));
  std::iota(order.begin(), order.end(), 1);
  std::sort(order.begin(), order.end(), [&Keys](int32_t a, int32_t b) {
    return Keys[static_cast<size_t>(a)] < Keys[static_cast<size_t>(b)];
  });
  int32_t classes = 0;
  for (int32_t i = 0; i < N; ++i) {
    const int32_t at = order[static_cast<size_t>(i)];
    const bool same = i > 0 && Keys[static_cast<size_t>(at)] ==
                                   Keys[static_cast<size_t>(order[static_cast<size_t>(i - 1)])];
    Ranks[static_cast<size_t>(at)] = same ? Ranks[static_cast<size_t>(order[i - 1])] : i + 1;
    classes += !same;
  }
  return classes;
}

int32_t CountClasses(const TRanks& Ranks, int32_t N) {
  std::vector<int32_t> seen(Ranks.begin() + 1, Ranks.begin() + 1 + N);
  std::sort(seen.begin(), seen.end());
  return static_cast<int32_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

// Splits classes by the sorted ranks and bond classes of the neighbours until nothing splits.
void Refine(const TChemView& View, TRanks& Ranks) {
  const int32_t n = View.Size();
  int32_t classes = CountClasses(Ranks, n);
  std::vector<TKey> keys(static_cast<size_t>(n) + 1);
  while (classes < n) {
    for (int32_t at = 1; at <= n; ++at) {
      TKey& key = keys[static_cast<size_t>(at)];
      key.assign(1, Ranks[static_cast<size_t>(at)]);
      const TNeighbours& list = View.Graph()[at];
      for (int32_t k = 0; k < list.Count; ++k) {
        const int32_t other = list.Atom[static_cast<size_t>(k)];
        key.push_back(int64_t{Ranks[static_cast<size_t>(other)]} * 8 + View.BondClass(at, other));
      }
      std::sort(key.begin() + 1, key.end());
    }
    const int32_t refined = RankByKeys(keys, n, Ranks);
    if (refined == classes) break;
    classes = refined;
  }
}

TKey AtomInvariant(const TChemView& View, int32_t At) {
  const TCTab& table = View.Kekule();
  // Fewest neighbours first, so that canonical SMILES start at the end of a chain.
  return {View.Graph()[At].Count, table.GetAtNum(At), table.GetCharge(At),
          View.Isotope(At),       View.Hydrogens(At), View.Aromatic().HasAtom(At) ? 1 : 0};
}

TRanks PlainRanks(const TChemView& View, std::vector<TKey>& Invariants) {
  TRanks ranks{};
  Invariants.assign(static_cast<size_t>(View.Size()) + 1, {});
  for (int32_t at = 1; at <= View.Size(); ++at)
    Invariants[static_cast<size_t>(at)] = AtomInvariant(View, at);
  RankByKeys(Invariants, View.Size(), ranks);
  Refine(View, ranks);
  return ranks;
}

bool AllDifferent(std::vector<int32_t> Values) {
  std::sort(Values.begin(), Values.end());
  return std::adjacent_find(Values.begin(), Values.end()) == Values.end();
}

// A centre whose four entries are its neighbours (and its one implicit hydrogen), all ranked
// differently.
bool CentreIsStereogenic(const TChemView& View, const TRanks& Ranks, const TTetraCentre& Centre) {
  const std::vector<int32_t> ranks = perception::CentreEntryRanks(View, Ranks, Centre);
  return !ranks.empty() && AllDifferent(ranks);
}

// A centre stereogenic only together with its partner across a ring.
bool InRingPair(const TChemView& View, const TRanks& Ranks,
                const std::vector<TTetraCentre>& Centres, const TTetraCentre& Centre) {
  return perception::RingPartner(View, Ranks, Centres, Centre) != nullptr;
}

// An end of a double bond with one or two other neighbours, two of them ranked differently.
bool EndIsStereogenic(const TChemView& View, const TRanks& Ranks, int32_t End, int32_t Partner,
                      int32_t Ref) {
  const TNeighbours& list = View.Graph()[End];
  if (list.Count < 2 || list.Count > 3 || !View.Graph().BondType(End, Ref) || Ref == Partner)
    return false;
  std::vector<int32_t> ranks;
  for (int32_t k = 0; k < list.Count; ++k)
    if (list.Atom[static_cast<size_t>(k)] != Partner)
      ranks.push_back(Ranks[list.Atom[static_cast<size_t>(k)]]);
  return AllDifferent(ranks) && View.Hydrogens(End) + list.Count <= 3;
}

bool BondIsStereogenic(const TChemView& View, const TRanks& Ranks, const TDoubleBondStereo& Bond) {
  if (Bond.At1 < 1 || Bond.At1 > View.Size() || Bond.At2 < 1 || Bond.At2 > View.Size())
    return false;
  return View.BondClass(Bond.At1, Bond.At2) == btDouble &&
         !View.InRingSmallerThan(Bond.At1, Bond.At2, 8) &&
         EndIsStereogenic(View, Ranks, Bond.At1, Bond.At2, Bond.Ref1) &&
         EndIsStereogenic(View, Ranks, Bond.At2, Bond.At1, Bond.Ref2);
}

TStereo Stereogenic(const TChemView& View, const TRanks& Ranks, const TStereo& Stereo) {
  TStereo kept;
  for (const TTetraCentre& centre : Stereo.Centres)
    if (CentreIsStereogenic(View, Ranks, centre) || InRingPair(View, Ranks, Stereo.Centres, centre))
      kept.Centres.push_back(centre);
  for (const TDoubleBondStereo& bond : Stereo.DoubleBonds)
    if (BondIsStereogenic(View, Ranks, bond)) kept.DoubleBonds.push_back(bond);
  return kept;
}

void AddStereoInvariants(const TChemView& View, const TRanks& Ranks, const TStereo& Stereo,
                         std::vector<TKey>& Invariants) {
  // One entry for the double bonds an atom ends, then one for its own configuration.
  for (TKey& key : Invariants) key.insert(key.end(), {0, 0});
  for (const TDoubleBondStereo& bond : Stereo.DoubleBonds) {
    const int32_t descriptor = perception::BondDescriptor(bond, View.Graph(), Ranks);
    Invariants[bond.At1].end()[-2] += descriptor;
    Invariants[bond.At2].end()[-2] += descriptor;
  }
  for (const TTetraCentre& centre : Stereo.Centres) {
    const TTetraCentre* partner = perception::RingPartner(View, Ranks, Stereo.Centres, centre);
    if (CentreIsStereogenic(View, Ranks, centre))
      Invariants[centre.Atom].back() = perception::CentreDescriptor(centre, Ranks);
    else if (partner != nullptr)
      Invariants[centre.Atom].back() =
          perception::RingPairDescriptor(View, Ranks, centre, *partner);
  }
}

// The lowest rank that two atoms share; 0 when all differ.
int32_t LowestTiedRank(const TRanks& Ranks, int32_t N) {
  int32_t tied = 0;
  for (int32_t at = 1; at <= N; ++at)
    for (int32_t other = at + 1; other <= N; ++other)
      if (Ranks[at] == Ranks[other] && (tied == 0 || Ranks[at] < tied)) tied = Ranks[at];
  return tied;
}

// The atom of the class Tied to rank first. Any atom would serve the constitution; where the
// class holds the tied neighbours of a centre paired across a ring, the centre's configuration
// chooses, so that the writing does not depend on the numbering.
int32_t TieBreakingAtom(const TChemView& View, const TRanks& Ranks, const TStereo& Stereo,
                        int32_t Tied) {
  const TTetraCentre* chosen = nullptr;
  std::array<uint8_t, 2> pair{};
  for (const TTetraCentre& centre : Stereo.Centres) {
    const auto neighbours = perception::TiedNeighbours(View, Ranks, centre);
    if (neighbours && Ranks[(*neighbours)[0]] == Tied &&
        (chosen == nullptr || Ranks[centre.Atom] < Ranks[chosen->Atom])) {
      chosen = &centre;
      pair = *neighbours;
    }
  }
  if (chosen != nullptr) return perception::TieBreakingNeighbour(Ranks, *chosen, pair);
  int32_t at = 1;
  while (Ranks[at] != Tied) ++at;
  return at;
}

// Gives one atom of the lowest tied class a rank of its own, then refines; repeats until every
// rank is different.
void BreakTies(const TChemView& View, const TStereo& Stereo, TRanks& Ranks) {
  const int32_t n = View.Size();
  for (int32_t tied = LowestTiedRank(Ranks, n); tied != 0; tied = LowestTiedRank(Ranks, n)) {
    const int32_t pick = TieBreakingAtom(View, Ranks, Stereo, tied);
    for (int32_t at = 1; at <= n; ++at)
      if (at != pick && Ranks[at] >= tied) ++Ranks[at];
    Refine(View, Ranks);
  }
  // Back to 1..N: the splits leave gaps where nothing was left to refine.
  std::vector<TKey> keys(static_cast<size_t>(n) + 1);
  for (int32_t at = 1; at <= n; ++at) keys[static_cast<size_t>(at)] = {Ranks[at]};
  RankByKeys(keys, n, Ranks);
}

}  // namespace

TRanks CanonicalRanks(const TCTab& Table, const TStereo& Stereo) {
  const TChemView view(Table);
  std::vector<TKey> invariants;
  TRanks ranks = PlainRanks(view, invariants);
  const TStereo stereo = Stereogenic(view, ranks, Stereo);
  if (!stereo.Empty()) {
    AddStereoInvariants(view, ranks, stereo, invariants);
    RankByKeys(invariants, view.Size(), ranks);
    Refine(view, ranks);
  }
  BreakTies(view, stereo, ranks);
  return ranks;
}

TStereo StereogenicOnly(const TCTab& Table, const TStereo& Stereo) {
  const TChemView view(Table);
  std::vector<TKey> invariants;
  return Stereogenic(view, PlainRanks(view, invariants), Stereo);
}

}  // namespace bex
