// Tests of structure comparison, the element-count containment test, the classic substructure
// search with its trace file (and the faults it no longer has), and the atom template.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ctab/BEX_cstruct.h"
#include "ctab_molecules.h"

namespace bex {
namespace {

using namespace bex::testing;

constexpr uint8_t H = 1, C = 6, N = 7, O = 8, Na = 11, S = 16;

std::vector<int> Marked(const AtFlagType& Flags) {
  std::vector<int> atoms;
  for (int i = 1; i <= kMaxAtoms; ++i)
    if (Flags[i] != 0) atoms.push_back(i);
  return atoms;
}

std::vector<std::string> Lines(const std::string& Path) {
  std::ifstream in(Path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// --- CompareWith ---

TEST(CompareWithTest, CopiesAndLetterCaseAgree) {
  auto ethanol = Molecule({C, C, O}, Chain(1, 3));
  ethanol->SetStrucName("Ethanol");
  TCTab copy;
  copy.CopyFrom(*ethanol);
  EXPECT_EQ(ethanol->CompareWith(copy), 0);
  copy.SetStrucName("ETHANOL");
  EXPECT_EQ(ethanol->CompareWith(copy), 0);
  copy.SetStrucName("Ethanol 2");
  EXPECT_EQ(ethanol->CompareWith(copy), cbStrucName);
}

TEST(CompareWithTest, EachFieldSetsItsBit) {
  struct Case {
    const char* name;
    void (*change)(TCTab&);
    uint16_t bits;
  };
  const Case cases[] = {
      {"units", [](TCTab& t) { t.SetCoordUnits(cuAngstrom); }, cbCoordUnits},
      {"CAS", [](TCTab& t) { t.SetCASNr("7732-18-5"); }, cbCASNr},
      {"element", [](TCTab& t) { t.SetAtNum(2, N); }, cbAtNum},
      {"isotope", [](TCTab& t) { t.SetAtWeight(1, 13); }, cbAtWeight},
      {"label", [](TCTab& t) { t.SetAtFlag(1, 5); }, cbAtFlag},
      {"attributes", [](TCTab& t) { t.SetAttrib(1, abChain); }, cbAttrib},
      {"charge", [](TCTab& t) { t.SetCharge(3, -1); }, cbCharge},
      {"x", [](TCTab& t) { t.SetCoords(1, 1, 0.5f); }, cbCoordX},
      {"y", [](TCTab& t) { t.SetCoords(1, 2, 0.5f); }, cbCoordY},
      {"z", [](TCTab& t) { t.SetCoords(1, 3, 0.5f); }, cbCoordZ},
      {"bond type", [](TCTab& t) { t.MakeConnection(2, 3, btDouble); }, cbTypConn},
  };
  for (const Case& c : cases) {
    auto original = Molecule({C, C, O}, Chain(1, 3));
    auto changed = Molecule({C, C, O}, Chain(1, 3));
    c.change(*changed);
    EXPECT_EQ(original->CompareWith(*changed), c.bits) << c.name;
  }
}

TEST(CompareWithTest, NeighbourOrderCountsSlotBySlot) {
  // Atom 2 lists 1 then 3 in one table, 3 then 1 in the other.
  auto forward = Molecule({C, C, O}, {{2, 1}, {2, 3, btDouble}});
  auto backward = Molecule({C, C, O}, {{2, 3, btDouble}, {2, 1}});
  EXPECT_EQ(forward->CompareWith(*backward), cbConnTo | cbTypConn);
  auto backwardSameTypes = Molecule({C, C, O}, {{2, 3}, {2, 1}});
  auto forwardSameTypes = Molecule({C, C, O}, {{2, 1}, {2, 3}});
  EXPECT_EQ(forwardSameTypes->CompareWith(*backwardSameTypes), cbConnTo);
}

TEST(CompareWithTest, AnExtraAtomDiffersFromTheClearedEntry) {
  auto ethane = Molecule({C, C}, Chain(1, 2));
  auto ethanol = Molecule({C, C, O}, Chain(1, 3));
  // Atom 2 gains a neighbour; atom 3 differs from the cleared entry in element and bonds.
  EXPECT_EQ(ethane->CompareWith(*ethanol), cbNAtoms | cbAtNum | cbConnTo | cbTypConn);
}

// --- SumForContained ---

TEST(SumForContainedTest, CountsEveryElement) {
  auto ethanol = Molecule({C, C, O}, Chain(1, 3));
  EXPECT_TRUE(ethanol->SumForContained(*Molecule({C, O}, Chain(1, 2))));
  EXPECT_FALSE(ethanol->SumForContained(*Molecule({C, C, O, O}, Chain(1, 4))));
  EXPECT_FALSE(ethanol->SumForContained(*Molecule(Atoms(4), Chain(1, 4))));
  EXPECT_TRUE(ethanol->SumForContained(*ethanol));
}

// --- SearchSubStruc ---

// Runs in a directory of its own, where the trace file appears.
class SearchSubStrucTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FOld = std::filesystem::current_path();
    FDir = std::filesystem::temp_directory_path() /
           ("chemdesk_subst_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(FDir);
    std::filesystem::current_path(FDir);
  }
  void TearDown() override {
    std::filesystem::current_path(FOld);
    std::filesystem::remove_all(FDir);
  }
  static bool TraceExists() { return std::filesystem::exists("substrct.txt"); }

  std::filesystem::path FOld, FDir;
};

TEST_F(SearchSubStrucTest, FindsTheQueryAndMarksItsAtoms) {
  auto ethanol = Molecule({C, C, O}, Chain(1, 3));
  AtFlagType matched;
  EXPECT_TRUE(ethanol->SearchSubStruc(*Molecule({C, O}, Chain(1, 2)), matched, true));
  EXPECT_EQ(Marked(matched), (std::vector<int>{2, 3}));
}

TEST_F(SearchSubStrucTest, BondTypesCountOnlyWhenAsked) {
  auto ethanol = Molecule({C, C, O}, Chain(1, 3));
  auto carbonyl = Molecule({C, O}, Chain(1, 2, btDouble));
  AtFlagType matched;
  EXPECT_FALSE(ethanol->SearchSubStruc(*carbonyl, matched, true));
  EXPECT_TRUE(ethanol->SearchSubStruc(*carbonyl, matched, false));
}

TEST_F(SearchSubStrucTest, EveryBranchMustMatchInOneArrangement) {
  // 2-methylpropan-1-ol (O1 C2 C3 C4 C5) is not in 2-methoxypropan-1-ol (O1 C2 C3 C4 O5 C6).
  auto query = Molecule({O, C, C, C, C}, Chain(1, 3) + Bonds{{3, 4}, {3, 5}});
  auto target = Molecule({O, C, C, C, O, C}, Chain(1, 3) + Bonds{{3, 4}, {3, 5}, {5, 6}});
  AtFlagType matched;
  EXPECT_FALSE(target->SearchSubStruc(*query, matched, false));
}

TEST_F(SearchSubStrucTest, MoreRingsInTheQueryEndBeforeAnyStep) {
  auto cyclohexanol = Molecule({C, C, C, C, C, C, O}, Cycle(1, 6) + Bonds{{1, 7}});
  AtFlagType matched;
  matched[4] = 9;
  EXPECT_FALSE(Molecule({C, C, C, C, C, C, C, O}, Chain(1, 8))
                   ->SearchSubStruc(*cyclohexanol, matched, false));
  EXPECT_EQ(matched[4], 9);
  EXPECT_FALSE(TraceExists());
}

TEST_F(SearchSubStrucTest, TraceHasFourLinesPerStep) {
  auto ethanol = Molecule({C, C, O}, Chain(1, 3));
  AtFlagType matched;
  ASSERT_TRUE(ethanol->SearchSubStruc(*Molecule({C, O}, Chain(1, 2)), matched, false));
  ASSERT_TRUE(ethanol->SearchSubStruc(*Molecule({C, O}, Chain(1, 2)), matched, false));
  const std::vector<std::string> lines = Lines("substrct.txt");
  // Two searches of two steps each: start at the oxygen (target 3, query 2), then its carbon.
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "level=0  0 0 3 2");
  EXPECT_EQ(lines[1], "TRUE FALSE");
  EXPECT_EQ(lines[2], "level=1  3 2 2 1");
  EXPECT_EQ(lines[5], "--------------");
  EXPECT_EQ(lines[6], "final: TRUE");
  EXPECT_EQ(lines[8], "level=0  0 0 3 2");
}

TEST_F(SearchSubStrucTest, TraceCanBeSwitchedOff) {
  auto ethanol = Molecule({C, C, O}, Chain(1, 3));
  EXPECT_TRUE(ethanol->GetSubstrucTrace());
  ethanol->SetSubstrucTrace(false);
  AtFlagType matched;
  EXPECT_TRUE(ethanol->SearchSubStruc(*Molecule({C, O}, Chain(1, 2)), matched, false));
  EXPECT_FALSE(TraceExists());
}

TEST_F(SearchSubStrucTest, EmptyQueryOrTargetGivesFalse) {
  auto ethanol = Molecule({C, C, O}, Chain(1, 3));
  TCTab empty;
  AtFlagType matched;
  matched[1] = 7;
  EXPECT_FALSE(ethanol->SearchSubStruc(empty, matched, false));
  EXPECT_FALSE(empty.SearchSubStruc(*ethanol, matched, false));
  EXPECT_EQ(matched[1], 7);
}

// Each of these was matched, or refused, wrongly before the mend named.
TEST_F(SearchSubStrucTest, MendedFaults) {
  struct Case {
    const char* fault;
    std::unique_ptr<TCTab> query, target;
    bool found;
  };
  Case cases[] = {
      // O-C-C-C-C in an oxygen on a cyclopropane (plus a methyl): the last query carbon would
      // take the ring atom the path started from.
      {"a target atom used twice on one path", Molecule({O, C, C, C, C}, Chain(1, 5)),
       Molecule({O, C, C, C, C}, Bonds{{1, 2}} + Cycle(2, 3) + Bonds{{2, 5}}), false},
      // Sodium acetate as two ions: bonds - atoms + 1 is -1, below the query's 0.
      {"a salt refused by its ring count", Molecule({C, O}, Chain(1, 2)),
       Molecule({C, C, O, O, Na}, Chain(1, 2) + Bonds{{2, 3, btDouble}, {2, 4}}), true},
      // An atom of unknown symbol (element 0) took the element tally's free pair, which the next
      // element then took over: the table's element counts no longer held its own.
      {"an unknown element in the element counts", Molecule({0, 17}, Chain(1, 2)),
       Molecule({0, 17}, Chain(1, 2)), true},
  };
  for (Case& c : cases) {
    c.target->SetSubstrucTrace(false);
    AtFlagType matched;
    EXPECT_EQ(c.target->SearchSubStruc(*c.query, matched, false), c.found) << c.fault;
  }
}

// A sulfur with ten methyls: the start step reads all ten slots and no more, and a step reached
// from one neighbour holds the other nine.
TEST_F(SearchSubStrucTest, AtomsWithTenNeighbours) {
  Bonds star;
  for (int i = 2; i <= 11; ++i) star.push_back({1, i});
  auto sulfur = Molecule(Elements{S} + Atoms(10), star);
  auto withArm = Molecule(Elements{S} + Atoms(10) + Elements{O}, star + Bonds{{2, 12}});
  sulfur->SetSubstrucTrace(false);
  withArm->SetSubstrucTrace(false);
  AtFlagType matched;
  EXPECT_TRUE(sulfur->SearchSubStruc(*sulfur, matched, false));
  EXPECT_EQ(Marked(matched).size(), 11u);
  // Starting at the oxygen, the step onto the sulfur extends over nine further neighbours.
  EXPECT_TRUE(withArm->SearchSubStruc(*withArm, matched, false));
  EXPECT_EQ(Marked(matched).size(), 12u);
}

// Each pair of neighbours is stepped once: a phosphorus with ten neighbours of ten elements
// used to run through up to 10! arrangements of them (seconds) before the one that fits.
TEST_F(SearchSubStrucTest, EachPairOfNeighboursIsSteppedOnce) {
  Elements elements{15};
  Bonds star;
  for (uint8_t i = 0; i < 10; ++i) {
    elements.push_back(static_cast<uint8_t>(17 + 2 * i));
    star.push_back({1, i + 2});
  }
  auto phosphorus = Molecule(elements, star);
  AtFlagType matched;
  EXPECT_TRUE(phosphorus->SearchSubStruc(*phosphorus, matched, false));
  EXPECT_EQ(Marked(matched).size(), 11u);
  // Four trace lines per step: the start, then at most every pairing of the ten neighbours.
  EXPECT_LE(Lines("substrct.txt").size(), 4u * (1 + 10 * 10));
}

// The marks show the match found and nothing else: trying the arrangements one by one used to
// leave a carbon of a failed arrangement marked too, five atoms for a query of four.
TEST_F(SearchSubStrucTest, MarksOnlyTheAtomsOfTheMatch) {
  auto query = Molecule({O, C, C, N}, Bonds{{1, 2}, {2, 3}, {2, 4}});
  auto target = Molecule({O, C, C, N, C}, Bonds{{1, 2}, {2, 3}, {2, 4}, {2, 5}});
  target->SetSubstrucTrace(false);
  AtFlagType matched;
  ASSERT_TRUE(target->SearchSubStruc(*query, matched, false));
  EXPECT_EQ(Marked(matched).size(), 4u);
  EXPECT_EQ(matched[1] + matched[2] + matched[4], 3);  // O, its carbon and N
  // A search that runs and fails leaves no marks: here the nitrogen hangs on the wrong carbon.
  EXPECT_FALSE(target->SearchSubStruc(*Molecule({O, C, C, N}, Chain(1, 4)), matched, false));
  EXPECT_TRUE(Marked(matched).empty());
}

// The documented limit of the heuristic: the two arms of the nitrogen each find the one ring
// sulfur in turn, although the query needs two.
TEST_F(SearchSubStrucTest, SiblingBranchesMayShareATargetAtom) {
  auto query = Molecule({N, C, S, C, S}, Bonds{{1, 2}, {2, 3}, {1, 4}, {4, 5}});
  auto target = Molecule({N, C, S, C, S}, Cycle(1, 4));  // atom 5 stands alone
  target->SetSubstrucTrace(false);
  AtFlagType matched;
  EXPECT_TRUE(target->SearchSubStruc(*query, matched, false));
  EXPECT_FALSE(TSubstructMatcher(*query).Matches(*target));
}

// --- MatchAtomTemplate ---

TEST(MatchAtomTemplateTest, FiltersByElementNeighboursAndBonds) {
  // Acetic acid: C1-C2(=O3)-O4, and a lone hydrogen 5.
  auto acid = Molecule({C, C, O, O, H}, Bonds{{1, 2}, {2, 3, btDouble}, {2, 4}});
  auto list = [&](int8_t An, int8_t Nb, std::vector<uint8_t> Types) {
    BondListType typB;
    for (size_t k = 0; k < Types.size(); ++k) typB[static_cast<int>(k + 1)] = Types[k];
    AtListType found;
    found.AtList[40] = 99;
    acid->MatchAtomTemplate(An, Nb, typB, found);
    EXPECT_EQ(found.AtList[40], 0);
    return std::vector<int>(found.AtList.begin(), found.AtList.begin() + found.NrAtoms);
  };
  EXPECT_EQ(list(O, 1, {}), (std::vector<int>{3, 4}));
  EXPECT_EQ(list(-C, 0, {}), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(list(0, 0, {}), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(list(0, -1, {}), (std::vector<int>{2, 5}));
  EXPECT_EQ(list(0, 0, {btDouble}), (std::vector<int>{2, 3}));
  EXPECT_EQ(list(C, 0, {btSingle, btDouble}), (std::vector<int>{2}));
  EXPECT_EQ(list(C, 0, {btSingle, btSingle}), (std::vector<int>{2}));
  // One single bond cannot stand for two entries: the carbonyl carbon has two, not three.
  EXPECT_EQ(list(C, 0, {btSingle, btSingle, btSingle}), std::vector<int>{});
  EXPECT_EQ(list(O, 0, {btSingle, btSingle}), std::vector<int>{});
}

}  // namespace
}  // namespace bex
