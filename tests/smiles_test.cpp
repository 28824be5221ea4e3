// Tests of SMILES in and out of records: canonical output for equivalent inputs, the grammar's
// errors with their columns, hydrogens and charges, the SMILES file format, stereo from MDL
// drawings and the identity of records.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "records/RecordReader.h"
#include "records/RecordWriter.h"
#include "records/Smiles.h"

namespace bex {
namespace {

std::string Canonical(const std::string& Smiles, const TSmilesOptions& Options = {}) {
  TMolRecord record;
  EXPECT_TRUE(ReadSmiles(Smiles, record)) << Smiles << ": " << record.Error;
  return WriteSmiles(record, Options);
}

// Each group is one molecule written several ways (order, Kekulé form, stereo marks); the
// first entry is the canonical SMILES.
const std::vector<std::vector<std::string>> kSameMolecule = {
    {"CCO", "OCC", "C(O)C", "[CH3][CH2][OH]"},
    {"c1ccccc1", "C1=CC=CC=C1", "C1C=CC=CC=1", "c1cc:c:cc1"},
    {"c1ccc2ccccc2c1", "C1=CC=C2C=CC=CC2=C1", "C1=CC2=CC=CC=C2C=C1"},
    {"c1cc[nH]c1", "C1=CNC=C1", "[nH]1cccc1"},
    {"C[C@H](N)C(=O)O", "N[C@@H](C)C(=O)O", "OC(=O)[C@@H](N)C", "C[C@@H](C(O)=O)N",
     "[C@@H](C)(N)C(=O)O"},
    {"C[C@@H](N)C(=O)O", "N[C@H](C)C(=O)O", "OC(=O)[C@H](N)C", "C[C@H](C(O)=O)N"},
    {"C\\C=C\\C", "C/C=C/C", "C(/C)=C\\C"},
    {"C\\C=C/C", "C/C=C\\C", "C(\\C)=C\\C"},
    // ':' between atoms written aliphatic becomes a double bond, and its marks count.
    {"C\\C=C\\C=C/C=C\\O", "O\\C=C/C:C\\C=C\\C"},
    {"O=c1cc[nH]cc1", "O=C1C=CNC=C1"},
    {"[NH4+].[Cl-]", "[Cl-].[NH4+]"},
    {"[2H]C([2H])([2H])O", "OC([2H])([2H])[2H]"},
    {"Cn1cnc2c1c(=O)n(C)c(=O)n2C", "CN1C=NC2=C1C(=O)N(C)C(=O)N2C"},
    // A boron beyond its valence keeps the ring out of aromaticity: "O[b]1ccccc1" reads back
    // into no Kekulé form.
    {"OB1=CC=CC=C1", "C1=CC=CB(O)=C1"},
    // Nor does a phosphorus with four neighbours: "O[pH]1ccccc1" names no aromatic atom.
    {"OP1=CC=CC=C1", "C1=CC=CP(O)=C1"},
};

TEST(SmilesCanonical, EveryWayOfWritingAMoleculeGivesOneText) {
  for (const std::vector<std::string>& group : kSameMolecule)
    for (const std::string& smiles : group) EXPECT_EQ(Canonical(smiles), group.front()) << smiles;
}

TEST(SmilesCanonical, DifferentMoleculesGiveDifferentTexts) {
  std::vector<std::string> texts;
  for (const std::vector<std::string>& group : kSameMolecule) texts.push_back(Canonical(group[0]));
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(std::adjacent_find(texts.begin(), texts.end()), texts.end());
}

TEST(SmilesCanonical, OptionsLeaveOutStereoOrAromaticity) {
  EXPECT_EQ(Canonical("C[C@@H](N)C(=O)O", {.Isomeric = false}), "CC(N)C(=O)O");
  EXPECT_EQ(Canonical("[13CH4]", {.Isomeric = false}), "C");
  EXPECT_EQ(Canonical("c1ccccc1O", {.Aromatic = false}), "OC=1C=CC=CC1");
}

// The table of Record with its atoms in the order Order (Order[i] = old index of new atom i+1).
void Renumber(const TMolRecord& Record, const std::vector<int32_t>& Order, TMolRecord& Out) {
  const TCTab& table = Record.Table();
  std::vector<int32_t> place(Order.size() + 1);
  for (size_t i = 0; i < Order.size(); ++i) place[static_cast<size_t>(Order[i])] = int32_t(i) + 1;
  TCTab& out = Out.Table();
  out.Clear();
  for (int32_t old : Order) {
    CTElem entry = table.GetAtomEntries(old);
    for (int32_t k = 1; k <= kMaxConn; ++k) {
      entry.ConnTo[k] = entry.ConnTo[k] ? static_cast<uint8_t>(place[entry.ConnTo[k]]) : 0;
      if (entry.ConnTo[k] == 0) entry.TypConn[k] = 0;
    }
    out.AddAtom(entry);
  }
  const auto at = [&place](uint8_t old) -> uint8_t {
    return old ? static_cast<uint8_t>(place[old]) : 0;
  };
  Out.Stereo = {};
  for (TTetraCentre centre : Record.Stereo.Centres) {
    centre.Atom = at(centre.Atom);
    for (uint8_t& entry : centre.Around) entry = at(entry);
    Out.Stereo.Centres.push_back(centre);
  }
  for (const TDoubleBondStereo& bond : Record.Stereo.DoubleBonds)
    Out.Stereo.DoubleBonds.push_back(
        {at(bond.At1), at(bond.At2), at(bond.Ref1), at(bond.Ref2), bond.Cis});
  Out.Format = TRecordFormat::Smiles;
}

// Twenty random renumberings of Record all give Expected.
void ExpectOneTextWhateverTheNumbering(const TMolRecord& Record, const std::string& Expected,
                                       std::mt19937& Random, const std::string& Label) {
  std::vector<int32_t> order(static_cast<size_t>(Record.Table().GetNAtoms()));
  std::iota(order.begin(), order.end(), 1);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(order.begin(), order.end(), Random);
    TMolRecord renumbered;
    Renumber(Record, order, renumbered);
    EXPECT_EQ(WriteSmiles(renumbered), Expected) << Label << " round " << round;
  }
}

TEST(SmilesCanonical, RandomRenumberingsGiveOneText) {
  const std::string molecules[] = {"C1CC2CCC1CC2",  // symmetric cage
                                   "c1ccc2cc3ccccc3cc2c1",
                                   "C[C@H]1CC[C@@H](O)CC1N",
                                   "F/C=C/C=C\\C(=O)[O-].[Na+]",
                                   "OC[C@H]1O[C@@H](O)[C@H](O)[C@@H](O)[C@@H]1O",
                                   "C12C3C4C1C5C2C3C45"};  // cubane
  std::mt19937 random(17);
  for (const std::string& smiles : molecules) {
    TMolRecord record;
    ASSERT_TRUE(ReadSmiles(smiles, record)) << record.Error;
    ExpectOneTextWhateverTheNumbering(record, WriteSmiles(record), random, smiles);
  }
}

// Configurations that show only round a ring or against an equal half of the molecule, each
// with its other form: the two must be told apart, and each written text read back must give
// the same molecule and the same text, whatever the numbering.
struct TStereoPair {
  std::string Name, One, Other;
};

TEST(SmilesStereo, RingAndSymmetricConfigurationsRoundTripCanonically) {
  const TStereoPair pairs[] = {
      {"cyclooctene", "C1CCC/C=C\\CCC1", "C1CCC/C=C/CCC1"},
      {"ring closure carrying the direction", "C/1=C/CCCCCC1", "C\\1=C/CCCCCC1"},
      {"direction at the closing digit", "C1CCCCCC/C=C\\1", "C1CCCCCC/C=C/1"},
      {"1,4-disubstituted cyclohexane", "N[C@H]1CC[C@@H](O)CC1", "N[C@H]1CC[C@H](O)CC1"},
      {"equal substituents across a ring", "C[C@H]1CC[C@@H](C)CC1", "C[C@H]1CC[C@H](C)CC1"},
      {"decalin", "C1CC[C@H]2CCCC[C@@H]2C1", "C1CC[C@H]2CCCC[C@H]2C1"},
      {"three centres round a ring", "C[C@H]1C[C@@H](C)C[C@@H](C)C1",
       "C[C@H]1C[C@@H](C)C[C@H](C)C1"},
      {"double bond between equal halves", "OC(=O)/C=C/C(=O)O", "OC(=O)/C=C\\C(=O)O"},
      {"halves that are mirror images", "C[C@@H](O)/C=C/[C@H](C)O", "C[C@@H](O)/C=C/[C@@H](C)O"},
      {"rings of one half cis, the other trans", "C[C@H]1CC[C@@H](CC1)/C=C/[C@H]1CC[C@@H](C)CC1",
       "C[C@H]1CC[C@@H](CC1)/C=C/[C@@H]1CC[C@@H](C)CC1"},
  };
  std::mt19937 random(29);
  for (const TStereoPair& pair : pairs) {
    std::vector<std::string> texts;
    for (const std::string& smiles : {pair.One, pair.Other}) {
      TMolRecord record, again;
      ASSERT_TRUE(ReadSmiles(smiles, record)) << record.Error;
      const std::string text = WriteSmiles(record);
      ASSERT_TRUE(ReadSmiles(text, again)) << pair.Name << ": " << again.Error;
      EXPECT_TRUE(SameMolecule(record, again)) << pair.Name << ": " << text;
      EXPECT_EQ(WriteSmiles(again), text) << pair.Name;
      ExpectOneTextWhateverTheNumbering(record, text, random, pair.Name + " " + smiles);
      texts.push_back(text);
    }
    EXPECT_NE(texts[0], texts[1]) << pair.Name;
  }
}

// A Kekulé form of a ring system with a mirror plane: atoms that tie by symmetry differ by their
// single and double bonds, and the text must not depend on which of them the ranking took.
TEST(SmilesCanonical, KekuleFormOfASymmetricRingSystemWritesItselfAgain) {
  for (const std::string smiles :
       {"c1ccc2ccc-c1cc[nH]cc2", "C1=CC2=CC=CC(=C1)C=CNC=C2", "C=1C=C2C=CC=C(C1)C=CNC=C2"}) {
    const std::string text = Canonical(smiles, {.Aromatic = false});
    EXPECT_EQ(Canonical(text, {.Aromatic = false}), text) << smiles;
  }
}

// A ring that perception finds aromatic through an atom the reader cannot take back from lower
// case (a neutral sulfur with three bonds and no hydrogen) is written in its Kekulé form.
TEST(SmilesCanonical, AromaticTextAlwaysReadsBack) {
  for (const std::string smiles : {"C[S]1C=CC=C1", "C1=Ccc[S@]1/CC/1C/CC/1CC0C=C0C=CB"}) {
    TMolRecord record, again;
    ASSERT_TRUE(ReadSmiles(smiles, record)) << record.Error;
    const std::string text = WriteSmiles(record);
    ASSERT_TRUE(ReadSmiles(text, again)) << text << ": " << again.Error;
    EXPECT_TRUE(SameMolecule(record, again)) << text;
  }
}

// Double-bond marks as another reader (RDKit) reads them, on ring-closure digits, on bonds shared
// by two double bonds and round hydrogen atoms. Peer is that reader's canonical SMILES of the
// input: reading it must give the molecule the input gave. Written is our canonical text, which
// must read back as the same molecule and write itself again, also in the Kekulé form.
struct TMarkCase {
  std::string Name, Smiles, Written, Peer;
  bool Contradicts = false;  // marks that put two neighbours of an end on one side
};

void ExpectStableRoundTrip(const TMolRecord& Record, const TSmilesOptions& Options,
                           const std::string& Name) {
  const std::string text = WriteSmiles(Record, Options);
  TMolRecord again;
  ASSERT_TRUE(ReadSmiles(text, again)) << Name << ": " << again.Error;
  EXPECT_TRUE(SameMolecule(Record, again)) << Name << ": " << text;
  EXPECT_EQ(WriteSmiles(again, Options), text) << Name;
}

TEST(SmilesStereo, MarksRoundTripAndReadAsAPeerReadsThem) {
  const TMarkCase cases[] = {
      {"ring bond shared by two double bonds", "P/C=C1/C=C/CCC/B=S/1",
       "[H]S/1=B\\CCC\\C=C\\C1=C\\P", "P/C=C1/C=C/CCC/B=[SH]/1"},
      {"exocyclic bond told apart by one configured ring bond", "P/C=C1/C=C/CCCC=C/1",
       "P\\C=C\\1/C=CCCC/C=C1", "P/C=C1C=CCCC\\C=C\\1"},
      {"mark on the opening digit", "F/C=C/1.Cl1", "F\\C=C\\Cl", "F/C=C/Cl"},
      {"mark on the closing digit", "F/C=C1.Cl/1", "F\\C=C/Cl", "F/C=C\\Cl"},
      {"marks on both digits, the closing one counts", "F/C=C/1.Cl/1", "F\\C=C/Cl", "F/C=C\\Cl"},
      {"conjugated chain", "C/C=C\\C=C/C=C\\C", "C\\C=C/C=C\\C=C/C", "C/C=C\\C=C/C=C\\C"},
      {"both neighbours of an end marked", "F/C(/Cl)=C/F", "F\\C=C(\\F)Cl", "F/C=C(/F)Cl"},
      {"contradicting marks leave the bond open", "F/C(\\Cl)=C/F", "FC=C(F)Cl", "FC=C(F)Cl", true},
      {"hydrogen atom as the reference", "[H]/C(F)=C/F", "F\\C=C/F", "F/C=C\\F"},
      {"ring of conjugated configured bonds", "C/1=C\\C=C/C=C\\C=C/C=C\\C=C/1",
       "C=1/C=C\\C=C/C=C\\C=C/C=C\\C1", "C1=C\\C=C/C=C\\C=C/C=C\\C=C/1"},
      {"two exocyclic bonds on one ring", "O=C1/C(=C/c2ccccc2)CCC/C1=C\\c1ccccc1",
       "O=C1C(=C/c2ccccc2)/CCC\\C1=C/c1ccccc1", "O=C1/C(=C/c2ccccc2)CCC/C1=C\\c1ccccc1"},
  };
  for (const TMarkCase& c : cases) {
    TMolRecord record, peer;
    ASSERT_TRUE(ReadSmiles(c.Smiles, record)) << c.Name << ": " << record.Error;
    const bool warned =
        std::any_of(record.Warnings.begin(), record.Warnings.end(),
                    [](const std::string& w) { return w.find("contradict") != std::string::npos; });
    EXPECT_EQ(warned, c.Contradicts) << c.Name;
    EXPECT_EQ(WriteSmiles(record), c.Written) << c.Name;
    ASSERT_TRUE(ReadSmiles(c.Peer, peer)) << c.Name << ": " << peer.Error;
    EXPECT_TRUE(SameMolecule(record, peer)) << c.Name;
    ExpectStableRoundTrip(record, {}, c.Name);
    ExpectStableRoundTrip(record, {true, false}, c.Name + " (Kekulé)");
  }
}

// Inositol's six centres each have two equal ring neighbours, so every configuration shows only
// against the others: the 64 ways to mark them must give its nine stereoisomers, each written one
// way whatever the numbering.
TEST(SmilesStereo, InositolMarksGiveItsNineIsomers) {
  std::set<std::string> texts;
  for (int marks = 0; marks < 64; ++marks) {
    const auto centre = [marks](int k) { return (marks >> k) & 1 ? "[C@@H]" : "[C@H]"; };
    const std::string smiles = std::string("O") + centre(0) + "1" + centre(1) + "(O)" + centre(2) +
                               "(O)" + centre(3) + "(O)" + centre(4) + "(O)" + centre(5) + "1O";
    texts.insert(Canonical(smiles));
  }
  EXPECT_EQ(texts.size(), 9u);
  std::mt19937 random(31);
  for (const std::string& text : texts) {
    TMolRecord record;
    ASSERT_TRUE(ReadSmiles(text, record)) << record.Error;
    ExpectOneTextWhateverTheNumbering(record, text, random, text);
  }
}

struct TBadSmiles {
  std::string Text;
  int Column;
  std::string Reason;
};

TEST(SmilesReader, ErrorsNameTheColumnAndTheReason) {
  const TBadSmiles cases[] = {
      {"", 1, "no atoms"},
      {"C1CC", 2, "not closed"},
      {"CC(C", 5, "not closed"},
      {"CC)C", 3, "without an open branch"},
      {"C==C", 3, "two bond symbols"},
      {"C=", 2, "without an atom after it"},
      {"=C", 1, "without an atom before it"},
      {"C[Xx]", 3, "unknown element"},
      {"C[CH3", 6, "not closed"},
      {"CQ", 2, "unexpected character"},
      {"C%1C", 3, "two digits"},
      {"C$C", 2, "quadruple"},
      {"*C", 1, "wildcard"},
      {"c1cccc1", 1, "Kekulé"},
      {"no", 1, "aromatic atom outside a ring"},
      {"c1ccccc1-c", 10, "aromatic atom outside a ring"},
      {"Cn1(C)cccc1", 2, "more than three neighbours"},
      {"c1cc[cH]2(C)cc1CC2", 5, "more than three neighbours"},
      {"C11", 3, "itself"},
      {"C[C@TH1](F)Cl", 5, "tetrahedral"},
      {std::string(64, 'C'), 64, "more than 63 atoms"},
  };
  for (const TBadSmiles& bad : cases) {
    TMolRecord record;
    EXPECT_FALSE(ReadSmiles(bad.Text, record)) << bad.Text;
    EXPECT_FALSE(record.Ok);
    EXPECT_EQ(record.Table().GetNAtoms(), 0) << bad.Text;
    EXPECT_NE(record.Error.find("column " + std::to_string(bad.Column) + ":"), std::string::npos)
        << bad.Text << " -> " << record.Error;
    EXPECT_NE(record.Error.find(bad.Reason), std::string::npos)
        << bad.Text << " -> " << record.Error;
  }
}

struct THydrogenCase {
  std::string Smiles;
  int32_t Atoms;      // table atoms, stored hydrogens included
  int32_t Hydrogens;  // CalcMissingH
};

TEST(SmilesReader, HydrogensChargesAndIsotopesReachTheTable) {
  const THydrogenCase cases[] = {
      {"C", 1, 4},           {"[CH4]", 1, 4},
      {"[NH4+]", 1, 4},      {"[O-]C=O", 3, 1},
      {"c1ccccc1", 6, 6},    {"c1cc[nH]c1", 5, 5},
      {"CS(C)(=O)=O", 5, 6}, {"[Na+].[Cl-]", 2, 0},
      {"[FeH2]", 3, 2},      {"[H][H]", 2, 0},
      {"[2H]Cl", 2, 1},      {"CS(C)C", 5, 10},  // trivalent sulfur: the hydrogen becomes an atom
  };
  for (const THydrogenCase& c : cases) {
    TMolRecord record;
    ASSERT_TRUE(ReadSmiles(c.Smiles, record)) << c.Smiles << ": " << record.Error;
    EXPECT_EQ(record.Table().GetNAtoms(), c.Atoms) << c.Smiles;
    EXPECT_EQ(record.Table().CalcMissingH(), c.Hydrogens) << c.Smiles;
  }
  TMolRecord record;
  ASSERT_TRUE(ReadSmiles("[13CH3][N+](C)(C)C", record));
  EXPECT_EQ(record.Table().GetAtWeight(1), 13);
  EXPECT_EQ(record.Table().GetCharge(2), 1);
  EXPECT_TRUE(record.NoCoordinates);
}

TEST(SmilesReader, RadicalsKeepTheirAtomsAndWarn) {
  TMolRecord record;
  ASSERT_TRUE(ReadSmiles("C[CH2]", record));
  ASSERT_EQ(record.Warnings.size(), 1u);
  EXPECT_EQ(record.Warnings[0], "column 2: 2 hydrogens written, the table gives 3");
}

// A hydrogen written as an atom of its own counts with the atom's other hydrogens: no warning
// that the text gives fewer than the table, and no hydrogen lost beside it.
TEST(SmilesReader, HydrogenAtomsCountWithTheOthers) {
  struct Case {
    const char* Smiles;
    int32_t Atom, Hydrogens;  // NrHAtoms of that atom
  };
  const Case cases[] = {
      {"[H]C#N", 2, 1}, {"[H]OC", 2, 1}, {"[H]N([H])C", 2, 2}, {"[H][CH2]C", 2, 3}};
  for (const Case& c : cases) {
    TMolRecord record;
    ASSERT_TRUE(ReadSmiles(c.Smiles, record)) << c.Smiles << ": " << record.Error;
    EXPECT_TRUE(record.Warnings.empty()) << c.Smiles << ": " << record.Warnings.front();
    EXPECT_EQ(record.Table().NrHAtoms(c.Atom), c.Hydrogens) << c.Smiles;
  }
}

// A hydrogen atom whose folding would change how the table counts a neighbour's hydrogens stays
// an atom in the text: folded, the carbon of H-C#N(H)- would end the chain and the table would
// read the nitrogen as an isocyanide's, with a hydrogen fewer.
TEST(SmilesCanonical, HydrogensThatDecideANeighboursCountStayAtoms) {
  TMolRecord record;
  ASSERT_TRUE(ReadSmiles("[H]C#NC#NO", record)) << record.Error;
  ExpectStableRoundTrip(record, {}, "[H]C#NC#NO");
  ExpectStableRoundTrip(record, {true, false}, "[H]C#NC#NO (Kekulé)");
}

TEST(SmilesReader, AromaticAtomsAreKekulizedAndRemembered) {
  TMolRecord record;
  ASSERT_TRUE(ReadSmiles("c1ccncc1C", record));
  const TCTab& table = record.Table();
  int doubles = 0;
  for (int32_t at = 1; at <= 6; ++at) {
    int atDoubles = 0;
    for (int32_t k = 1; k <= kMaxConn; ++k) atDoubles += table.GetTypConn(at, k) == btDouble;
    EXPECT_EQ(atDoubles, 1) << "atom " << at;
    doubles += atDoubles;
    EXPECT_TRUE(record.Aromatic.HasAtom(at));
  }
  EXPECT_EQ(doubles, 6);
  EXPECT_FALSE(record.Aromatic.HasAtom(7));
  EXPECT_TRUE(record.Aromatic.Bonds.Has(1, 6));
  EXPECT_FALSE(record.Aromatic.Bonds.Has(6, 7));
}

TEST(SmilesFile, ReadsNamesBlankLinesCommentsAndBadLines) {
  std::istringstream in("CCO ethanol\n\n# a comment\nc1ccccc1\tbenzene ring\nC1CC broken\n");
  TRecordReader reader(in, {}, "list.smi");
  EXPECT_EQ(reader.Format(), TRecordFormat::Smiles);
  TMolRecord record;
  ASSERT_TRUE(reader.Next(record));
  EXPECT_TRUE(record.Ok);
  EXPECT_EQ(record.Table().GetStrucName(), "ethanol");
  ASSERT_TRUE(reader.Next(record));
  EXPECT_EQ(record.Number, 2);
  EXPECT_EQ(record.FirstLine, 4);
  EXPECT_EQ(record.Table().GetStrucName(), "benzene ring");
  ASSERT_TRUE(reader.Next(record));
  EXPECT_FALSE(record.Ok);
  EXPECT_EQ(record.Error, "line 5, column 2: a ring-closure number is not closed");
  EXPECT_FALSE(reader.Next(record));
}

TEST(SmilesFile, IsToldByNameAndByContent) {
  EXPECT_EQ(FormatFromName("a.smi"), TRecordFormat::Smiles);
  EXPECT_EQ(FormatFromName("a.SMILES.gz"), TRecordFormat::Smiles);
  EXPECT_EQ(FormatFromContent("CCO ethanol\nc1ccccc1 benzene\n"), TRecordFormat::Smiles);
  EXPECT_EQ(FormatFromContent("[Na+].[Cl-]\n"), TRecordFormat::Smiles);
  EXPECT_EQ(FormatFromContent("CCO\n     RDKit          2D\n\n  3  2  0  0  0  0  0  0  0  0999 "
                              "V2000\n"),
            TRecordFormat::Molfile);
}

TEST(SmilesFile, WriterPutsCanonicalSmilesAndName) {
  std::istringstream in("OCC ethanol\nC1=CC=CC=C1\n");
  TRecordReader reader(in, {}, "in.smi");
  std::ostringstream out;
  TRecordWriter writer(out, {.Format = TRecordFormat::Smiles, .Version = {}});
  TMolRecord record;
  while (reader.Next(record)) writer.Write(record);
  EXPECT_EQ(out.str(), "CCO ethanol\nc1ccccc1\n");
}

// D-alanine drawn in 2D with a wedge, and in 3D with its hydrogens.
const std::string kAlanine2D = R"(
  hand-made

