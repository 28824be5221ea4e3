// Canonical ranking: atom invariants refined over the neighbours until the partition is stable
// (the classic Morgan/Weininger scheme with sorted neighbour lists instead of products), stereo
// descriptors added for the centres and double bonds that are stereogenic, and ties broken one
// class at a time with a refinement after each break.
#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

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
template <typename Key>
int32_t RankByKeys(const std::vector<Key>& Keys, int32_t N, TRanks& Ranks) {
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

// A refinement key: the atom's rank, then its neighbours' ranks with the bond classes, sorted.
// Held in place, as refinement builds one per atom per round.
struct TNeighbourKey {
  std::array<int64_t, kMaxConn + 1> Values{};
  int32_t Count = 0;
  bool operator<(const TNeighbourKey& Other) const {
    return std::lexicographical_compare(Values.begin(), Values.begin() + Count,
                                        Other.Values.begin(), Other.Values.begin() + Other.Count);
  }
  bool operator==(const TNeighbourKey& Other) const {
    return std::equal(Values.begin(), Values.begin() + Count, Other.Values.begin(),
                      Other.Values.begin() + Other.Count);
  }
};

// Kekulé bond codes in reverse order: a fixed choice that keeps the texts the writer gave for
// symmetric rings before (phenol's entered along its single bond).
uint8_t KekuleBondKey(uint8_t Type) {
  return static_cast<uint8_t>(7 - Type);
}

// Splits classes by the sorted ranks and bond classes of the neighbours until nothing splits;
// with KekuleBonds by the table's own single and double bonds instead.
void Refine(const TChemView& View, TRanks& Ranks, bool KekuleBonds = false) {
  const int32_t n = View.Size();
  int32_t classes = CountClasses(Ranks, n);
  if (classes == n) return;
  std::array<std::array<uint8_t, kMaxConn>, kMaxAtoms + 1> bondClass{};
  for (int32_t at = 1; at <= n; ++at) {
    const TNeighbours& list = View.Graph()[at];
    for (int32_t k = 0; k < list.Count; ++k)
      bondClass[static_cast<size_t>(at)][static_cast<size_t>(k)] =
          KekuleBonds ? KekuleBondKey(list.Type[static_cast<size_t>(k)])
                      : View.BondClass(at, list.Atom[static_cast<size_t>(k)]);
  }
  std::vector<TNeighbourKey> keys(static_cast<size_t>(n) + 1);
  while (classes < n) {
    for (int32_t at = 1; at <= n; ++at) {
      TNeighbourKey& key = keys[static_cast<size_t>(at)];
      const TNeighbours& list = View.Graph()[at];
      key.Count = list.Count + 1;
      key.Values[0] = Ranks[static_cast<size_t>(at)];
      for (int32_t k = 0; k < list.Count; ++k) {
        const int32_t other = list.Atom[static_cast<size_t>(k)];
        key.Values[static_cast<size_t>(k) + 1] =
            int64_t{Ranks[static_cast<size_t>(other)]} * 8 +
            bondClass[static_cast<size_t>(at)][static_cast<size_t>(k)];
      }
      std::sort(key.Values.begin() + 1, key.Values.begin() + key.Count);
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
  return !perception::RingPairings(View, Ranks, Centres, Centre).empty();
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

// The elements of Stereo whose neighbours Ranks already tell apart.
TStereo ToldApart(const TChemView& View, const TRanks& Ranks, const TStereo& Stereo) {
  TStereo told;
  for (const TTetraCentre& centre : Stereo.Centres)
    if (CentreIsStereogenic(View, Ranks, centre)) told.Centres.push_back(centre);
  for (const TDoubleBondStereo& bond : Stereo.DoubleBonds)
    if (BondIsStereogenic(View, Ranks, bond)) told.DoubleBonds.push_back(bond);
  return told;
}

// The elements that are stereogenic by Ranks: those whose neighbours differ, and centres paired
// across a ring.
TStereo Stereogenic(const TChemView& View, const TRanks& Ranks, const TStereo& Stereo) {
  TStereo kept = ToldApart(View, Ranks, Stereo);
  for (const TTetraCentre& centre : Stereo.Centres)
    if (!CentreIsStereogenic(View, Ranks, centre) &&
        InRingPair(View, Ranks, Stereo.Centres, centre))
      kept.Centres.push_back(centre);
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
  // A centre paired across a ring: a mark of its own, then its partners and relative
  // configurations.
  for (const TTetraCentre& centre : Stereo.Centres) {
    TKey& key = Invariants[centre.Atom];
    if (CentreIsStereogenic(View, Ranks, centre)) {
      key.back() = perception::CentreDescriptor(centre, Ranks);
      continue;
    }
    key.back() = 3;
    for (const auto& [rank, relative] :
         perception::RingPairings(View, Ranks, Stereo.Centres, centre))
      key.insert(key.end(), {rank, relative});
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

// Ranks back to 1..N: splits leave gaps where nothing was left to refine.
void Renumber(int32_t N, TRanks& Ranks) {
  std::vector<TKey> keys(static_cast<size_t>(N) + 1);
  for (int32_t at = 1; at <= N; ++at) keys[static_cast<size_t>(at)] = {Ranks[at]};
  RankByKeys(keys, N, Ranks);
}

// Ranks with atom Pick of the class Tied ranked first among them, then refined.
TRanks SplitOff(const TChemView& View, TRanks Ranks, int32_t Pick, int32_t Tied, bool KekuleBonds) {
  for (int32_t at = 1; at <= View.Size(); ++at)
    if (at != Pick && Ranks[at] >= Tied) ++Ranks[at];
  Refine(View, Ranks, KekuleBonds);
  Renumber(View.Size(), Ranks);
  return Ranks;
}

// True when the atoms of every stereo element and their neighbours have ranks of their own:
// further tie breaks then leave what the configuration shows by rank as it is.
bool StereoSettled(const TChemView& View, const TRanks& Ranks, const TStereo& Stereo) {
  std::vector<int32_t> sharing(static_cast<size_t>(View.Size()) + 1);
  for (int32_t at = 1; at <= View.Size(); ++at) ++sharing[static_cast<size_t>(Ranks[at])];
  const auto alone = [&](int32_t At) {
    if (sharing[static_cast<size_t>(Ranks[At])] != 1) return false;
    const TNeighbours& list = View.Graph()[At];
    for (int32_t k = 0; k < list.Count; ++k)
      if (sharing[static_cast<size_t>(Ranks[list.Atom[static_cast<size_t>(k)]])] != 1) return false;
    return true;
  };
  return std::all_of(Stereo.Centres.begin(), Stereo.Centres.end(),
                     [&](const TTetraCentre& centre) { return alone(centre.Atom); }) &&
         std::all_of(
             Stereo.DoubleBonds.begin(), Stereo.DoubleBonds.end(),
             [&](const TDoubleBondStereo& bond) { return alone(bond.At1) && alone(bond.At2); });
}

// Searches the tie breaks for the one that shows the least configuration by rank once every
// rank differs; equal choices at one step may part later (a molecule whose halves are mirror
// images). Budget bounds the choices followed to the end; past it the first one serves.
struct TTieSearch {
  const TChemView& View;
  const TStereo& Stereo;
  int32_t Budget = 256;
  // Bounds the splits tried in all, the choices followed included; identical pieces (a salt of
  // four equal ions) tie at every step and would try each of their atoms at each one.
  int32_t Splits = 0;
  bool KekuleBonds = false;  // ties split by the table's single and double bonds too
};

// The ways to split one atom off the class Tied that show the least configuration by rank.
// Any atom would serve the constitution, but a configuration reads differently from each where
// the class holds equal neighbours of a stereo element (centres paired across a ring, a double
// bond between equal halves). Once the stereo is settled the first atom serves.
std::vector<TRanks> LeastStereoSplits(TTieSearch& Search, const TRanks& Ranks, int32_t Tied) {
  const TChemView& View = Search.View;
  const TStereo& Stereo = Search.Stereo;
  std::vector<TRanks> least;
  perception::TStereoItems leastItems;
  const bool settled = Search.Splits <= 0 || StereoSettled(View, Ranks, Stereo);
  for (int32_t at = 1; at <= View.Size(); ++at) {
    if (Ranks[at] != Tied) continue;
    TRanks split = SplitOff(View, Ranks, at, Tied, Search.KekuleBonds);
    --Search.Splits;
    if (settled) return {split};
    perception::TStereoItems items =
        perception::StereoItems(View.Graph(), split, ToldApart(View, split, Stereo));
    if (!least.empty() && items > leastItems) continue;
    if (least.empty() || items < leastItems) least.clear();
    least.push_back(split);
    leastItems = std::move(items);
  }
  return least;
}

TRanks CompleteRanks(TTieSearch& Search, const TRanks& Ranks) {
  const int32_t tied = LowestTiedRank(Ranks, Search.View.Size());
  if (tied == 0) return Ranks;
  const std::vector<TRanks> splits = LeastStereoSplits(Search, Ranks, tied);
  if (splits.size() == 1 || Search.Budget <= 0 || Search.Splits <= 0)
    return CompleteRanks(Search, splits.front());
  std::optional<TRanks> best;
  perception::TStereoItems bestItems;
  for (const TRanks& split : splits) {
    if (best && Search.Splits <= 0) break;
    --Search.Budget;
    const TRanks complete = CompleteRanks(Search, split);
    perception::TStereoItems items =
        perception::StereoItems(Search.View.Graph(), complete, Search.Stereo);
    if (!best || items < bestItems) {
      best = complete;
      bestItems = std::move(items);
    }
  }
  return *best;
}

size_t ElementCount(const TStereo& Stereo) {
  return Stereo.Centres.size() + Stereo.DoubleBonds.size();
}

struct TStereogenicRanks {
  TStereo Stereo;  // the stereogenic elements
  TRanks Ranks;    // refined by their configuration
};

// The stereogenic elements and the ranks their configuration gives. Neighbours that tie by
// constitution may differ by configuration alone (the two ways round a ring from an exocyclic
// double bond, only one of them through a configured double bond), so the elements are sought
// again with each refinement until no more turn up.
TStereogenicRanks SettleStereogenic(const TChemView& View, const std::vector<TKey>& Invariants,
                                    const TRanks& PlainRanks, const TStereo& Stereo) {
  TStereogenicRanks found{Stereogenic(View, PlainRanks, Stereo), PlainRanks};
  while (!found.Stereo.Empty()) {
    std::vector<TKey> keys = Invariants;
    AddStereoInvariants(View, found.Ranks, found.Stereo, keys);
    TRanks refined{};
    RankByKeys(keys, View.Size(), refined);
    Refine(View, refined);
    TStereo more = Stereogenic(View, refined, Stereo);
    if (ElementCount(more) <= ElementCount(found.Stereo)) return {found.Stereo, refined};
    found = {std::move(more), refined};
  }
  return found;
}

}  // namespace

namespace perception {

TRanks CanonicalRanks(const TChemView& View, const TStereo& Stereo, bool KekuleBonds) {
  std::vector<TKey> invariants;
  const TRanks plain = PlainRanks(View, invariants);
  TStereogenicRanks settled = SettleStereogenic(View, invariants, plain, Stereo);
  if (KekuleBonds) Refine(View, settled.Ranks, true);
  TTieSearch search{View, settled.Stereo, 256, 4 * View.Size(), KekuleBonds};
  return CompleteRanks(search, settled.Ranks);
}

TStereo StereogenicOnly(const TChemView& View, const TStereo& Stereo) {
  std::vector<TKey> invariants;
  const TRanks plain = PlainRanks(View, invariants);
  return SettleStereogenic(View, invariants, plain, Stereo).Stereo;
}

}  // namespace perception

TRanks CanonicalRanks(const TCTab& Table, const TStereo& Stereo, bool KekuleBonds) {
  return perception::CanonicalRanks(TChemView(Table), Stereo, KekuleBonds);
}

TStereo StereogenicOnly(const TCTab& Table, const TStereo& Stereo) {
  return perception::StereogenicOnly(TChemView(Table), Stereo);
}

}  // namespace bex
