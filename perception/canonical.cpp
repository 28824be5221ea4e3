// Canonical ranking: atom invariants refined over the neighbours until the partition is stable
// (the classic Morgan/Weininger scheme with sorted neighbour lists instead of products), stereo
// descriptors added for the centres and double bonds that are stereogenic, and ties broken one
// class at a time with a refinement after each break.
#include <algorithm>
#include <numeric>

#include "perception/Perception.h"
#include "perception/chem_view.h"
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
  if (Centre.Atom < 1 || Centre.Atom > View.Size()) return false;
  const TNeighbours& list = View.Graph()[Centre.Atom];
  const int32_t hydrogens = View.Hydrogens(Centre.Atom);
  if (list.Count + hydrogens != 4 && !(list.Count == 3 && hydrogens == 0)) return false;
  std::vector<int32_t> ranks;
  int32_t implicit = 0;
  for (uint8_t entry : Centre.Around) {
    if (entry == 0) {
      ++implicit;
      ranks.push_back(0);
    } else if (!View.Graph().BondType(Centre.Atom, entry)) {
      return false;
    } else {
      ranks.push_back(Ranks[entry]);
    }
  }
  return implicit == 4 - list.Count && AllDifferent(ranks);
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
    if (CentreIsStereogenic(View, Ranks, centre)) kept.Centres.push_back(centre);
  for (const TDoubleBondStereo& bond : Stereo.DoubleBonds)
    if (BondIsStereogenic(View, Ranks, bond)) kept.DoubleBonds.push_back(bond);
  return kept;
}

void AddStereoInvariants(const TChemView& View, const TRanks& Ranks, const TStereo& Stereo,
                         std::vector<TKey>& Invariants) {
  for (TKey& key : Invariants) key.push_back(0);
  for (const TTetraCentre& centre : Stereo.Centres)
    Invariants[centre.Atom].back() = perception::CentreDescriptor(centre, Ranks);
  for (const TDoubleBondStereo& bond : Stereo.DoubleBonds) {
    const int32_t descriptor = 4 * perception::BondDescriptor(bond, View.Graph(), Ranks);
    Invariants[bond.At1].back() += descriptor;
    Invariants[bond.At2].back() += descriptor;
  }
}

// Gives the lowest atom of the lowest tied class a rank of its own, then refines; repeats until
// every rank is different.
void BreakTies(const TChemView& View, TRanks& Ranks) {
  const int32_t n = View.Size();
  while (CountClasses(Ranks, n) < n) {
    int32_t tied = 0, pick = 0;
    for (int32_t at = 1; at <= n; ++at)
      for (int32_t other = 1; other <= n; ++other)
        if (other != at && Ranks[at] == Ranks[other] && (tied == 0 || Ranks[at] < tied)) {
          tied = Ranks[at];
          pick = at;
        }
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
  BreakTies(view, ranks);
  return ranks;
}

TStereo StereogenicOnly(const TCTab& Table, const TStereo& Stereo) {
  const TChemView view(Table);
  std::vector<TKey> invariants;
  return Stereogenic(view, PlainRanks(view, invariants), Stereo);
}

}  // namespace bex
