// Tests of the plain-text table formats: reading CONTAB and CTABG tables (keyword search,
// name lines, neighbour lists, damaged input), the CONTAB round trip and the MolConnX listing.
#include <gtest/gtest.h>

#include <sstream>

#include "ctab/BEX_cstruct.h"
#include "ctab_testing.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace bex {
namespace {

using namespace bex::testing;

bool ReadContab(TCTab& Table, const std::string& Text) {
  std::istringstream in(Text);
  TextFile f(in);
  return Table.ReadFromClearTextFile(f);
}

bool ReadCtabg(TCTab& Table, const std::string& Text) {
  std::istringstream in(Text);
  TextFile f(in);
  return Table.ReadFromClearTextFileCTABG(f);
}

// Water as CONTAB: the oxygen lists both hydrogens, each hydrogen lists the oxygen.
const std::string kWaterRecords =
    "1 8 16 1 0 12.5 -3.25 0\n2 2 3 1 1\n"
    "2 1 1 0 0 13.5 -3.25 0\n1 1 1\n"
    "3 1 1 0 0 12 -2.5 0.5\n1 1 1\n";

TEST(ContabReaderTest, ReadsAtomsAsWritten) {
  TCTab table;
  NotifyCounter counter(table);
  ASSERT_TRUE(ReadContab(table, "/CONTAB 7 3\n>water\n" + kWaterRecords));
  EXPECT_EQ(counter.count, 3);  // Clear, the end of the table, the end of the search
  EXPECT_EQ(table.GetStrucName(), "water");
  EXPECT_EQ(table.GetNAtoms(), 3);
  EXPECT_EQ(table.GetAtNum(1), 8);
  EXPECT_EQ(table.GetAtWeight(1), 16);
  EXPECT_EQ(table.GetAttrib(1), 1);
  EXPECT_EQ(table.GetCoords(1, 1), 12.5f);
  EXPECT_EQ(table.GetCoords(1, 2), -3.25f);
  EXPECT_EQ(table.GetCoords(3, 3), 0.5f);
  EXPECT_EQ(Slots(table, 1), (Pairs{{2, 1}, {3, 1}}));
  EXPECT_EQ(Slots(table, 3), (Pairs{{1, 1}}));
  EXPECT_EQ(table.GetAtomEntries(1).AtDispAtb, kDefaultDispAtb);
}

TEST(ContabReaderTest, NameLinesFollowFromTheLineCount) {
  const std::string atoms = "1 6 12 0 0 0 0 0\n0\n2 6 12 0 0 1 0 0\n0\n";
  const std::pair<std::string, const char*> cases[] = {
      {"/CONTAB 5 2\n*water\n" + atoms, "water"},
      {"/CONTAB 4 2\n" + atoms, ""},
      {"/CONTAB 6 2\n ab\n cd\n" + atoms, "abcd"},
      {"/CONTAB 6 2\n\n cd\n" + atoms, "cd"},  // an empty name line is only itself
  };
  for (const auto& [text, name] : cases) {
    TCTab table;
    EXPECT_TRUE(ReadContab(table, text)) << text;
    EXPECT_EQ(table.GetStrucName(), name) << text;
    EXPECT_EQ(table.GetNAtoms(), 2) << text;
  }
}

TEST(ContabReaderTest, NeighbourLists) {
  const std::pair<const char*, Pairs> cases[] = {
      {"0", {}},
      {"2 2 2 1 2", {{2, 2}}},    // listed twice: the later type wins
      {"2 0 2 1 3", {{2, 3}}},    // 0 is an empty place
      {"2 300 2 1 1", {{2, 1}}},  // beyond the table: not read as atom 44
      {"12 2 2 2 2 2 2 2 2 2 2 2 2 1 1 1 1 1 1 1 1 1 1 1 1", {{2, 1}}},  // surplus dropped
      {"1 -2 1", {}},
  };
  for (const auto& [list, slots] : cases) {
    TCTab table;
    const std::string text =
        std::string("/CONTAB 4 2\n1 6 12 0 0 0 0 0\n") + list + "\n2 6 12 0 0 1 0 0\n0\n";
    EXPECT_TRUE(ReadContab(table, text)) << list;
    EXPECT_EQ(Slots(table, 1), slots) << list;
    EXPECT_EQ(table.GetAtNum(2), 6) << list;  // the next record is read in step
  }
}

TEST(ContabReaderTest, KeywordSearch) {
  const std::string table = " 2 1\n1 6 12 0 0 0 0 0\n0\n";
  const std::pair<std::string, bool> cases[] = {
      {"text before\n/CONTAB" + table, true},
      {"x /CONTABLE" + table, true},
      {"/contab" + table, false},
      {"/CTABG 3 1\n 6 12 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n/CONTAB" + table, true},
      {"no keyword at all", false},
      {"", false},
  };
  for (const auto& [text, found] : cases) {
    TCTab tableRead;
    NotifyCounter counter(tableRead);
    EXPECT_EQ(ReadContab(tableRead, text), found) << text;
    EXPECT_EQ(tableRead.GetNAtoms(), found ? 1 : 0) << text;
    EXPECT_GE(counter.count, 2) << text;  // the end of the table and of the search fire always
  }
}

TEST(ContabReaderTest, ConsecutiveTablesInOneFile) {
  std::istringstream in(
      "/CONTAB 3 1\n first\n1 6 12 0 0 0 0 0\n0\n"
      "/CONTAB 3 1\n second\n1 7 14 0 0 0 0 0\n0\n");
  TextFile f(in);
  TCTab table;
  ASSERT_TRUE(table.ReadFromClearTextFile(f));
  EXPECT_EQ(table.GetStrucName(), "first");
  ASSERT_TRUE(table.ReadFromClearTextFile(f));
  EXPECT_EQ(table.GetStrucName(), "second");
  EXPECT_EQ(table.GetAtNum(1), 7);
  EXPECT_FALSE(table.ReadFromClearTextFile(f));
  EXPECT_EQ(table.GetStrucName(), "second");
}

TEST(ContabReaderTest, RefusedAndDamagedTables) {
  TCTab table;
  ASSERT_TRUE(ReadContab(table, "/CONTAB 7 3\n>water\n" + kWaterRecords));
  EXPECT_FALSE(ReadContab(table, "/CONTAB 0 1\n1 6 12 0 0 0 0 0\n0\n"));
  EXPECT_FALSE(ReadContab(table, "/CONTAB -4 2\n"));
  EXPECT_EQ(table.GetStrucName(), "water");  // refused counts leave the table alone
  EXPECT_EQ(table.GetNAtoms(), 3);

  // A huge line count stops at the end of the input instead of reading on for ever.
  EXPECT_FALSE(ReadContab(table, "/CONTAB 2000000000 0\n name\n"));
  EXPECT_EQ(table.GetStrucName(), "name");
  // Records cut short or not numbers raise the reading error, naming the line.
  EXPECT_THROW(ReadContab(table, "/CONTAB 2000000000 999999999\n"), EInOutError);
  EXPECT_THROW(ReadContab(table, "/CONTAB 4 2\n1 6 12 0 0 0 0 0\n0\n2 6 12"), EInOutError);
  try {
    ReadContab(table, "/CONTAB 2 1\n1 6 12 0 0 x 0 0\n0\n");
    ADD_FAILURE();
  } catch (const EInOutError& e) {
    EXPECT_STREQ(e.what(), "line 2: expected a number, found 'x'");
  }
}

TEST(ContabReaderTest, SixtyFourRecordsKeepSixtyThree) {
  std::string text = "/CONTAB 128 64\n";
  for (int i = 1; i <= 64; ++i) text += std::to_string(i) + " 6 12 0 0 0 0 0\n0\n";
  text += "/CONTAB 3 1\n after\n1 7 14 0 0 0 0 0\n0\n";
  std::istringstream in(text);
  TextFile f(in);
  TCTab table;
  EXPECT_FALSE(table.ReadFromClearTextFile(f));
  EXPECT_EQ(table.GetNAtoms(), kMaxAtoms);
  EXPECT_TRUE(table.ReadFromClearTextFile(f));  // the dropped record was read past
  EXPECT_EQ(table.GetStrucName(), "after");
}

TEST(CtabgReaderTest, ReadsEightNeighbourPlacesAndTwoCoordinates) {
  TCTab table;
  ASSERT_TRUE(ReadCtabg(table,
                        "/CONTAB 3 1\n x\n1 6 12 0 0 0 0 0\n0\n"
                        "/CTABG 3 2\n>ethene\n"
                        "6 12 0 0 1.5 -2 2 3 0 0 0 0 0 0 2 1 0 0 0 0 0 0\n"
                        "6 12 0 -1 2.5 -2 1 0 0 0 0 0 0 0 2 0 0 0 0 0 0 0\n"));
  EXPECT_EQ(table.GetStrucName(), "ethene");
  EXPECT_EQ(table.GetNAtoms(), 2);
  EXPECT_EQ(Slots(table, 1), (Pairs{{2, 2}, {3, 1}}));
  EXPECT_EQ(Slots(table, 2), (Pairs{{1, 2}}));
  EXPECT_EQ(table.GetCoords(1, 1), 1.5f);
  EXPECT_EQ(table.GetCoords(1, 3), 0.0f);
  EXPECT_EQ(table.GetCharge(2), -1);
  EXPECT_FALSE(ReadCtabg(table, "/CTABG 0 0\n"));
  EXPECT_EQ(table.GetNAtoms(), 2);
}

TEST(ContabWriterTest, RoundTripKeepsEveryField) {
  TCTab original;
  CTElem atom = Atom(8, 12.5f, -3.25f, 1e-7f);
  atom.AtWeight = 18;
  atom.Attrib = abRing | abRing5;
  atom.Charge = -1;
  original.AddAtom(atom);
  original.AddAtom(Atom(6, 0.1f, 3e10f, -0.0f));
  original.AddAtom(Atom(0));
  original.MakeConnection(1, 2, 2);
  original.EnterConn(3, 1, 7);  // one-sided, with a type of its own
  original.SetStrucName("ein Stoff \xC3\xA9");

  std::ostringstream out;
  {
    TextFile f(out);
    original.WriteToClearTextFile(f);
  }
  TCTab back;
  std::istringstream in("leading text\n" + out.str());
  TextFile f(in);
  ASSERT_TRUE(back.ReadFromClearTextFile(f)) << out.str();
  ExpectSameTable(back, original);

  TCTab empty, emptyBack;
  std::ostringstream emptyOut;
  {
    TextFile g(emptyOut);
    empty.WriteToClearTextFile(g);
  }
  emptyBack.AddAtom(Atom(6));
  EXPECT_TRUE(ReadContab(emptyBack, emptyOut.str()));
  ExpectSameTable(emptyBack, empty);
}

// CTABG has no z and eight neighbour places; within that it keeps every field.
TEST(CtabgWriterTest, RoundTripKeepsWhatTheFormatHolds) {
  TCTab original;
  CTElem atom = Atom(7, 12.5f, -3.25f, 0.0f);
  atom.AtWeight = 15;
  atom.Attrib = abChain;
  atom.Charge = 1;
  original.AddAtom(atom);
  for (int i = 0; i < 9; ++i) original.AddAtom(Atom(6, static_cast<float>(i), 1.0f, 0.0f));
  for (int i = 2; i <= 10; ++i) original.MakeConnection(1, i, i == 2 ? 2 : 1);
  original.SetStrucName("nine arms");

  std::ostringstream out;
  {
    TextFile f(out);
    original.WriteToClearTextFileCTABG(f);
  }
  TCTab back;
  ASSERT_TRUE(ReadCtabg(back, out.str())) << out.str();
  EXPECT_EQ(back.GetStrucName(), "nine arms");
  EXPECT_EQ(back.GetNBonds(1), 8);  // the ninth neighbour has no place
  original.MakeConnection(1, 10, 0);
  original.EnterConn(10, 1, 1);  // still listed at the other end, which has a place for it
  ExpectSameTable(back, original);
}

TEST(MolConnXWriterTest, Layout) {
  TCTab table;
  CTElem n = Atom(7);
  n.Charge = 1;
  n.AtWeight = 15;
  table.AddAtom(n);
  table.AddAtom(Atom(6));
  table.AddAtom(Atom(0));
  table.MakeConnection(1, 2, 1);
  table.MakeConnection(2, 3, 2);
  table.SetStrucName("probe");
  std::ostringstream out;
  {
    TextFile f(out);
    table.WriteToMolConnXFile(17, f);
  }
  EXPECT_EQ(out.str(),
            "$MOL 17 3\n"
            "$NAME probe\n"
            "1 N 1 15 1 2 1\n"
            "2 C 0 0 2 1 1 3 2\n"
            "3 * 0 0 1 2 2\n"
            "$END\n");
}

}  // namespace
}  // namespace bex