  6  5  0  0  0  0  0  0  0  0999 V2000
    1.5000    1.2990    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.7500    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.5000   -1.2990    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0
   -0.7500   -0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
   -1.5000    1.2990    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
   -1.5000   -1.2990    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
  2  1  1  1
  2  3  1  0
  2  4  1  0
  4  5  2  0
  4  6  1  0
M  END
)";
const std::string kAlanine3D = R"(
  hand-made

 13 12  0  0  0  0  0  0  0  0999 V2000
   -0.8948   -0.9081    0.2379 C   0  0  0  0  0  0  0  0  0  0  0  0
   -0.1885    0.2252   -0.4527 C   0  0  0  0  0  0  0  0  0  0  0  0
   -0.7627    1.5040   -0.1207 N   0  0  0  0  0  0  0  0  0  0  0  0
    1.2424    0.2148   -0.0561 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.7662    1.2273    0.4806 O   0  0  0  0  0  0  0  0  0  0  0  0
    2.0603   -0.8877   -0.2519 O   0  0  0  0  0  0  0  0  0  0  0  0
   -1.8085   -0.5523    0.7554 H   0  0  0  0  0  0  0  0  0  0  0  0
   -1.2084   -1.7142   -0.4544 H   0  0  0  0  0  0  0  0  0  0  0  0
   -0.2314   -1.3575    1.0212 H   0  0  0  0  0  0  0  0  0  0  0  0
   -0.2297    0.0624   -1.5524 H   0  0  0  0  0  0  0  0  0  0  0  0
   -1.5323    1.6789   -0.8107 H   0  0  0  0  0  0  0  0  0  0  0  0
   -1.0866    1.5525    0.8690 H   0  0  0  0  0  0  0  0  0  0  0  0
    2.8740   -1.0454    0.3348 H   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
  2  3  1  0
  2  4  1  0
  4  5  2  0
  4  6  1  0
  1  7  1  0
  1  8  1  0
  1  9  1  0
  2 10  1  0
  3 11  1  0
  3 12  1  0
  6 13  1  0
