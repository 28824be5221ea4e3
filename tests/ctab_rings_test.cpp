// Tests of ring perception: the ring count, the shortest rings through an atom, the smallest
// set of smallest rings (fused, spiro, bridged and cage systems, macrocycles, separate pieces,
// the 100-ring limit) and ring containment.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ctab/BEX_cstruct.h"
#include "ctab_molecules.h"

namespace bex {
namespace {

using namespace bex::testing;

std::vector<int> RingAtoms(const RingType& Ring) {
  return {Ring.AtList.begin(), Ring.AtList.begin() + Ring.RingSize};
}

std::vector<int> SortedSizes(const RingListType& List) {
  std::vector<int> sizes;
  for (int r = 1; r <= List.NrOfRings; ++r) sizes.push_back(List.RList[r].RingSize);
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

// Every ring is a closed walk of distinct atoms: consecutive atoms and last-to-first bonded.
void ExpectClosedRings(const TCTab& Table, const RingListType& List) {
  for (int r = 1; r <= List.NrOfRings; ++r) {
    std::vector<int> atoms = RingAtoms(List.RList[r]);
    for (size_t i = 0; i < atoms.size(); ++i)
      EXPECT_NE(Table.CheckConnect(atoms[i], atoms[(i + 1) % atoms.size()]), 0)
          << "ring " << r << " breaks after atom " << atoms[i];
    std::sort(atoms.begin(), atoms.end());
    EXPECT_EQ(std::adjacent_find(atoms.begin(), atoms.end()), atoms.end()) << "ring " << r;
  }
}

RingType MakeRing(std::vector<int> AtomList) {
  RingType ring;
  ring.RingSize = static_cast<uint8_t>(AtomList.size());
  for (size_t i = 0; i < AtomList.size(); ++i)
    ring.AtList[static_cast<int>(i + 1)] = static_cast<uint8_t>(AtomList[i]);
  return ring;
}

RingListType MakeList(const std::vector<std::vector<int>>& Rings) {
  RingListType list;
  for (const auto& atoms : Rings) list.RList[++list.NrOfRings] = MakeRing(atoms);
  return list;
}

// Every atom has ten neighbours: atoms 1..10 each bonded to atoms 11..20. Through every atom
// run 405 four-membered rings, far more than a ring list holds.
std::unique_ptr<TCTab> CompleteBipartite10() {
  Bonds bonds;
  for (int a = 1; a <= 10; ++a)
    for (int b = 11; b <= 20; ++b) bonds.push_back({a, b});
  return Molecule(Atoms(20), bonds);
}

TEST(RingsTest, RingsInMoleculeCountsBondsMinusAtomsPlusOne) {
  struct Case {
    std::string name;
    std::unique_ptr<TCTab> table;
    int rings;
  };
  Case cases[] = {
      {"empty", Molecule({}, {}), 1},
      {"two unbonded atoms", Molecule(Atoms(2), {}), -1},
      {"propane", Molecule(Atoms(3), Chain(1, 3)), 0},
      {"benzene", Molecule(Atoms(6), Cycle(1, 6, btAromatic)), 1},
      {"naphthalene", Naphthalene(), 2},
      {"cubane", Cubane(), 5},
      {"prismane", Prismane(), 4},
      {"benzene and cyclopropane apart", Molecule(Atoms(9), Cycle(1, 6) + Cycle(7, 3)), 1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.table->RingsInMolecule(), c.rings) << c.name;
}

TEST(RingsTest, ShortestRingsStartAtTheAtomAndFollowTheBonds) {
  auto benzene = Molecule(Atoms(6), Cycle(1, 6, btAromatic));
  RingListType list;
  for (int a = 1; a <= 6; ++a) {
    ASSERT_EQ(benzene->FindShortestRings(static_cast<uint16_t>(a), list), 1) << a;
    EXPECT_EQ(list.RList[1].RingSize, 6);
    EXPECT_EQ(list.RList[1].AtList[1], a);
    ExpectClosedRings(*benzene, list);
  }
}

TEST(RingsTest, ShortestRingsThroughFusedAndChainAtoms) {
  auto naphthalene = Naphthalene();
  RingListType list;
  for (int a = 1; a <= 10; ++a) {
    const bool fusion = a == 5 || a == 6;
    EXPECT_EQ(naphthalene->FindShortestRings(static_cast<uint16_t>(a), list), fusion ? 2 : 1) << a;
    EXPECT_EQ(SortedSizes(list), std::vector<int>(fusion ? 2 : 1, 6)) << a;
    ExpectClosedRings(*naphthalene, list);
  }
  // Toluene's methyl group lies in no ring.
  auto toluene = Molecule(Atoms(7), Cycle(1, 6) + Bonds{{1, 7}});
  EXPECT_EQ(toluene->FindShortestRings(7, list), 0);
  EXPECT_EQ(list.NrOfRings, 0);
}

TEST(RingsTest, InvalidStartAtomLeavesLabelsButAValidSearchClearsThem) {
  auto benzene = Molecule(Atoms(6), Cycle(1, 6));
  for (int a = 1; a <= 6; ++a) benzene->SetAtFlag(a, static_cast<uint8_t>(a));
  RingListType list;
  list.NrOfRings = 5;
  EXPECT_EQ(benzene->FindShortestRings(0, list), 0);
  EXPECT_EQ(list.NrOfRings, 0);
  EXPECT_EQ(benzene->FindShortestRings(7, list), 0);
  for (int a = 1; a <= 6; ++a) EXPECT_EQ(benzene->GetAtFlag(a), a);

  benzene->FindShortestRings(3, list);
  for (int a = 1; a <= 6; ++a) EXPECT_EQ(benzene->GetAtFlag(a), 0) << a;
  benzene->SetAtFlag(2, 9);
  benzene->FindSSSR(list);
  EXPECT_EQ(benzene->GetAtFlag(2), 0);
}

TEST(RingsTest, SmallestSetOfSmallestRings) {
  // 18-crown-6: an 18-membered ring of oxygens each followed by two carbons.
  Elements crown;
  for (int i = 0; i < 6; ++i) crown = crown + Elements{8, 6, 6};
  struct Case {
    std::string name;
    std::unique_ptr<TCTab> table;
    std::vector<int> sizes;
  };
  Case cases[] = {
      {"propane", Molecule(Atoms(3), Chain(1, 3)), {}},
      {"cyclohexane", Molecule(Atoms(6), Cycle(1, 6)), {6}},
      {"naphthalene", Naphthalene(btAromatic), {6, 6}},
      {"spiro[4.5]decane", SpiroDecane(), {5, 6}},
      // Norbornane: bridgeheads 1 and 4, bridges 2-3, 5-6 and 7.
      {"norbornane", Molecule(Atoms(7), Cycle(1, 6) + Bonds{{1, 7}, {7, 4}}), {5, 5}},
      // Every face of the cube is a shortest ring of some corner: six rings, ring count five.
      {"cubane", Cubane(), {4, 4, 4, 4, 4, 4}},
      // Each corner lies on a triangle, so the square faces are never searched: two rings,
      // ring count four.
      {"prismane", Prismane(), {3, 3}},
      // Adamantane: bridgeheads 1, 3, 5 and 7; four chairs, ring count three.
      {"adamantane",
       Molecule(Atoms(10), Cycle(1, 6) + Bonds{{7, 8}, {8, 1}, {7, 9}, {9, 3}, {7, 10}, {10, 5}}),
       {6, 6, 6, 6}},
      {"18-crown-6", Molecule(crown, Cycle(1, 18)), {18}},
      {"benzene, cyclopropane and ethane apart",
       Molecule(Atoms(11), Cycle(1, 6) + Cycle(7, 3) + Bonds{{10, 11}}),
       {3, 6}},
      // Biphenyl: the bond between the rings lies on no ring.
      {"biphenyl", Molecule(Atoms(12), Cycle(1, 6) + Cycle(7, 6) + Bonds{{1, 7}}), {6, 6}},
  };
  for (const Case& c : cases) {
    RingListType list;
    EXPECT_EQ(c.table->FindSSSR(list), static_cast<int>(c.sizes.size())) << c.name;
    EXPECT_EQ(SortedSizes(list), c.sizes) << c.name;
    ExpectClosedRings(*c.table, list);
  }
}

TEST(RingsTest, RingListsStopAddingAtOneHundredRings) {
  auto table = CompleteBipartite10();
  RingListType list;
  EXPECT_EQ(table->FindShortestRings(1, list), kMaxRings);
  EXPECT_EQ(SortedSizes(list), std::vector<int>(kMaxRings, 4));
  ExpectClosedRings(*table, list);
  EXPECT_EQ(table->FindSSSR(list), kMaxRings);
  ExpectClosedRings(*table, list);
}

TEST(RingsTest, RingInRingListTestsContainment) {
  const RingListType list = MakeList({{1, 2, 3, 4, 5, 6}, {5, 6, 7, 8, 9, 10}});
  struct Case {
    std::vector<int> ring;
    bool listed;
  };
  const Case cases[] = {
      {{4, 3, 2, 1, 6, 5}, true},      // the same ring walked the other way
      {{2, 3, 4}, true},               // a subset of a listed ring
      {{}, true},                      // no atoms: a subset of anything
      {{4, 5, 6, 7}, false},           // spans two listed rings
      {{1, 2, 3, 4, 5, 6, 7}, false},  // larger than any listed ring
      {{1, 2, 64}, false},             // 64 is no atom of a table
  };
  for (const Case& c : cases)
    EXPECT_EQ(RingInRingList(MakeRing(c.ring), list), c.listed) << ::testing::PrintToString(c.ring);
  EXPECT_FALSE(RingInRingList(MakeRing({}), RingListType{}));
  EXPECT_FALSE(RingInRingList(MakeRing({1, 2, 3, 4, 5, 6}), MakeList({{1, 2, 3}})));
}

TEST(RingsTest, MalformedNeighbourListsStayInsideTheTable) {
  auto table = Molecule(Atoms(4), Cycle(1, 4));
  table->SetConnTo(1, 3, 1);    // atom 1 lists itself
  table->SetConnTo(2, 3, 200);  // and atom 2 an atom far beyond the table
  RingListType list;
  EXPECT_EQ(table->FindSSSR(list), 1);
  EXPECT_EQ(SortedSizes(list), std::vector<int>{4});
}

// The search step by step as designed, without the shortcuts of the library's search, which
// must find the same rings in the same order and direction.
class LiteralRingSearch {
 public:
  explicit LiteralRingSearch(const TCTab& Table) : table_(Table) {}

  RingListType ShortestRings(int Start) {
    RingListType list;
    start_ = Start;
    best_ = 64;
    flags_.assign(kMaxAtoms + 1, false);
    Visit(0, Start, list);
    return list;
  }

  RingListType SSSR() {
    RingListType sssr;
    std::vector<bool> done(kMaxAtoms + 1, false);
    for (int a = 1; a <= table_.GetNAtoms(); ++a) {
      if (done[a]) continue;
      const RingListType through = ShortestRings(a);
      for (int r = 1; r <= through.NrOfRings; ++r) {
        const RingType& ring = through.RList[r];
        if (RingInRingList(ring, sssr)) continue;
        sssr.RList[++sssr.NrOfRings] = ring;
        for (int i = 1; i <= ring.RingSize; ++i)
          if (table_.GetNBonds(ring.AtList[i]) <= 2) done[ring.AtList[i]] = true;
      }
    }
    return sssr;
  }

 private:
  void Visit(int Prev, int Cur, RingListType& List) {
    path_.push_back(Cur);
    const int length = static_cast<int>(path_.size());
    bool closes = false;
    for (int k = 1;; ++k) {
      const int b = table_.GetConnTo(Cur, k);
      if (b != Prev && b != 0 && !flags_[b] && length <= best_) {
        flags_[Cur] = true;
        Visit(Cur, b, List);
      }
      if (k == kMaxConn || b == 0) break;
      if (b == start_ && b != Prev) {
        closes = true;
        break;
      }
    }
    if (closes && length <= best_) {
      const RingType ring = MakeRing(path_);
      if (length < best_) {
        best_ = length;
        List.NrOfRings = 0;
      }
      if (!RingInRingList(ring, List)) List.RList[++List.NrOfRings] = ring;
    }
    path_.pop_back();
    flags_[Cur] = false;
  }

  const TCTab& table_;
  int start_ = 0, best_ = 64;
  std::vector<int> path_;
  std::vector<bool> flags_;
};

void ExpectSameRings(const RingListType& Actual, const RingListType& Expected) {
  ASSERT_EQ(Actual.NrOfRings, Expected.NrOfRings);
  for (int r = 1; r <= Actual.NrOfRings; ++r)
    EXPECT_EQ(RingAtoms(Actual.RList[r]), RingAtoms(Expected.RList[r])) << "ring " << r;
}

// Random connected structures: a random tree of up to four neighbours per atom, closed into
// rings by a few extra bonds.
std::unique_ptr<TCTab> RandomRingSystem(std::mt19937& Random) {
  const int n = std::uniform_int_distribution(4, 22)(Random);
  const int extra = std::uniform_int_distribution(1, 7)(Random);
  auto table = Molecule(Atoms(n), {});
  for (int a = 2; a <= n; ++a) {
    int b;
    do b = std::uniform_int_distribution(1, a - 1)(Random);
    while (table->GetNBonds(b) >= 4);
    table->MakeConnection(a, b, btSingle);
  }
  for (int e = 0; e < extra; ++e) {
    const int a = std::uniform_int_distribution(1, n)(Random);
    const int b = std::uniform_int_distribution(1, n)(Random);
    if (a != b && table->GetNBonds(a) < 4 && table->GetNBonds(b) < 4)
      table->MakeConnection(a, b, btSingle);
  }
  return table;
}

TEST(RingsTest, SearchShortcutsChangeNoResult) {
  std::mt19937 random(20240501);
  for (int trial = 0; trial < 300; ++trial) {
    auto table = RandomRingSystem(random);
    SCOPED_TRACE("trial " + std::to_string(trial));
    LiteralRingSearch literal(*table);
    RingListType list;
    for (int a = 1; a <= table->GetNAtoms(); ++a) {
      table->FindShortestRings(static_cast<uint16_t>(a), list);
      ExpectSameRings(list, literal.ShortestRings(a));
    }
    table->FindSSSR(list);
    ExpectSameRings(list, literal.SSSR());
  }
}

}  // namespace
}  // namespace bex
