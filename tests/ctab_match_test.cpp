// Tests of the complete substructure matcher: rings, branches, symmetric queries and unique
// counts, the comparison options, pieces and empty tables, and a random cross-check against a
// brute-force search over every assignment of query atoms to target atoms, also with one
// prepared target screened for many queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "ctab/BEX_cstruct.h"
#include "ctab_molecules.h"

namespace bex {
namespace {

using namespace bex::testing;

constexpr uint8_t C = 6, N = 7, O = 8, Na = 11;

struct Counts {
  int64_t all, unique;
  bool operator==(const Counts&) const = default;
};

Counts CountMatches(const TCTab& Query, const TCTab& Target, const TMatchOptions& Options = {}) {
  TSubstructMatcher matcher(Query, Options);
  const int64_t all = matcher.ForEachMatch(Target, [](const TAtomMapping&) { return true; });
  return {all, matcher.CountUniqueMatches(Target)};
}

TEST(SubstructMatcherTest, RingsBranchesAndSymmetry) {
  struct Case {
    const char* name;
    std::unique_ptr<TCTab> query, target;
    Counts counts;
  };
  Case cases[] = {
      {"ethane in propane",
       Molecule(Atoms(2), Chain(1, 2)),
       Molecule(Atoms(3), Chain(1, 3)),
       {4, 2}},
      {"ring in naphthalene", Molecule(Atoms(6), Cycle(1, 6)), Naphthalene(), {24, 2}},
      {"ring in spirodecane", Molecule(Atoms(6), Cycle(1, 6)), SpiroDecane(), {12, 1}},
      {"five-ring not in a six-ring",
       Molecule(Atoms(5), Cycle(1, 5)),
       Molecule(Atoms(6), Cycle(1, 6)),
       {0, 0}},
      {"chain of six around a ring",
       Molecule(Atoms(6), Chain(1, 6)),
       Molecule(Atoms(6), Cycle(1, 6)),
       {12, 1}},
      {"isobutane in neopentane",
       Molecule(Atoms(4), {{1, 2}, {1, 3}, {1, 4}}),
       Molecule(Atoms(5), {{1, 2}, {1, 3}, {1, 4}, {1, 5}}),
       {24, 4}},
      {"2-methylpropanol not in 2-methoxypropanol",
       Molecule({O, C, C, C, C}, Chain(1, 3) + Bonds{{3, 4}, {3, 5}}),
       Molecule({O, C, C, C, O, C}, Chain(1, 3) + Bonds{{3, 4}, {3, 5}, {5, 6}}),
       {0, 0}},
      {"cubane face", Molecule(Atoms(4), Cycle(1, 4)), Cubane(), {48, 6}},
      // Symmetric queries whose first target atoms lead nowhere: the search drops those atoms
      // for every place the query's symmetry ties to the first, and must still find the rest.
      {"acid oxygens after an alcohol oxygen",
       Molecule({O, C, O}, Chain(1, 3)),
       Molecule({O, C, C, O, O}, Chain(1, 3) + Bonds{{3, 4}, {3, 5}}),
       {2, 1}},
      {"ring after a chain",
       Molecule(Atoms(6), Cycle(1, 6)),
       Molecule(Atoms(12), Chain(1, 6) + Bonds{{6, 7}} + Cycle(7, 6)),
       {12, 1}},
      {"two pieces of one element",
       Molecule({O, O}, {}),
       Molecule({O, C, O}, Bonds{{2, 3}}),
       {2, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(CountMatches(*c.query, *c.target), c.counts) << c.name;
}

TEST(SubstructMatcherTest, MappingKeepsElementsAndBonds) {
  // Acetamide N1-C2(=O3)-C4 inside N-methylacetamide C1-N2-C3(=O4)-C5.
  auto amide = Molecule({N, C, O, C}, Bonds{{1, 2}, {2, 3, btDouble}, {2, 4}});
  auto target = Molecule({C, N, C, O, C}, Bonds{{1, 2}, {2, 3}, {3, 4, btDouble}, {3, 5}});
  TAtomMapping mapping;
  mapping[9] = 42;
  ASSERT_TRUE(TSubstructMatcher(*amide, {.CompareBonds = true}).Matches(*target, &mapping));
  EXPECT_EQ(std::vector<int>(mapping.begin(), mapping.begin() + 5),
            (std::vector<int>{2, 3, 4, 5, 0}));
  EXPECT_EQ(mapping[9], 0);
}

TEST(SubstructMatcherTest, Options) {
  auto kekule =
      Molecule(Atoms(6), Cycle(1, 6) + Bonds{{1, 2, btDouble}, {3, 4, btDouble}, {5, 6, btDouble}});
  auto cyclohexane = Molecule(Atoms(6), Cycle(1, 6));
  auto aromatic = Molecule(Atoms(6), Cycle(1, 6, btAromatic));
  auto ammonium = Molecule({C, N}, Chain(1, 2));
  ammonium->SetCharge(2, 1);
  auto amine = Molecule({C, N}, Chain(1, 2));
  auto carbon13 = Molecule({C, C}, Chain(1, 2));
  carbon13->SetAtWeight(2, 13);
  auto carbon12 = Molecule({C, C}, Chain(1, 2));
  carbon12->SetAtWeight(1, 12);
  carbon12->SetAtWeight(2, 12);
  struct Case {
    const char* name;
    const TCTab &query, &target;
    TMatchOptions options;
    bool found;
  };
  const Case cases[] = {
      {"skeleton", *cyclohexane, *kekule, {}, true},
      {"bond types", *cyclohexane, *kekule, {.CompareBonds = true}, false},
      {"kekule is not aromatic", *aromatic, *kekule, {.CompareBonds = true}, false},
      {"charge ignored", *ammonium, *amine, {}, true},
      {"charge compared", *ammonium, *amine, {.CompareCharges = true}, false},
      {"neutral query on a cation", *amine, *ammonium, {.CompareCharges = true}, false},
      {"isotope ignored", *carbon13, *carbon12, {}, true},
      {"isotope compared", *carbon13, *carbon12, {.CompareIsotopes = true}, false},
      {"no mass number matches any", *amine, *ammonium, {.CompareIsotopes = true}, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TSubstructMatcher(c.query, c.options).Matches(c.target), c.found) << c.name;
}

TEST(SubstructMatcherTest, PiecesEmptyTablesAndOneSidedBonds) {
  auto acetate = Molecule({C, C, O, O, Na}, Chain(1, 2) + Bonds{{2, 3, btDouble}, {2, 4}});
  EXPECT_TRUE(TSubstructMatcher(*Molecule({C, O}, Chain(1, 2))).Matches(*acetate));
  // A query in two pieces may land in one piece or in two.
  EXPECT_EQ(CountMatches(*Molecule({O, Na}, {}), *acetate), (Counts{2, 2}));
  EXPECT_EQ(CountMatches(*Molecule({C, C}, {}), *acetate), (Counts{2, 1}));
  TCTab empty;
  EXPECT_FALSE(TSubstructMatcher(empty).Matches(*acetate));
  EXPECT_FALSE(TSubstructMatcher(*acetate).Matches(empty));
  EXPECT_EQ(TSubstructMatcher(empty).CountUniqueMatches(*acetate), 0);
  EXPECT_FALSE(TSubstructMatcher(*acetate).Matches(*Molecule({C, C, O}, Chain(1, 3))));
  // The bond 1-2 written in atom 1's list only.
  TCTab oneSided;
  Build(oneSided, std::vector<uint8_t>{C, O});
  oneSided.EnterConn(1, 2, btSingle);
  EXPECT_TRUE(TSubstructMatcher(*Molecule({O, C}, Chain(1, 2))).Matches(oneSided));
}

TEST(SubstructMatcherTest, BondSidesThatDisagree) {
  // O1-C2 entered as single from O1 and double from C2; C2-O3 single. With bond types compared
  // the search reads each bond from the atom it places later, so O-C-O is found with O1 placed
  // last, though a start from O1 fails: that failure must not rule O1 out for the other end.
  TCTab target;
  Build(target, std::vector<uint8_t>{O, C, O});
  target.EnterConn(1, 2, btSingle);
  target.EnterConn(2, 1, btDouble);
  target.MakeConnection(2, 3, btSingle);
  EXPECT_TRUE(
      TSubstructMatcher(*Molecule({O, C, O}, Chain(1, 3)), {.CompareBonds = true}).Matches(target));
}

TEST(SubstructMatcherTest, SixtyThreeAtoms) {
  auto chain = Molecule(Atoms(kMaxAtoms), Chain(1, kMaxAtoms));
  EXPECT_EQ(CountMatches(*Molecule(Atoms(3), Chain(1, 3)), *chain), (Counts{122, 61}));
  TAtomMapping mapping;
  ASSERT_TRUE(TSubstructMatcher(*chain).Matches(*chain, &mapping));
  EXPECT_TRUE(mapping[kMaxAtoms] == 1 || mapping[kMaxAtoms] == kMaxAtoms);
}

// --- Random cross-check ---

// Every injective assignment of query atoms to target atoms that keeps elements, charges and
// bonds (with their types): the definition the matcher must meet.
Counts BruteForce(const TCTab& Query, const TCTab& Target) {
  const int nq = Query.GetNAtoms(), nt = Target.GetNAtoms();
  Counts counts{0, 0};
  if (nq == 0 || nt == 0) return counts;
  std::set<std::vector<int>> sets;
  std::vector<int> map(static_cast<size_t>(nq + 1), 0);
  std::vector<bool> used(static_cast<size_t>(nt + 1), false);
  auto fits = [&] {
    for (int a = 1; a <= nq; ++a)
      for (int b = 1; b <= nq; ++b) {
        const uint8_t type = Query.CheckConnect(a, b);
        if (type != 0 && Target.CheckConnect(map[a], map[b]) != type) return false;
      }
    return true;
  };
  auto place = [&](auto& self, int q) -> void {
    if (q > nq) {
      if (!fits()) return;
      ++counts.all;
      std::vector<int> set(map.begin() + 1, map.end());
      std::sort(set.begin(), set.end());
      sets.insert(set);
      return;
    }
    for (int t = 1; t <= nt; ++t) {
      if (used[t] || Query.GetAtNum(q) != Target.GetAtNum(t) ||
          Query.GetCharge(q) != Target.GetCharge(t))
        continue;
      used[t] = true;
      map[q] = t;
      self(self, q + 1);
      used[t] = false;
    }
  };
  place(place, 1);
  counts.unique = static_cast<int64_t>(sets.size());
  return counts;
}

std::unique_ptr<TCTab> RandomMolecule(std::mt19937& Random, int Atoms, int ExtraBonds) {
  auto table = std::make_unique<TCTab>();
  std::uniform_int_distribution<int> element(0, 9), type(1, 2), charge(0, 5);
  for (int i = 1; i <= Atoms; ++i) {
    CTElem atom = Atom(element(Random) < 6 ? C : element(Random) < 5 ? N : O);
    atom.Charge = charge(Random) == 0 ? 1 : 0;
    table->AddAtom(atom);
    // A random tree, then a few ring bonds; a neighbour list never overflows at these sizes.
    if (i > 1 && charge(Random) != 0)
      table->MakeConnection(i, std::uniform_int_distribution<int>(1, i - 1)(Random),
                            static_cast<uint8_t>(type(Random)));
  }
  for (int e = 0; e < ExtraBonds; ++e) {
    std::uniform_int_distribution<int> atom(1, Atoms);
    const int a = atom(Random), b = atom(Random);
    if (a != b) table->MakeConnection(a, b, static_cast<uint8_t>(type(Random)));
  }
  return table;
}

TEST(SubstructMatcherTest, AgreesWithBruteForceOnRandomMolecules) {
  std::mt19937 random(20261212);
  const TMatchOptions exact{.CompareBonds = true, .CompareCharges = true};
  int hits = 0;
  for (int round = 0; round < 400; ++round) {
    auto target = RandomMolecule(random, 4 + round % 5, round % 3);
    auto query = RandomMolecule(random, 1 + round % 4, round % 2);
    const Counts expected = BruteForce(*query, *target);
    const Counts actual = CountMatches(*query, *target, exact);
    ASSERT_EQ(actual, expected) << "round " << round;
    ASSERT_EQ(TSubstructMatcher(*query, exact).Matches(*target), expected.all > 0);
    hits += expected.all > 0;
  }
  EXPECT_GT(hits, 50);  // the check saw hits and misses alike
  EXPECT_LT(hits, 350);
}

TEST(SubstructMatcherTest, OnePreparedTargetServesManyQueries) {
  // Queries of other elements and neighbour counts in turn against one prepared target: each
  // answer must be the one for that query alone, whatever the queries before it.
  std::mt19937 random(7);
  const TMatchOptions exact{.CompareBonds = true, .CompareCharges = true};
  for (int round = 0; round < 100; ++round) {
    auto target = RandomMolecule(random, 5 + round % 4, round % 3);
    const TMatchTarget prepared(*target);
    for (int q = 0; q < 5; ++q) {
      auto query = RandomMolecule(random, 1 + q % 4, q % 2);
      EXPECT_EQ(TSubstructMatcher(*query, exact).Matches(prepared),
                BruteForce(*query, *target).all > 0)
          << "round " << round << ", query " << q;
    }
  }
}

// Larger queries pass the screen first: every piece cut out of a target, with some of its bonds
// left out, must still be found there, also among its explicit hydrogens.
TEST(SubstructMatcherTest, PiecesOfATargetPassItsScreen) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    auto target = RandomMolecule(random, 20 + round % 20, round % 6);
    for (int h = 0; h < round % 4; ++h) {
      target->AddAtom(Atom(1));
      target->MakeConnection(target->GetNAtoms(), 1 + h, btSingle);
    }
    // The first atoms in the order the random tree grew: atom i > 1 hangs on an earlier atom
    // or stands alone, so this is a set of pieces of the target.
    const int atoms = 8 + round % 10;
    TCTab piece;
    for (int i = 1; i <= atoms; ++i) piece.AddAtom(Atom(target->GetAtNum(i)));
    for (int i = 1; i <= atoms; ++i)
      for (int j = i + 1; j <= atoms; ++j)
        if (const uint8_t type = target->CheckConnect(i, j); type != 0 && (i + j) % 5 != 0)
          piece.MakeConnection(i, j, type);
    EXPECT_TRUE(TSubstructMatcher(piece, {.CompareBonds = true}).Matches(*target))
        << "round " << round;
  }
}

}  // namespace
}  // namespace bex