M  END
)";
// trans-2-butene in 2D, and alanine's skeleton with no coordinates but an odd parity.
const std::string kTransButene = R"(
  hand-made

  4  3  0  0  0  0  0  0  0  0999 V2000
   -1.9796   -0.1365    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
   -0.5994    0.4508    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.5994   -0.4508    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.9796    0.1365    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
  2  3  2  0
  3  4  1  0
M  END
)";

TMolRecord Molfile(const std::string& Text) {
  std::istringstream in(Text);
  TRecordReader reader(in, {}, "x.mol");
  TMolRecord record;
  EXPECT_TRUE(reader.Next(record));
  EXPECT_TRUE(record.Ok) << record.Error;
  return record;
}

TEST(SmilesStereo, DrawingsGiveTheirConfiguration) {
  EXPECT_EQ(WriteSmiles(Molfile(kAlanine2D)), "C[C@@H](N)C(=O)O");
  EXPECT_EQ(WriteSmiles(Molfile(kAlanine3D)), "C[C@@H](N)C(=O)O");
  EXPECT_EQ(WriteSmiles(Molfile(kTransButene)), "C\\C=C\\C");
  // A crossed double bond leaves the configuration open.
  std::string either = kTransButene;
  either.replace(either.find("  2  3  2  0"), 12, "  2  3  2  3");
  EXPECT_EQ(WriteSmiles(Molfile(either)), "CC=CC");
}

