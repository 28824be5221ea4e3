// Tests of structure chemistry: hydrogen counts (neutral, charged, aromatic, the special
// nitrogen and phosphorus rules), the molecular formula and weight, atom counts, hydrogen
// removal and the ring/chain attribute bits.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "chemdata/BEX_CData.h"
#include "ctab/BEX_cstruct.h"
#include "ctab_molecules.h"
#include "formula/BEX_cform.h"

namespace bex {
namespace {

using namespace bex::testing;

constexpr uint8_t H = 1, B = 5, C = 6, N = 7, O = 8, F = 9, Na = 11, Si = 14, P = 15, S = 16,
                  Cl = 17, Fe = 26, Br = 35, I = 53;

std::vector<int> Hydrogens(const TCTab& Table) {
  std::vector<int> counts;
  for (int i = 1; i <= Table.GetNAtoms(); ++i) counts.push_back(Table.NrHAtoms(i));
  return counts;
}

std::vector<int> Attributes(const TCTab& Table) {
  std::vector<int> bits;
  for (int i = 1; i <= Table.GetNAtoms(); ++i) bits.push_back(Table.GetAttrib(i));
  return bits;
}

// The formula entries 1..FLeng as (atomic number, mass number, count).
std::vector<std::tuple<int, int, int>> Entries(const TFormulaRec& Form) {
  std::vector<std::tuple<int, int, int>> entries;
  for (int k = 1; k <= Form.FLeng; ++k)
    entries.emplace_back(Form.AtNum[k], Form.AtWgt[k], Form.AtCnt[k]);
  return entries;
}

void GiveNominalWeights(TCTab& Table) {
  for (int i = 1; i <= Table.GetNAtoms(); ++i)
    Table.SetAtWeight(i, static_cast<uint8_t>(IntAtWeight(Table.GetAtNum(i))));
}

// Ethanol C-C-O with its six hydrogens stored as atoms 4..9.
std::unique_ptr<TCTab> EthanolWithHydrogens() {
  return Molecule(Atoms(2) + Elements{O} + Atoms(6, H),
                  Chain(1, 3) + Bonds{{1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {3, 9}});
}

struct HydrogenCase {
  std::string name;
  std::unique_ptr<TCTab> table;
  std::vector<std::pair<int, int>> charges;  // (atom, charge)
  std::vector<int> hydrogens;
};

// Sets the case's charges, then checks the count of every atom and their sum.
void ExpectHydrogens(HydrogenCase& Case) {
  for (auto [atom, charge] : Case.charges) Case.table->SetCharge(atom, static_cast<int8_t>(charge));
  EXPECT_EQ(Hydrogens(*Case.table), Case.hydrogens) << Case.name;
  int sum = 0;
  for (int h : Case.hydrogens) sum += h;
  EXPECT_EQ(Case.table->CalcMissingH(), sum) << Case.name;
}

TEST(ChemistryTest, HydrogenCounts) {
  HydrogenCase cases[] = {
      {"ethanol", Molecule({C, C, O}, Chain(1, 3)), {}, {3, 2, 1}},
      {"ethanol, hydrogens stored", EthanolWithHydrogens(), {}, {3, 2, 1, 0, 0, 0, 0, 0, 0}},
      {"benzene, aromatic bonds",
       Molecule(Atoms(6), Cycle(1, 6, btAromatic)),
       {},
       {1, 1, 1, 1, 1, 1}},
      {"benzene, Kekule bonds",
       Molecule(Atoms(6), Bonds{{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}}),
       {},
       {1, 1, 1, 1, 1, 1}},
      {"naphthalene fusion carbons", Naphthalene(btAromatic), {}, {1, 1, 1, 1, 0, 0, 1, 1, 1, 1}},
      {"pyridine", Molecule({N, C, C, C, C, C}, Cycle(1, 6, btAromatic)), {}, {0, 1, 1, 1, 1, 1}},
      {"acetonitrile", Molecule({C, C, N}, Bonds{{1, 2}, {2, 3, btTriple}}), {}, {3, 0, 0}},
      {"methyl isocyanide", Molecule({C, N, C}, Bonds{{1, 2}, {2, 3, btTriple}}), {}, {3, -1, 1}},
      {"phosphine oxide",
       Molecule({P, C, C, O}, Bonds{{1, 2}, {1, 3}, {1, 4, btDouble}}),
       {},
       {1, 3, 3, 0}},
      {"trimethylphosphine",
       Molecule({P, C, C, C}, Bonds{{1, 2}, {1, 3}, {1, 4}}),
       {},
       {0, 3, 3, 3}},
      {"phosphine alone", Molecule({P}, {}), {}, {3}},
      {"iron keeps only stored hydrogens",
       Molecule({Fe, C, C, H}, Bonds{{1, 2}, {1, 3}, {1, 4}}),
       {},
       {1, 3, 3, 0}},
      {"borane, silane, halides",
       Molecule({B, Si, F, Cl, Br, I, S}, {}),
       {},
       {3, 4, 1, 1, 1, 1, 2}},
      // Charged atoms: the charge adds to the count.
      {"methylammonium", Molecule({N, C}, Bonds{{1, 2}}), {{1, 1}}, {3, 3}},
      {"methoxide", Molecule({O, C}, Bonds{{1, 2}}), {{1, -1}}, {0, 3}},
      {"tetramethylammonium",
       Molecule({N, C, C, C, C}, Bonds{{1, 2}, {1, 3}, {1, 4}, {1, 5}}),
       {{1, 1}},
       {0, 3, 3, 3, 3}},
      {"nitromethane, charge-separated",
       Molecule({C, N, O, O}, Bonds{{1, 2}, {2, 3, btDouble}, {2, 4}}),
       {{2, 1}, {4, -1}},
       {3, 0, 0, 0}},
      // A positive charge counts toward the valence before the test, so these onium atoms keep
      // the hydrogen their label shows ("NH+", "OH+").
      {"trimethylammonium",
       Molecule({N, C, C, C}, Bonds{{1, 2}, {1, 3}, {1, 4}}),
       {{1, 1}},
       {1, 3, 3, 3}},
      {"dimethyloxonium", Molecule({O, C, C}, Bonds{{1, 2}, {1, 3}}), {{1, 1}}, {1, 3, 3}},
      {"pyridinium",
       Molecule({N, C, C, C, C, C}, Cycle(1, 6, btAromatic)),
       {{1, 1}},
       {1, 1, 1, 1, 1, 1}},
  };
  for (HydrogenCase& c : cases) ExpectHydrogens(c);
}

// A charged atom bonds like the neutral element with its number of outer electrons. Each case
// was counted wrongly while the charge was simply added to the neutral valence (or ignored).
TEST(ChemistryTest, ChargedAtomsBondByTheirOuterElectrons) {
  constexpr uint8_t Zn = 30;
  HydrogenCase cases[] = {
      // Metal cations: no valence, so no implicit hydrogen whatever the charge (was 1, 2, 3).
      {"sodium cation", Molecule({Na}, {}), {{1, 1}}, {0}},
      {"zinc dication", Molecule({Zn}, {}), {{1, 2}}, {0}},
      {"iron(III) with a stored hydrogen", Molecule({Fe, H}, Bonds{{1, 2}}), {{1, 3}}, {1, 0}},
      // Carbon and silicon cations bond three times (was 2 and 5).
      {"tert-butyl cation",
       Molecule({C, C, C, C}, Bonds{{1, 2}, {1, 3}, {1, 4}}),
       {{1, 1}},
       {0, 3, 3, 3}},
      {"methyl cation", Molecule({C}, {}), {{1, 1}}, {3}},
      {"trimethylsilylium",
       Molecule({Si, C, C, C}, Bonds{{1, 2}, {1, 3}, {1, 4}}),
       {{1, 1}},
       {0, 3, 3, 3}},
      // Boron anions bond four times, boron cations twice (was 2, 0 and 2).
      {"borohydride", Molecule({B}, {}), {{1, -1}}, {4}},
      {"trimethylborohydride",
       Molecule({B, C, C, C}, Bonds{{1, 2}, {1, 3}, {1, 4}}),
       {{1, -1}},
       {1, 3, 3, 3}},
      {"dimethylborinium", Molecule({B, C, C}, Bonds{{1, 2}, {1, 3}}), {{1, 1}}, {0, 3, 3}},
      // The neutral phosphorus rule (bond orders 4 give one hydrogen) is not for P+ (was 1).
      {"tetramethylphosphonium",
       Molecule({P, C, C, C, C}, Bonds{{1, 2}, {1, 3}, {1, 4}, {1, 5}}),
       {{1, 1}},
       {0, 3, 3, 3, 3}},
      // The neutral isocyanide rule is not for N+: with its charges drawn the group balances
      // (was -1 on the nitrogen, one hydrogen short in all).
      {"isocyanide, charges drawn",
       Molecule({C, N, C}, Bonds{{1, 2}, {2, 3, btTriple}}),
       {{2, 1}, {3, -1}},
       {3, 0, 0}},
      // Charges that fill or empty the outer shell leave no hydrogen (was -1, -1 and 8).
      {"oxide bonded to carbon", Molecule({O, C}, Bonds{{1, 2}}), {{1, -2}}, {0, 3}},
      {"carbon charged -5", Molecule({C}, {}), {{1, -5}}, {0}},
      {"nitrogen charged +6", Molecule({N, C}, Bonds{{1, 2}}), {{1, 6}}, {0, 3}},
  };
  for (HydrogenCase& c : cases) ExpectHydrogens(c);
}

// The isocyanide rule (-1 on the nitrogen, for the hydrogen its one-neighbour carbon counts too
// many) is for R-N#C only. A nitrile nitrogen whose carbon has no other neighbour is saturated
// (was -1, so HCN lost its hydrogen and a cyanide salt one of its cation's).
TEST(ChemistryTest, NitrileNitrogenIsNotAnIsocyanide) {
  HydrogenCase cases[] = {
      {"hydrogen cyanide", Molecule({C, N}, Bonds{{1, 2, btTriple}}), {}, {1, 0}},
      {"cyanide", Molecule({C, N}, Bonds{{1, 2, btTriple}}), {{1, -1}}, {0, 0}},
      {"tetramethylammonium cyanide",
       Molecule({N, C, C, C, C, C, N}, Bonds{{1, 2}, {1, 3}, {1, 4}, {1, 5}, {6, 7, btTriple}}),
       {{1, 1}, {6, -1}},
       {0, 3, 3, 3, 3, 0, 0}},
      {"methyl isocyanide, as before",
       Molecule({C, N, C}, Bonds{{1, 2}, {2, 3, btTriple}}),
       {},
       {3, -1, 1}},
  };
  for (HydrogenCase& c : cases) ExpectHydrogens(c);
}

TEST(ChemistryTest, HydrogenCountOutsideTheTableIsZero) {
  auto ethanol = Molecule({C, C, O}, Chain(1, 3));
  EXPECT_EQ(ethanol->NrHAtoms(0), 0);
  EXPECT_EQ(ethanol->NrHAtoms(4), 0);
  EXPECT_EQ(Molecule({}, {})->CalcMissingH(), 0);
}

TEST(ChemistryTest, EthanolFormulaAndWeightWithAndWithoutStoredHydrogens) {
  const double expectedWeight = 6 * ChemAtWeight(H) + 2 * ChemAtWeight(C) + ChemAtWeight(O);
  const std::vector<std::tuple<int, int, int>> expected = {{C, 12, 2}, {H, 1, 6}, {O, 16, 1}};
  std::unique_ptr<TCTab> tables[] = {Molecule({C, C, O}, Chain(1, 3)), EthanolWithHydrogens()};
  for (auto& table : tables) {
    GiveNominalWeights(*table);
    TFormulaRec form;
    ASSERT_TRUE(table->CalcMolecularFormula(form));
    EXPECT_EQ(Entries(form), expected);
    EXPECT_DOUBLE_EQ(table->CalcChemMolWeight(), expectedWeight);
  }
}

TEST(ChemistryTest, FormulaOrderIsotopesAndUnknownAtoms) {
  // Unbonded atoms: every element of the valence table gets its hydrogens.
  auto table = Molecule({Na, I, Br, Cl, F, P, S, O, N, C, Si, C, 0}, {});
  GiveNominalWeights(*table);
  table->SetAtWeight(12, 13);
  TFormulaRec form;
  ASSERT_TRUE(table->CalcMolecularFormula(form));
  const int hydrogens = 1 + 1 + 1 + 1 + 3 + 2 + 2 + 3 + 4 + 4 + 4;
  const std::vector<std::tuple<int, int, int>> expected = {
      {C, 12, 1}, {C, 13, 1},  {H, 1, hydrogens}, {N, 14, 1},  {O, 16, 1},  {S, 32, 1}, {P, 31, 1},
      {F, 19, 1}, {Cl, 35, 1}, {Br, 79, 1},       {I, 127, 1}, {Na, 23, 1}, {Si, 28, 1}};
  EXPECT_EQ(Entries(form), expected);
  EXPECT_DOUBLE_EQ(table->CalcChemMolWeight(),
                   hydrogens * ChemAtWeight(H) + 2 * ChemAtWeight(C) + ChemAtWeight(Na) +
                       ChemAtWeight(I) + ChemAtWeight(Br) + ChemAtWeight(Cl) + ChemAtWeight(F) +
                       ChemAtWeight(P) + ChemAtWeight(S) + ChemAtWeight(O) + ChemAtWeight(N) +
                       ChemAtWeight(Si));
}

TEST(ChemistryTest, MonoisotopicWeightWeighsEachAtomsIsotope) {
  const double h1 = IsotopeMass(H, 1), d = IsotopeMass(H, 2), c13 = IsotopeMass(C, 13),
               o16 = IsotopeMass(O, 16);
  const double ethanol = 24.0 + 6 * h1 + o16;
  auto implicit = Molecule({C, C, O}, Chain(1, 3));  // mass numbers 0: the most abundant
  EXPECT_NEAR(implicit->CalcMonoisotopicMolWeight(), ethanol, 1e-9);
  GiveNominalWeights(*implicit);
  EXPECT_NEAR(implicit->CalcMonoisotopicMolWeight(), ethanol, 1e-9);
  implicit->SetAtWeight(1, 13);
  EXPECT_NEAR(implicit->CalcMonoisotopicMolWeight(), ethanol - 12.0 + c13, 1e-9);

  auto stored = EthanolWithHydrogens();
  EXPECT_NEAR(stored->CalcMonoisotopicMolWeight(), ethanol, 1e-9);
  stored->SetAtWeight(9, 2);  // the hydroxyl hydrogen becomes deuterium
  EXPECT_NEAR(stored->CalcMonoisotopicMolWeight(), ethanol - h1 + d, 1e-9);
  EXPECT_DOUBLE_EQ(stored->CalcChemMolWeight(), 6 * ChemAtWeight(H) + 2 * ChemAtWeight(C) +
                                                    ChemAtWeight(O));  // mass numbers ignored
}

TEST(ChemistryTest, MonoisotopicWeightOfUnknownAtomsOrIsotopesIsZero) {
  EXPECT_EQ(Molecule({}, {})->CalcMonoisotopicMolWeight(), 0.0);
  EXPECT_EQ(Molecule({C, 0}, Bonds{{1, 2}})->CalcMonoisotopicMolWeight(), 0.0);
  auto unlisted = Molecule({C, O}, Bonds{{1, 2}});
  unlisted->SetAtWeight(1, 15);
  EXPECT_EQ(unlisted->CalcMonoisotopicMolWeight(), 0.0);
}

TEST(ChemistryTest, ChemicalWeightFromEitherWeightTable) {
  auto ethanol = Molecule({C, C, O}, Chain(1, 3));
  EXPECT_EQ(ethanol->CalcChemMolWeight(wtClassic), ethanol->CalcChemMolWeight());
  EXPECT_DOUBLE_EQ(ethanol->CalcChemMolWeight(wtStandard2021), 6 * 1.008 + 2 * 12.011 + 15.999);
}

TEST(ChemistryTest, FormulaOfNoAtomsOrOnlyStoredHydrogensIsEmpty) {
  TFormulaRec form;
  form.FLeng = 3;
  form.AtNum[1] = 99;
  ASSERT_TRUE(Molecule({}, {})->CalcMolecularFormula(form));
  EXPECT_EQ(form.FLeng, 0);
  EXPECT_EQ(form.AtNum[1], 99);  // entries above FLeng keep what they held
  form.FLeng = 3;
  ASSERT_TRUE(Molecule({H, H}, Bonds{{1, 2}})->CalcMolecularFormula(form));
  EXPECT_EQ(form.FLeng, 0);
  EXPECT_EQ(Molecule({H, H}, Bonds{{1, 2}})->CalcChemMolWeight(), 0.0);
}

TEST(ChemistryTest, MoreThanTwentyKindsLeaveTheFormulaUntouched) {
  // Twenty carbon isotopes and the implicit hydrogens make 21 kinds.
  auto table = Molecule(Atoms(20), {});
  for (int i = 1; i <= 20; ++i) table->SetAtWeight(i, static_cast<uint8_t>(i));
  TFormulaRec form;
  form.FLeng = 7;
  form.AtNum[1] = 42;
  const TFormulaRec before = form;
  EXPECT_FALSE(table->CalcMolecularFormula(form));
  EXPECT_EQ(form, before);

  for (int i = 1; i <= 20; ++i) table->SetCharge(i, -4);  // no implicit hydrogens: 20 kinds
  ASSERT_TRUE(table->CalcMolecularFormula(form));
  EXPECT_EQ(form.FLeng, 20);
}

TEST(ChemistryTest, AtomCountsAndUnconnectedAtoms) {
  auto ethanol = EthanolWithHydrogens();
  EXPECT_EQ(ethanol->AtomCount(C), 2);
  EXPECT_EQ(ethanol->AtomCount(H), 6);
  EXPECT_EQ(ethanol->AtomCount(N), 0);
  EXPECT_FALSE(ethanol->ContainsUnconnectedAtom());
  EXPECT_FALSE(Molecule({}, {})->ContainsUnconnectedAtom());
  EXPECT_TRUE(Molecule({C, C, Na}, Bonds{{1, 2}})->ContainsUnconnectedAtom());
}

TEST(ChemistryTest, RemoveHydrogenKeepsFormulaAndBridges) {
  auto ethanol = EthanolWithHydrogens();
  TFormulaRec before, after;
  ASSERT_TRUE(ethanol->CalcMolecularFormula(before));
  ethanol->RemoveHydrogen();
  ASSERT_EQ(ethanol->GetNAtoms(), 3);
  EXPECT_EQ(ethanol->AtomCount(H), 0);
  ASSERT_TRUE(ethanol->CalcMolecularFormula(after));
  EXPECT_EQ(Entries(after), Entries(before));

  // A bridging hydrogen between two borons leaves the borons bonded.
  auto bridged = Molecule({B, H, B, H}, Bonds{{1, 2}, {2, 3}, {3, 4}});
  bridged->RemoveHydrogen();
  ASSERT_EQ(bridged->GetNAtoms(), 2);
  EXPECT_EQ(bridged->CheckConnect(1, 2), btSingle);
  EXPECT_EQ(bridged->CheckConnect(2, 1), btSingle);
}

TEST(ChemistryTest, AttributeBits) {
  struct Case {
    std::string name;
    std::unique_ptr<TCTab> table;
    int rings;
    std::vector<int> bits;
  };
  Case cases[] = {
      {"cyclohexane", Molecule(Atoms(6), Cycle(1, 6)), 1, std::vector<int>(6, 0x28)},
      {"cyclopropane", Molecule(Atoms(3), Cycle(1, 3)), 1, {0x22, 0x22, 0x22}},
      {"naphthalene",
       Naphthalene(),
       2,
       {0x28, 0x28, 0x28, 0x28, 0xB8, 0xB8, 0x28, 0x28, 0x28, 0x28}},
      // The spiro atom lies in a five- and a six-membered ring.
      {"spiro[4.5]decane",
       SpiroDecane(),
       2,
       {0xBC, 0x28, 0x28, 0x28, 0x28, 0x28, 0x24, 0x24, 0x24, 0x24}},
      {"propane", Molecule(Atoms(3), Chain(1, 3)), 0, {0x41, 0x01, 0x41}},
      {"isobutane", Molecule(Atoms(4), Bonds{{1, 2}, {1, 3}, {1, 4}}), 0, {0x11, 0x41, 0x41, 0x41}},
      {"toluene",
       Molecule(Atoms(7), Cycle(1, 6) + Bonds{{1, 7}}),
       1,
       {0x38, 0x28, 0x28, 0x28, 0x28, 0x28, 0x41}},
      {"lone atom", Molecule({Na}, {}), 0, {0x01}},
  };
  for (Case& c : cases) {
    for (int i = 1; i <= c.table->GetNAtoms(); ++i) c.table->SetAttrib(i, 0xFF);
    EXPECT_EQ(c.table->CalcAttributes(), c.rings) << c.name;
    EXPECT_EQ(Attributes(*c.table), c.bits) << c.name;
  }
}

}  // namespace
}  // namespace bex
