// Tests of perception/: the aromaticity model over single and fused rings, Kekulé forms of
// aromatic bond codes, canonical ranks and the identity key.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "perception/Perception.h"
#include "records/Smiles.h"

namespace bex {
namespace {

// A table in Kekulé form from a SMILES written without lower-case atoms.
TMolRecord FromSmiles(const std::string& Smiles) {
  // ReadSmiles is checked with a non-fatal expectation, so a SMILES that fails to parse still
  // returns a record and the loop over cases goes on; the failure message carries the reader's
  // Error text.
  TMolRecord record;
  EXPECT_TRUE(ReadSmiles(Smiles, record)) << Smiles << ": " << record.Error;
  return record;
}

// One row of the aromaticity table: a label printed on failure, a SMILES in Kekulé form, and how
// many atoms perception should mark aromatic.
struct TAromaticCase {
  std::string Name, Smiles;
  int AromaticAtoms;
};

TEST(Aromaticity, HueckelRuleOverRingsAndFusedSystems) {
  // Counts are of atoms, not rings: indole expects 9 for a five-ring and a six-ring sharing two
  // atoms, biphenyl 12 for two separate rings, and ring systems with the wrong electron count,
  // such as cyclobutadiene or p-benzoquinone, expect 0.
  const TAromaticCase cases[] = {
      {"benzene", "C1=CC=CC=C1", 6},
      {"cyclohexa-1,3-diene", "C1=CC=CCC1", 0},
      {"cyclobutadiene", "C1=CC=C1", 0},
      {"cyclooctatetraene", "C1=CC=CC=CC=C1", 0},
      {"pyridine", "C1=CC=NC=C1", 6},
      {"pyrrole", "C1=CNC=C1", 5},
      {"furan", "C1=COC=C1", 5},
      {"thiophene", "C1=CSC=C1", 5},
      {"cyclopentadiene", "C1=CCC=C1", 0},
      {"cyclopentadienyl anion", "C1=C[CH-]C=C1", 5},
      {"tropylium", "C1=CC=C[CH+]C=C1", 7},
      {"2-pyridone", "O=C1C=CC=CN1", 6},
      {"p-benzoquinone", "O=C1C=CC(=O)C=C1", 0},
      {"naphthalene", "C1=CC=C2C=CC=CC2=C1", 10},
      {"azulene (only the 10-electron perimeter)", "C1=CC2=CC=CC=CC2=C1", 10},
      {"indole", "C1=CC=C2NC=CC2=C1", 9},
      {"biphenyl", "C1=CC=C(C=C1)C1=CC=CC=C1", 12},
      {"fulvene (exocyclic C=C)", "C=C1C=CC=C1", 0},
      {"caffeine", "CN1C=NC2=C1C(=O)N(C)C(=O)N2C", 9},
  };
  for (const TAromaticCase& c : cases) {
    const TMolRecord record = FromSmiles(c.Smiles);
    // Atoms is read as a bit set with one bit per aromatic atom, so popcount gives the count;
    // pyrrole, for example, must set exactly 5 bits.
    EXPECT_EQ(std::popcount(PerceiveAromaticity(record.Table()).Atoms), c.AromaticAtoms) << c.Name;
  }
}

// A ring of the given elements joined by aromatic bond codes, as some files give them.
void AromaticRing(const std::vector<uint8_t>& Elements, TCTab& table) {
  // The table is cleared first so it can be reused, and atoms are then numbered from 1 in the
  // order they are added.
  table.Clear();
  for (uint8_t atNum : Elements) {
    CTElem atom;
    atom.AtNum = atNum;
    table.AddAtom(atom);
  }
  const int32_t n = static_cast<int32_t>(Elements.size());
  // at % n + 1 closes the ring: for n = 6, atom 6 links to 6 % 6 + 1 = 1, and every other atom
  // links to the next one.
  for (int32_t at = 1; at <= n; ++at) table.MakeConnection(at, at % n + 1, btAromatic);
}

// Counts how many of the atom's kMaxConn connection slots hold the double-bond code.
int DoubleBondsOf(const TCTab& Table, int32_t At) {
  int doubles = 0;
  for (int32_t k = 1; k <= kMaxConn; ++k) doubles += Table.GetTypConn(At, k) == btDouble;
  return doubles;
}

TEST(Kekulize, AromaticCodesBecomeAlternatingBonds) {
  TCTab benzene;
  AromaticRing({6, 6, 6, 6, 6, 6}, benzene);
  // Perception must take the aromatic bond codes as they were written, before Kekulize replaces
  // them.
  EXPECT_EQ(std::popcount(PerceiveAromaticity(benzene).Atoms), 6);
  ASSERT_TRUE(Kekulize(benzene));
  // Alternation means each of the six ring atoms ends up with exactly one double bond.
  for (int32_t at = 1; at <= 6; ++at) EXPECT_EQ(DoubleBondsOf(benzene, at), 1) << at;
  EXPECT_EQ(benzene.CalcMissingH(), 6);
}

TEST(Kekulize, PyrroleNitrogenKeepsItsHydrogenWhenCountsAreOpen) {
  TCTab pyrrole;
  AromaticRing({7, 6, 6, 6, 6}, pyrrole);
  // With no hydrogen counts passed, the nitrogen (atom 1) gets no double bond and keeps one
  // hydrogen.
  ASSERT_TRUE(Kekulize(pyrrole));
  EXPECT_EQ(DoubleBondsOf(pyrrole, 1), 0);
  EXPECT_EQ(pyrrole.NrHAtoms(1), 1);
}

TEST(Kekulize, ImpossibleFormsLeaveTheTableUnchanged) {
  TCTab ring;
  // Five carbons only: with an odd number of atoms, alternating double bonds cannot give every
  // atom one.
  AromaticRing({6, 6, 6, 6, 6}, ring);
  TCTab copy;
  copy.CopyFrom(ring);
  THydrogenCounts counts{};
  counts.fill(-1);
  EXPECT_FALSE(Kekulize(ring, &counts));
  // A result of 0 from CompareWith shows that the failed attempt left no partial bonds behind.
  EXPECT_EQ(ring.CompareWith(copy), 0);
}

TEST(CanonicalRanks, AreAPermutationAndFollowSymmetry) {
  const TMolRecord record = FromSmiles("OC1=CC=C(O)C=C1");  // hydroquinone
  const TRanks ranks = CanonicalRanks(record.Table());
  // ranks is indexed from 1, and atoms 1..8 are the eight heavy atoms; after sorting, their ranks
  // must be exactly 1..8, so no two atoms share a rank.
  std::vector<int32_t> seen(ranks.begin() + 1, ranks.begin() + 9);
  std::sort(seen.begin(), seen.end());
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i + 1);
  // The oxygens are the lowest two (one neighbour each).
  EXPECT_LE(ranks[1], 2);
  // In SMILES order the atoms are O, C, C, C, C, O, C, C, so atoms 1 and 6 are the two oxygens.
  EXPECT_LE(ranks[6], 2);
}

TEST(CanonicalKey, KekuleFormsAndStoredHydrogensDoNotMatter) {
  const TMolRecord a = FromSmiles("C1=CC=C2C=CC=CC2=C1");
  const TMolRecord b = FromSmiles("C1=CC2=CC=CC=C2C=C1");
  // Naphthalene is written with different double-bond placements and atom orders, yet both must
  // give the same key.
  EXPECT_EQ(CanonicalKey(a.Table()), CanonicalKey(b.Table()));
  const TMolRecord withH = FromSmiles("[H]OC([H])([H])C");
  const TMolRecord plain = FromSmiles("CCO");
  // The three written hydrogens stay in the table as atoms (6 rather than 3), yet SameMolecule
  // must still match plain ethanol.
  EXPECT_EQ(withH.Table().GetNAtoms(), 6);
  EXPECT_TRUE(SameMolecule(withH.Table(), {}, plain.Table(), {}));
  // Same formula but different connections: ethanol and dimethyl ether must not match; the empty
  // braces pass no stereo.
  EXPECT_FALSE(SameMolecule(FromSmiles("CCO").Table(), {}, FromSmiles("COC").Table(), {}));
}

// The expected numbers of stereocentres and stereo double bonds that remain after filtering.
struct TStereogenicCase {
  std::string Name, Smiles;
  size_t Centres, DoubleBonds;
};

TEST(StereogenicOnly, RingsDecideWhichMarksCarryAConfiguration) {
  // A mark is kept only where it can change the molecule: two ring centres pair up across the
  // ring, one centre alone with equal ring branches keeps nothing, and a ring double bond is kept
  // in the eight-ring but not in the six-ring.
  const TStereogenicCase cases[] = {
      {"trans-1,4 ring pair", "N[C@H]1CC[C@@H](O)CC1", 2, 0},
      {"cis-1,3 across a four-ring", "C[C@H]1C[C@H](C)C1", 2, 0},
      {"decalin bridgeheads", "C1CC[C@H]2CCCC[C@@H]2C1", 2, 0},
      {"one mark alone across the ring", "N[C@H]1CCC(O)CC1", 0, 0},
      {"equal ring neighbours, no partner", "N[C@H]1CCCCC1", 0, 0},
      {"double bond in a six-ring", "C1CC/C=C\\CC1", 0, 0},
      {"double bond in an eight-ring", "C1CCC/C=C\\CCC1", 0, 1},
      {"double bond between equal halves", "C(/C1CC1)=C\\C1CC1", 0, 1},
      {"two equal substituents on one end", "CC(C)=C/C", 0, 0},
  };
  for (const TStereogenicCase& c : cases) {
    const TMolRecord record = FromSmiles(c.Smiles);
    const TStereo kept = StereogenicOnly(record.Table(), record.Stereo);
    EXPECT_EQ(kept.Centres.size(), c.Centres) << c.Name;
    EXPECT_EQ(kept.DoubleBonds.size(), c.DoubleBonds) << c.Name;
  }
}

TEST(CanonicalKey, CisAndTransAcrossARingDiffer) {
  // transAgain is the same trans compound written from the other end, with both marks flipped to
  // match; cis differs from trans only in its second mark.
  const TMolRecord trans = FromSmiles("N[C@H]1CC[C@@H](O)CC1");
  const TMolRecord transAgain = FromSmiles("O[C@@H]1CC[C@H](N)CC1");
  const TMolRecord cis = FromSmiles("N[C@H]1CC[C@H](O)CC1");
  EXPECT_TRUE(SameMolecule(trans.Table(), trans.Stereo, transAgain.Table(), transAgain.Stereo));
  EXPECT_FALSE(SameMolecule(trans.Table(), trans.Stereo, cis.Table(), cis.Stereo));
}

}  // namespace
}  // namespace bex