// Stereo codes set on a record count as its drawing's, also once its table is edited (an atom
// moved), where the file's own wedges used to be forgotten.
TEST(SmilesStereo, StereoSetOnTheRecordGivesItsConfiguration) {
  struct Set {
    int32_t narrow, wide;
    uint8_t code;
  };
  struct Case {
    const char* what;
    const std::string& molfile;
    std::vector<Set> set;
    bool moveAnAtom;
    const char* smiles;
  };
  const Case cases[] = {
      {"the file's wedge, table edited", kAlanine2D, {}, true, "C[C@@H](N)C(=O)O"},
      {"wedge made a hash", kAlanine2D, {{2, 1, 6}}, false, "C[C@H](N)C(=O)O"},
      {"hash, table edited", kAlanine2D, {{2, 1, 6}}, true, "C[C@H](N)C(=O)O"},
      {"wedge made plain", kAlanine2D, {{2, 1, 0}}, false, "CC(N)C(=O)O"},
      {"double bond, table edited", kTransButene, {}, true, "C\\C=C\\C"},
      {"crossed double bond", kTransButene, {{2, 3, 3}}, false, "CC=CC"},
      {"wavy bond at an end", kTransButene, {{2, 1, 4}}, true, "CC=CC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMolRecord record = Molfile(c.molfile);
    for (const Set& set : c.set) ASSERT_TRUE(record.SetBondStereo(set.narrow, set.wide, set.code));
    if (c.moveAnAtom) {
      const int32_t last = record.Table().GetNAtoms();
      record.Table().SetCoords(last, 2, record.Table().GetCoords(last, 2) + 1.0f);
      ASSERT_TRUE(record.Edited());
    }
    EXPECT_EQ(WriteSmiles(record), c.smiles);
  }
}

TEST(SmilesStereo, ParitiesServeWhenThereAreNoCoordinates) {
  // Neighbours 1, 3, 4 of atom 2 and its hydrogen last: odd means 1, 3, 4 run clockwise with the
  // hydrogen behind.
  const std::string text = R"(
  hand-made

  6  5  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.0000    0.0000    0.0000 C   0  0  1  0  0  0  0  0  0  0  0  0
    0.0000    0.0000    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
    0.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
  2  1  1  0
  2  3  1  0
  2  4  1  0
  4  5  2  0
  4  6  1  0
M  END
)";
  EXPECT_EQ(WriteSmiles(Molfile(text)), "C[C@@H](N)C(=O)O");
}

TEST(SmilesIdentity, SameMoleculeWhateverTheSource) {
  TMolRecord fromSmiles, enantiomer, other;
  ASSERT_TRUE(ReadSmiles("OC(=O)[C@@H](C)N", fromSmiles));
  ASSERT_TRUE(ReadSmiles("OC(=O)[C@H](C)N", enantiomer));
  ASSERT_TRUE(ReadSmiles("OC(=O)C(C)N", other));
  EXPECT_TRUE(SameMolecule(Molfile(kAlanine2D), fromSmiles));
  EXPECT_TRUE(SameMolecule(Molfile(kAlanine3D), Molfile(kAlanine2D)));
  EXPECT_FALSE(SameMolecule(Molfile(kAlanine2D), enantiomer));
  EXPECT_FALSE(SameMolecule(Molfile(kAlanine2D), other));
}

}  // namespace
}  // namespace bex
