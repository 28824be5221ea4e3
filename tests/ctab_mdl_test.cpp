// Tests of the MDL readers and writers: fixed-column CTab blocks and molfiles from files and
// streams, SD records with their data items, coordinate scaling, the repairs of damaged
// input, and round trips through the writers.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>

#include "ctab/BEX_cstruct.h"
#include "ctab_testing.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "support/corekit.h"

namespace bex {
namespace {

using namespace bex::testing;

// Builds one atom line in fixed columns: three coordinates ten wide with four decimals, a space,
// the symbol left-aligned in three columns, the mass difference in two, the charge code in three,
// then four zero fields; AtomLine(1.5, 0, 0, "C") gives "    1.5000    0.0000    0.0000 C   0  0
// 0  0  0  0".
std::string AtomLine(double X, double Y, double Z, const char* Symbol, int MassDiff = 0,
                     int ChargeCode = 0) {
  char line[128];
  std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s%2d%3d  0  0  0  0\n", X, Y, Z, Symbol,
                MassDiff, ChargeCode);
  return line;
}

// Two atom numbers and the bond type, each right-aligned in three columns, then one zero field;
// BondLine(1, 2, 1) gives "  1  2  1  0".
std::string BondLine(int At1, int At2, int Type) {
  char line[64];
  std::snprintf(line, sizeof line, "%3d%3d%3d  0\n", At1, At2, Type);
  return line;
}

// Atom and bond counts in three columns each, so a count of -1 appears as " -1" and 64 as " 64",
// followed by fixed fields that end in "V2000".
std::string CountsLine(int Atoms, int Bonds) {
  char line[64];
  std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", Atoms, Bonds);
  return line;
}

// Ethanol's heavy atoms: C-C-O, with a charge code and an isotope to show.
const std::string kEthanolBlock = CountsLine(3, 2) + AtomLine(0, 0, 0, "C", 1) +
                                  AtomLine(1.5, 0, 0, "C") + AtomLine(3, 1, 0, "O", 0, 5) +
                                  BondLine(1, 2, 1) + BondLine(2, 3, 1) + "M  END\n";
// The three header lines of a molfile come first: the name, a program line and an empty comment
// line; only the first line reaches the table, as its name.
const std::string kEthanolMol = "ethanol\n  test\n\n" + kEthanolBlock;

// Wraps the text in a TextFile over a string stream so that the file reader can be fed from
// memory; returns the reader's own result.
bool ReadCTab(TCTab& Table, const std::string& Text) {
  std::istringstream in(Text);
  TextFile f(in);
  return Table.ReadFromMDLCTabFile(f);
}

// Same as ReadCTab, but the molfile reader also expects the three header lines before the counts
// line.
bool ReadMol(TCTab& Table, const std::string& Text) {
  std::istringstream in(Text);
  TextFile f(in);
  return Table.ReadFromMDLMolFile(f);
}

TEST(MdlReaderTest, ReadsMolfileAtomsBondsAndName) {
  TCTab table;
  NotifyCounter counter(table);
  ASSERT_TRUE(ReadMol(table, kEthanolMol));
  EXPECT_EQ(counter.count, 1);  // from Clear only, while the table was empty
  EXPECT_EQ(table.GetStrucName(), "ethanol");
  EXPECT_EQ(table.GetNAtoms(), 3);
  // A mass difference of 1 on carbon gives weight 13; the second carbon, with difference 0, keeps
  // 12.
  EXPECT_EQ(table.GetAtNum(1), 6);
  EXPECT_EQ(table.GetAtWeight(1), 13);
  EXPECT_EQ(table.GetAtWeight(2), 12);
  EXPECT_EQ(table.GetAtNum(3), 8);
  // Charge code 5 on the oxygen reads as -1.
  EXPECT_EQ(table.GetCharge(3), -1);
  EXPECT_EQ(Slots(table, 1), (Pairs{{2, 1}}));
  EXPECT_EQ(Slots(table, 2), (Pairs{{3, 1}, {1, 1}}));  // own bond lines first
  EXPECT_EQ(Slots(table, 3), (Pairs{{2, 1}}));
  // Nothing in a V2000 molfile sets the units, so they stay unknown.
  EXPECT_EQ(table.GetCoordUnits(), cuUnknown);
  // Entries past the three atoms read stay empty.
  EXPECT_EQ(table.GetAtomEntries(4), CTElem{});
}

TEST(MdlReaderTest, ChargeCodesMapToCharges) {
  // Codes 1 to 7 map to +3, +2, +1, 0, -1, -2, -3; codes outside that range (9, -2) are taken
  // unchanged as the charge.
  const std::pair<int, int> cases[] = {{0, 0},  {1, 3},  {2, 2},  {3, 1}, {4, 0},
                                       {5, -1}, {6, -2}, {7, -3}, {9, 9}, {-2, -2}};
  for (const auto& [code, charge] : cases) {
    TCTab table;
    ASSERT_TRUE(ReadCTab(table, CountsLine(1, 0) + AtomLine(0, 0, 0, "N", 0, code))) << code;
    EXPECT_EQ(table.GetCharge(1), charge) << code;
  }
}

// Symbols match case-sensitively ("CL" is no element); D and T are hydrogen with weights 2 and 3,
// and a mass difference adds to those (D with 1 gives 3); an empty symbol gives element 0 whose
// weight is the bare difference.
TEST(MdlReaderTest, SymbolsAndMassDifferences) {
  struct Case {
    const char* symbol;
    int massDiff, atNum, atWeight;
  } cases[] = {{"Cl", 0, 17, 35}, {"CL", 0, 0, 0}, {"D", 0, 1, 2},  {"D", 1, 1, 3},
               {"T", 0, 1, 3},    {"C", 1, 6, 13}, {"C", 0, 6, 12}, {"", 2, 0, 2}};
  for (const Case& c : cases) {
    TCTab table;
    ASSERT_TRUE(ReadCTab(table, CountsLine(1, 0) + AtomLine(0, 0, 0, c.symbol, c.massDiff)));
    EXPECT_EQ(table.GetAtNum(1), c.atNum) << c.symbol;
    EXPECT_EQ(table.GetAtWeight(1), c.atWeight) << c.symbol;
  }
}

// A refused counts line leaves the table as it was, atoms and name alike.
TEST(MdlReaderTest, AtomCountOutsideOneToSixtyThreeIsRefused) {
  TCTab table;
  ASSERT_TRUE(ReadMol(table, kEthanolMol));
  for (int count : {0, 64, -1}) {
    // CountsLine(-1, 0) writes " -1" into the atom-count field.
    EXPECT_FALSE(ReadCTab(table, CountsLine(count, 0) + AtomLine(0, 0, 0, "N"))) << count;
    EXPECT_EQ(table.GetNAtoms(), 3);
    EXPECT_EQ(table.GetStrucName(), "ethanol");
  }
  EXPECT_FALSE(ReadCTab(table, "\n"));  // blank counts line
  // The molfile reader still takes the new name.
  EXPECT_FALSE(ReadMol(table, "other\n\n\n" + CountsLine(0, 0)));
  EXPECT_EQ(table.GetStrucName(), "other");
  EXPECT_EQ(table.GetNAtoms(), 3);

  // The upper bound itself, 63 atoms, is accepted.
  std::string full = CountsLine(63, 0);
  for (int i = 0; i < 63; ++i) full += AtomLine(i, 0, 0, "C");
  EXPECT_TRUE(ReadCTab(table, full));
  EXPECT_EQ(table.GetNAtoms(), 63);
}

// The bad type on the first bond makes the read fail, yet that bond is entered as single and the
// second bond is still read.
TEST(MdlReaderTest, BondTypesOutsideOneToFourBecomeSingleAndFail) {
  for (int type : {8, 5, 0, -1, 255}) {
    TCTab table;
    const std::string block = CountsLine(3, 2) + AtomLine(0, 0, 0, "C") + AtomLine(1, 0, 0, "C") +
                              AtomLine(2, 0, 0, "C") + BondLine(1, 2, type) + BondLine(2, 3, 2);
    EXPECT_FALSE(ReadCTab(table, block)) << type;
    EXPECT_EQ(Slots(table, 1), (Pairs{{2, 1}})) << type;
    // Atom 2 lists its own bond line (2-3, double) before the bond completed from the other side
    // (1-2).
    EXPECT_EQ(Slots(table, 2), (Pairs{{3, 2}, {1, 1}})) << type;
  }
}

// Bonds naming atom 3 (past N = 2), 64, 0 or -1 are skipped without failing the read; only the
// double bond 1-2 remains.
TEST(MdlReaderTest, BondsNamingMissingAtomsAreDropped) {
  TCTab table;
  const std::string block = CountsLine(2, 5) + AtomLine(0, 0, 0, "C") + AtomLine(1, 0, 0, "O") +
                            BondLine(1, 3, 1) + BondLine(64, 1, 1) + BondLine(0, 2, 1) +
                            BondLine(2, -1, 1) + BondLine(1, 2, 2);
  EXPECT_TRUE(ReadCTab(table, block));
  EXPECT_EQ(Slots(table, 1), (Pairs{{2, 2}}));
  EXPECT_EQ(Slots(table, 2), (Pairs{{1, 2}}));
  // Raising N to the maximum exposes every position, showing that no dropped bond wrote into an
  // entry past atom 2.
  table.SetNAtoms(kMaxAtoms);
  for (int i = 3; i <= kMaxAtoms; ++i) EXPECT_EQ(table.GetAtomEntries(i), CTElem{}) << i;
}

// In each case the atoms read before the text ends stay in the table, and the atom count taken
// from the counts line stays too.
TEST(MdlReaderTest, TruncatedBlocksFail) {
  const std::string atoms = AtomLine(0, 0, 0, "C") + AtomLine(1, 1, 0, "O");
  struct Case {
    const char* what;
    std::string text;
    Pairs firstAtomSlots;
  } cases[] = {
      {"atom block", CountsLine(3, 0) + atoms, {}},
      {"atom block before bonds", CountsLine(3, 1) + atoms, {}},
      {"bond block", CountsLine(2, 2) + atoms + BondLine(1, 2, 1), {{2, 1}}},
  };
  for (const Case& c : cases) {
    TCTab table;
    EXPECT_FALSE(ReadCTab(table, c.text)) << c.what;
    // The third character is the units digit of the atom-count field: "  3" gives 3, "  2" gives
    // 2.
    EXPECT_EQ(table.GetNAtoms(), c.text[2] - '0') << c.what;
    EXPECT_EQ(table.GetAtNum(2), 8) << c.what;
    EXPECT_EQ(Slots(table, 1), c.firstAtomSlots) << c.what;
    EXPECT_EQ(Slots(table, 2), Pairs{}) << c.what;  // one-sided: no completion
  }
}

// Expected values for a read block: a span of 1.5 on x becomes 800; x 10 and y 1 become 6000 and
// 600; a value that would pass 32767 shrinks the factor so the largest is 32767 (100 and 1 become
// 32767 and 328); an x span of 1600 becomes 800 and 5 becomes 2; one atom, or atoms whose x and y
// almost coincide, end at 0 on every axis, z included.
TEST(MdlReaderTest, CoordinatesAreScaledForDisplay) {
  using Point = std::array<double, 3>;
  struct Case {
    std::vector<Point> in, out;
  } cases[] = {
      {{{0, 0, 0}, {1.5, 0, 0}}, {{0, 0, 0}, {800, 0, 0}}},
      {{{0, 0, 0}, {10, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {6000, 0, 0}, {0, 600, 0}}},
      {{{0, 0, 0}, {100, 1, 0}}, {{0, 0, 0}, {32767, 328, 0}}},
      {{{0, 0, 0}, {5, 0, 0}, {1600, 0, 0}}, {{0, 0, 0}, {2, 0, 0}, {800, 0, 0}}},
      {{{0, 0, 0}, {1, 0, 100}}, {{0, 0, 0}, {328, 0, 32767}}},
      {{{-2, -3, 7}}, {{0, 0, 0}}},
      {{{1, 1, 0}, {1, 1.0000001, 5}}, {{0, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    std::string block = CountsLine(static_cast<int>(c.in.size()), 0);
    for (const Point& p : c.in) block += AtomLine(p[0], p[1], p[2], "C");
    TCTab table;
    ASSERT_TRUE(ReadCTab(table, block));
    for (size_t i = 0; i < c.out.size(); ++i)
      for (int d = 1; d <= 3; ++d)
        EXPECT_EQ(table.GetCoords(static_cast<int>(i + 1), d), c.out[i][d - 1])
            << block << "atom " << i + 1 << " dim " << d;
  }
}

// Each ring bond is listed once; i % 6 + 1 closes the ring from atom 6 back to atom 1.
TEST(MdlReaderTest, AromaticRingListedOnceEndsSymmetric) {
  std::string block = CountsLine(6, 6);
  for (int i = 0; i < 6; ++i) block += AtomLine(i, i % 2, 0, "C");
  for (int i = 1; i <= 6; ++i) block += BondLine(i, i % 6 + 1, 4);
  TCTab table;
  ASSERT_TRUE(ReadCTab(table, block));
  for (int i = 1; i <= 6; ++i) {
    // The reader adds the missing side, so every ring atom ends with two aromatic (type 4)
    // neighbours, seen from both ends.
    EXPECT_EQ(table.GetNBonds(i), 2);
    EXPECT_EQ(table.CheckConnect(i, i % 6 + 1), 4);
    EXPECT_EQ(table.CheckConnect(i % 6 + 1, i), 4);
  }
}

// The property block belongs to the table, so the reader takes it up to its "M  END"; a block
// without one ends where the next line is no property line.
TEST(MdlReaderTest, ReaderStopsBehindThePropertyBlock) {
  // Cuts the trailing "M  END\n", which is 7 characters.
  const std::string withoutEnd = kEthanolMol.substr(0, kEthanolMol.size() - 7);
  const std::pair<std::string, std::string> cases[] = {
      {kEthanolMol + "next\n", "next"},
      {withoutEnd + "M  CHG  1   1   1\nnext\n", "next"},
      {withoutEnd + "A    1\nMe\nnext\n", "next"},  // an alias takes its text line along
      {withoutEnd + "$$$$\n", "$$$$"},
  };
  for (const auto& [text, next] : cases) {
    std::istringstream in(text);
    TextFile f(in);
    TCTab table;
    ASSERT_TRUE(table.ReadFromMDLMolFile(f)) << text;
    // The next line read from the same file shows exactly where the reader stopped.
    EXPECT_EQ(f.ReadLine(), next) << text;
  }
}

// Charges, radicals and mass numbers of the property block: the first charge or radical line
// supersedes every charge of the atom block, the first isotope line every mass difference.
TEST(MdlReaderTest, PropertyBlockSetsChargesAndMassNumbers) {
  // Carbon with mass difference 1 and charge code 3 (+1), nitrogen with code 5 (-1), and
  // deuterium, whose weight 2 comes from the symbol and not from a difference.
  const std::string atoms = AtomLine(0, 0, 0, "C", 1, 3) + AtomLine(1.5, 0, 0, "N", 0, 5) +
                            AtomLine(3, 0, 0, "D") + BondLine(1, 2, 1) + BondLine(2, 3, 1);
  struct Case {
    const char* lines;
    int charges[3], masses[3];
  } cases[] = {
      {"", {1, -1, 0}, {13, 14, 2}},
      {"M  CHG  1   2   1\n", {0, 1, 0}, {13, 14, 2}},
      {"M  CHG  1   2   1\nM  CHG  1   3  -2\n", {0, 1, -2}, {13, 14, 2}},
      {"M  RAD  1   1   2\n", {0, 0, 0}, {13, 14, 2}},
      {"M  ISO  1   2  15\n", {1, -1, 0}, {12, 15, 2}},
      {"M  ISO  2   1  14   3   3\n", {1, -1, 0}, {14, 14, 3}},
      {"M  CHG  2   9   1   2 200\nM  ISO  1   1 300\n", {0, 0, 0}, {12, 14, 2}},  // out of range
      {"M  CHG  3   1   1\n", {1, 0, 0}, {13, 14, 2}},  // count beyond the pairs given
  };
  for (const Case& c : cases) {
    const std::string block = CountsLine(3, 2) + atoms + c.lines + "M  END\n";
    // The same block goes through all four readers, which must agree on every atom.
    TCTab fromCTab, fromMol, fromStream, fromSD;
    ASSERT_TRUE(ReadCTab(fromCTab, block)) << c.lines;
    ASSERT_TRUE(ReadMol(fromMol, "x\n\n\n" + block));
    std::istringstream stream("x\n\n\n" + block), sd("x\n\n\n" + block + "$$$$\n");
    ASSERT_TRUE(fromStream.ReadFromMDLMolStream(stream));
    TextFile sdFile(sd);
    TProps props;
    ASSERT_TRUE(fromSD.ReadFromMDLSDFile(sdFile, props));
    for (const TCTab* table : {&fromCTab, &fromMol, &fromStream, &fromSD})
      for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(table->GetCharge(i), c.charges[i - 1]) << c.lines << " atom " << i;
        EXPECT_EQ(table->GetAtWeight(i), c.masses[i - 1]) << c.lines << " atom " << i;
      }
  }
}

// Both readers see the same bytes and must give the same table, result and stopping place.
TEST(MdlReaderTest, FileAndStreamReadersAgree) {
  // The nitrogen's charge code 3 gives it +1.
  const std::string twoAtoms = AtomLine(0, 0, 0, "C") + AtomLine(1, 0, 0, "N", 0, 3);
  const std::string inputs[] = {
      kEthanolMol,
      "name\r\n\r\n\r\n" + CountsLine(2, 1) + twoAtoms + BondLine(1, 2, 3),  // CR LF, no end
      "a\n\n\n" + CountsLine(2, 1) + twoAtoms + BondLine(1, 2, 3) + "M  END",
      "b\n\n\n" + CountsLine(2, 1) + twoAtoms,                             // bond block missing
      "c\n\n\n" + CountsLine(3, 0) + twoAtoms,                             // atom block short
      "d\n\n\n" + CountsLine(2, 1) + twoAtoms + BondLine(1, 2, 7) + "\n",  // bad type
      "e\n\n\n" + CountsLine(0, 0) + twoAtoms,
      "f\n\n\n",
      "",
      "g\n\n\n" + CountsLine(1, 0) + "  1.5\n",  // atom line cut inside its fields
      "h\rx\ry\r" + CountsLine(2, 0) + twoAtoms + "\n\n",
  };
  for (const std::string& text : inputs) {
    std::istringstream fileIn(text), streamIn(text);
    TextFile f(fileIn);
    TCTab fromFile, fromStream;
    const bool fileResult = fromFile.ReadFromMDLMolFile(f);
    const bool streamResult = fromStream.ReadFromMDLMolStream(streamIn);
    EXPECT_EQ(fileResult, streamResult) << text;
    ExpectSameTable(fromFile, fromStream);
    bool ended = false;
    // After reading, both sources must yield the same next line, so both stopped at the same
    // place.
    EXPECT_EQ(f.ReadLine(), ReadLnStream(streamIn, ended)) << text;
  }
}

// --- SD records ---

std::string SdRecord(const std::string& Name, const std::string& DataItems) {
  // One complete SD record: header lines, a C=O molecule, "M  END", the given data items and the
  // "$$$$" separator.
  return Name + "\n  prog\n\n" + CountsLine(2, 1) + AtomLine(0, 0, 0, "C") +
         AtomLine(1.5, 0, 0, "O") + BondLine(1, 2, 2) + "M  END\n" + DataItems + "$$$$\n";
}

TEST(SdReaderTest, ReadsRecordsOneByOne) {
  // A data item is its header, one value line and a blank line.
  std::istringstream in(SdRecord("first", "> <MELTP>\n125.5\n\n") + SdRecord("second", ""));
  TextFile f(in);
  TCTab table;
  TProps props;
  ASSERT_TRUE(table.ReadFromMDLSDFile(f, props));
  EXPECT_EQ(table.GetStrucName(), "first");
  EXPECT_EQ(props[1].ID, "MELTP");
  EXPECT_EQ(props[1].Par, 125.5);
  // Slots without a data item have an empty ID.
  for (int i = 2; i <= kMaxProps; ++i) EXPECT_EQ(props[i].ID, "") << i;
  EXPECT_EQ(Slots(table, 1), (Pairs{{2, 2}}));
  EXPECT_EQ(Slots(table, 2), (Pairs{{1, 2}}));
  // The bond length 1.5 on x is scaled to 800.
  EXPECT_EQ(table.GetCoords(2, 1), 800.0f);

  // The second call goes on from the same file and refills the properties, so the first record's
  // item is gone.
  ASSERT_TRUE(table.ReadFromMDLSDFile(f, props));
  EXPECT_EQ(table.GetStrucName(), "second");
  EXPECT_EQ(props[1].ID, "");
  EXPECT_TRUE(f.Eof());
}

TEST(SdReaderTest, PropertyHeadersMatchOnlyInTheirShape) {
  // Only "> <NAME>" with one space counts, NAME matched without regard to case and with blanks
  // around the whole line allowed; a second space, trailing text, an unknown name or the letter O
  // in place of a zero all fail.
  const std::pair<const char*, bool> cases[] = {
      {"> <MELTP>", true},   {"> <meltp>", true},      {"   > <BOILP>  ", true},
      {">  <MELTP>", false}, {"> <MELTP> (1)", false}, {"> <MELT>", false},
      {"> <DHF0>", true},    {"> <DHFO>", false},
  };
  for (const auto& [header, recognised] : cases) {
    std::istringstream in(SdRecord("x", std::string(header) + "\n-7.25\n\n"));
    TextFile f(in);
    TCTab table;
    TProps props;
    ASSERT_TRUE(table.ReadFromMDLSDFile(f, props)) << header;
    EXPECT_EQ(!props[1].ID.empty(), recognised) << header;
    if (recognised) {
      EXPECT_EQ(props[1].Par, -7.25) << header;
    }
  }
}

// Twenty-one items, one more than there are slots.
TEST(SdReaderTest, TwentyPropertiesFillTheArrayAndTheRestIsDropped) {
  std::string items;
  for (int i = 1; i <= 21; ++i) items += "> <REFRX>\n" + std::to_string(i) + "\n\n";
  std::istringstream in(SdRecord("x", items) + SdRecord("after", ""));
  TextFile f(in);
  TCTab table;
  TProps props;
  ASSERT_TRUE(table.ReadFromMDLSDFile(f, props));
  // Slot i holds the i-th item's value; the 21st is dropped.
  for (int i = 1; i <= kMaxProps; ++i) EXPECT_EQ(props[i].Par, i);
  // Dropping the surplus item does not lose the place in the file: the next call reads the
  // following record.
  ASSERT_TRUE(table.ReadFromMDLSDFile(f, props));
  EXPECT_EQ(table.GetStrucName(), "after");
}

TEST(SdReaderTest, CasItemsSetTheNumberOnlyWhenValid) {
  // Both header names are accepted and blanks around the value are trimmed; "7732-18-6" has a
  // wrong check digit and leaves the number at 0.
  const std::pair<const char*, int32_t> cases[] = {
      {"> <CAS_RN>\n7732-18-5\n", 7732185},
      {"> <casregnr>\n 50-00-0 \n", 50000},
      {"> <CAS_RN>\n7732-18-6\n", 0},
  };
  for (const auto& [item, number] : cases) {
    std::istringstream in(SdRecord("x", std::string(item) + "\n"));
    TextFile f(in);
    TCTab table;
    NotifyCounter counter(table);
    TProps props;
    ASSERT_TRUE(table.ReadFromMDLSDFile(f, props)) << item;
    EXPECT_EQ(table.GetBinCASNr(), number) << item;
    EXPECT_EQ(counter.count, 3) << item;  // Clear, the CAS setter, the end
  }
}

// A range is no number; the reader throws instead of returning false.
TEST(SdReaderTest, RangeAsPropertyValueThrows) {
  std::istringstream in(SdRecord("x", "> <MELTP>\n120-125\n\n"));
  TextFile f(in);
  TCTab table;
  TProps props;
  EXPECT_THROW(table.ReadFromMDLSDFile(f, props), EInOutError);
}

// A V3000 record whose counts line the V2000 reader refuses.
TEST(SdReaderTest, RefusedCountsLineStillPassesOverTheRecord) {
  std::istringstream in(
      "v3000\n\n\n  0  0  0     0  0            999 V3000\nM  V30 BEGIN CTAB\n"
      "> <DENSI>\n0.79\n\n$$$$\n" +
      SdRecord("after", ""));
  TextFile f(in);
  TCTab table;
  ASSERT_TRUE(ReadMol(table, kEthanolMol));
  NotifyCounter counter(table);
  TProps props;
  // The read fails, the table keeps its ethanol, but the data item is still collected and exactly
  // one notification arrives.
  EXPECT_FALSE(table.ReadFromMDLSDFile(f, props));
  EXPECT_EQ(table.GetStrucName(), "ethanol");
  EXPECT_EQ(table.GetNAtoms(), 3);
  EXPECT_EQ(props[1].ID, "DENSI");
  EXPECT_EQ(counter.count, 1);
  // The failed call has passed over the whole record, up to its "$$$$".
  EXPECT_TRUE(table.ReadFromMDLSDFile(f, props));
  EXPECT_EQ(table.GetStrucName(), "after");
}

TEST(SdReaderTest, TruncatedRecordsFail) {
  const std::string head = "x\n\n\n" + CountsLine(3, 1) + AtomLine(0, 0, 0, "C");
  TCTab table;
  TProps props;
  {
    std::istringstream in(head);  // atom block cut short
    TextFile f(in);
    EXPECT_FALSE(table.ReadFromMDLSDFile(f, props));
    // The atom count from the counts line stays although only one atom was read.
    EXPECT_EQ(table.GetNAtoms(), 3);
  }
  {
    std::istringstream in(head + AtomLine(1, 0, 0, "C") + AtomLine(2, 0, 0, "C"));  // no bonds
    TextFile f(in);
    EXPECT_FALSE(table.ReadFromMDLSDFile(f, props));
    // With the bond block missing, no atom has neighbours.
    EXPECT_EQ(Slots(table, 1), Pairs{});
  }
  {
    // Ending right after a complete bond block is no damage: bonds get both sides.
    std::istringstream in(head + AtomLine(1, 0, 0, "C") + AtomLine(2, 0, 0, "C") +
                          BondLine(1, 2, 1));
    TextFile f(in);
    EXPECT_TRUE(table.ReadFromMDLSDFile(f, props));
    // The bond 1-2 is found on atom 2 as well, so the other side was completed.
    EXPECT_EQ(Slots(table, 2), (Pairs{{1, 1}}));
    // Atom 3 at x = 2 is scaled to 800, the same scaling as in the other readers.
    EXPECT_EQ(table.GetCoords(3, 1), 800.0f);
  }
}

TEST(SdReaderTest, SdRulesForBondsMatchTheFixedColumnReader) {
  // Bonds 1-9 (past N), 1-2 of type 6 and 2-1 of type 0.
  std::istringstream in("x\n\n\n" + CountsLine(2, 3) + AtomLine(0, 0, 0, "C") +
                        AtomLine(1, 0, 0, "C") + BondLine(1, 9, 1) + BondLine(1, 2, 6) +
                        BondLine(2, 1, 0) + "$$$$\n");
  TextFile f(in);
  TCTab table;
  TProps props;
  EXPECT_FALSE(table.ReadFromMDLSDFile(f, props));
  // The two bad types end as one single bond between 1 and 2, and the read fails, as with the
  // fixed-column reader.
  EXPECT_EQ(Slots(table, 1), (Pairs{{2, 1}}));
  EXPECT_EQ(Slots(table, 2), (Pairs{{1, 1}}));
  table.SetNAtoms(9);
  // The dropped bond to atom 9 left nothing in that entry.
  EXPECT_EQ(Slots(table, 9), Pairs{});
}

// Lines laid out in the format's columns are read by them, fields that touch included, as the
// molfile reader reads them; lines that are not (written by hand) are read field by field.
TEST(SdReaderTest, LinesByColumnsOrByFields) {
  const std::string head = "x\n\n\n" + CountsLine(2, 1) + AtomLine(0, 0, 0, "C");
  // Coordinates that fill all ten columns touch one another with no space between; chlorine with
  // mass difference 2 must come out as 37.
  const std::string columns = AtomLine(-1234.5678, -1000, 0, "Cl", 2, 3) + BondLine(1, 2, 2);
  ASSERT_EQ(columns.substr(0, 20), "-1234.5678-1000.0000");
  TCTab expected;
  ASSERT_TRUE(ReadMol(expected, head + columns + "M  END\n"));
  ASSERT_EQ(expected.GetAtWeight(2), 37);
  // The same values once in columns and once as fields separated by spaces; both must equal what
  // the molfile reader gives for the column form.
  for (const std::string& lines : {columns, std::string("-1234.5678 -1000 0 Cl 2 3\n1 2 2\n")}) {
    SCOPED_TRACE(lines);
    std::istringstream in(head + lines + "M  END\n$$$$\n");
    TextFile f(in);
    TCTab table;
    TProps props;
    ASSERT_TRUE(table.ReadFromMDLSDFile(f, props));
    for (int32_t i = 1; i <= 2; ++i) {
      const CTElem a = table.GetAtomEntries(i), b = expected.GetAtomEntries(i);
      EXPECT_EQ(a.AtNum, b.AtNum);
      EXPECT_EQ(a.AtWeight, b.AtWeight);
      EXPECT_EQ(a.Charge, b.Charge);
      EXPECT_EQ(a.Coords, b.Coords);
      EXPECT_EQ(Slots(table, i), Slots(expected, i));
    }
  }
}

// --- Writers ---

// A table whose coordinates the readers' scaling leaves as they are (x spans 800, y 600).
void MakeWritable(TCTab& Table) {
  // A table of four atoms with bonds C=N, N-O, an aromatic C-O and a triple O-Cl, with charges and
  // mass numbers that the writers must carry.
  CTElem c = Atom(6, 0, 0, 0);
  c.AtWeight = 13;
  Table.AddAtom(c);
  CTElem n = Atom(7, 800, 600, 0);
  n.AtWeight = 14;
  n.Charge = 1;
  Table.AddAtom(n);
  CTElem o = Atom(8, 400, 100, 0);
  o.AtWeight = 16;
  o.Charge = -2;
  Table.AddAtom(o);
  CTElem cl = Atom(17, 200, 300, 0);
  cl.AtWeight = 37;
  Table.AddAtom(cl);
  Table.MakeConnection(1, 2, 2);
  Table.MakeConnection(2, 3, 1);
  Table.MakeConnection(3, 1, 4);
  Table.MakeConnection(3, 4, 3);
  Table.SetStrucName("sample");
}

TEST(MdlWriterTest, MolfileLayout) {
  TCTab table;
  MakeWritable(table);
  // A non-zero z on atom 4 goes with the "3D" in the second header line.
  table.SetCoords(4, 3, 1.5f);
  std::ostringstream out;
  table.WriteToMDLMolStream(out, "JD", "chemdesk", 42, "a comment");
  // User initials, then the program name padded, then the 42 at the end of the second line;
  // charges appear as codes (N +1 as 3, O -2 as 6) and mass differences against the default weight
  // (C 1, Cl 2); bonds are written once, lower atom first, sorted; charges and isotopes are
  // repeated in "M  CHG" and "M  ISO" lines, the isotope line listing only atoms 1 and 4, whose
  // weights differ from the default.
  EXPECT_EQ(out.str(),
            "sample\n"
            "JDchemdesk          3D                            42\n"
            "a comment\n"
            "  4  4  0  0  0  0  0  0  0  0999 V2000\n"
            "    0.0000    0.0000    0.0000 C   1  0  0  0  0  0  0  0  0  0  0  0\n"
            "  800.0000  600.0000    0.0000 N   0  3  0  0  0  0  0  0  0  0  0  0\n"
            "  400.0000  100.0000    0.0000 O   0  6  0  0  0  0  0  0  0  0  0  0\n"
            "  200.0000  300.0000    1.5000 Cl  2  0  0  0  0  0  0  0  0  0  0  0\n"
            "  1  2  2  0  0  0  0\n"
            "  1  3  4  0  0  0  0\n"
            "  2  3  1  0  0  0  0\n"
            "  3  4  3  0  0  0  0\n"
            "M  CHG  2   2   1   3  -2\n"
            "M  ISO  2   1  13   4  37\n"
            "M  END\n");
}

TEST(MdlWriterTest, FieldsThatDoNotFitAreKeptApart) {
  TCTab table;
  // Element 0 with a charge and weight that no atom-block field holds, and coordinates too wide
  // for four decimals.
  CTElem big = Atom(0, 32767, -12345.5f, 1e12f);
  big.Charge = 5;
  big.AtWeight = 200;
  table.AddAtom(big);
  for (int i = 0; i < 8; ++i) table.AddAtom(Atom(6));
  for (int i = 2; i <= 9; ++i) table.SetCharge(i, static_cast<int8_t>(-1));
  std::ostringstream out;
  table.WriteToMDLCTabStream(out);
  std::istringstream lines(out.str());
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  // x keeps three decimals and y two to fit ten columns, z = 1e12 appears as 999999999, and
  // element 0 is written as "*"; a space still separates every field.
  EXPECT_EQ(line.substr(0, 34), " 32767.000 -12345.50 999999999 *  ");
  EXPECT_EQ(line.substr(34, 5), " 0  0");  // mass difference and code of +5 go to M lines
  // One "M  CHG" line holds at most eight atoms; the ninth charged atom starts a second line.
  EXPECT_NE(out.str().find("M  CHG  8   1   5   2  -1"), std::string::npos);
  EXPECT_NE(out.str().find("M  CHG  1   9  -1\n"), std::string::npos);
  EXPECT_NE(out.str().find("M  ISO  1   1 200\n"), std::string::npos);
}

// An "M  ISO" line voids the atom block's mass differences, so it must list every atom that
// has one, the unknown element's too.
TEST(MdlWriterTest, MassesOfEveryAtomSurviveAnIsotopeLine) {
  // The unknown element (weight 3) and chlorine-37 both need an isotope entry to survive.
  TCTab table;
  CTElem unknown = Atom(0);
  unknown.AtWeight = 3;
  table.AddAtom(unknown);
  CTElem chlorine = Atom(17);
  chlorine.AtWeight = 37;
  table.AddAtom(chlorine);
  std::ostringstream out;
  table.WriteToMDLCTabStream(out);
  TCTab back;
  std::istringstream in(out.str());
  ASSERT_TRUE(back.ReadFromMDLCTabStream(in));
  EXPECT_EQ(back.GetAtWeight(1), 3);
  EXPECT_EQ(back.GetAtWeight(2), 37);
}

TEST(MdlWriterTest, NamesAreLatin1InFilesAndOneLine) {
  TCTab table;
  MakeWritable(table);
  // The UTF-8 name holds a character Latin-1 has and one it lacks.
  table.SetStrucName("caf\xC3\xA9\nline \xE2\x82\xAC");  // "café", a line break, a euro sign
  std::ostringstream out;
  table.WriteToMDLMolStream(out, "", "", 0, "");
  // The file's first line has é as the single byte E9, the line break as a space and the euro sign
  // as "?".
  EXPECT_EQ(out.str().substr(0, out.str().find('\n')), "caf\xE9 line ?");
  TCTab back;
  std::istringstream in(out.str());
  back.ReadFromMDLMolStream(in);
  // Reading converts the Latin-1 byte back to UTF-8.
  EXPECT_EQ(back.GetStrucName(), "caf\xC3\xA9 line ?");
}

TEST(MdlWriterTest, EveryWriterRoundTripsThroughItsReader) {
  TCTab original;
  MakeWritable(original);

  TCTab fromCTab, fromCTabStream, fromMol, fromMolStream;
  std::ostringstream ctabText, molText;
  {
    TextFile f(ctabText);
    original.WriteToMDLCTabFile(f);
    TextFile g(molText);
    original.WriteToMDLMolFile(g, "AB", "prog", 7, "comment");
  }
  EXPECT_TRUE(ReadCTab(fromCTab, ctabText.str()));
  EXPECT_TRUE(ReadMol(fromMol, molText.str()));
  std::ostringstream ctabStream, molStream;
  original.WriteToMDLCTabStream(ctabStream);
  original.WriteToMDLMolStream(molStream, "AB", "prog", 7, "comment");
  // The file and stream writers must produce identical text.
  EXPECT_EQ(ctabStream.str(), ctabText.str());
  EXPECT_EQ(molStream.str(), molText.str());
  std::istringstream ctabIn(ctabStream.str()), molIn(molStream.str());
  EXPECT_TRUE(fromCTabStream.ReadFromMDLCTabStream(ctabIn));
  EXPECT_TRUE(fromMolStream.ReadFromMDLMolStream(molIn));

  // Neighbour order may differ after a round trip, only the bonds must match.
  ExpectSameTable(fromMol, original, kAnySlotOrder);
  ExpectSameTable(fromMolStream, original, kAnySlotOrder);
  // A CTab block carries no name, so the original is compared with an empty one.
  original.SetStrucName("");
  ExpectSameTable(fromCTab, original, kAnySlotOrder);
  ExpectSameTable(fromCTabStream, original, kAnySlotOrder);
}

TEST(MdlWriterTest, SdRecordRoundTripsWithPropertiesAndCas) {
  TCTab original;
  MakeWritable(original);
  original.SetCASNr("7732-18-5");
  TProps props;
  props[1] = {"BOILP", 373.15};
  // One third and a tiny negative value check that the writer keeps enough digits for the values
  // to read back equal.
  props[2] = {"DIPOL", 1.0 / 3};
  props[3] = {"DENSI", -2.5e-8};
  std::ostringstream out;
  {
    TextFile f(out);
    // Two identical records in a row, to show that the first ends where the second can be read.
    original.WriteToMDLSDFile(f, props, "", "chemdesk", 0, "");
    original.WriteToMDLSDFile(f, props, "", "chemdesk", 0, "");
  }
  std::istringstream in(out.str());
  TextFile f(in);
  for (int record = 1; record <= 2; ++record) {
    TCTab back;
    TProps backProps;
    ASSERT_TRUE(back.ReadFromMDLSDFile(f, backProps)) << record;
    ExpectSameTable(back, original, kAnySlotOrder);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_EQ(backProps[i].ID, props[i].ID);
      EXPECT_EQ(backProps[i].Par, props[i].Par);
    }
    // Slot 4 stays empty, so the writer adds no items of its own.
    EXPECT_EQ(backProps[4].ID, "");
  }
  EXPECT_TRUE(f.Eof());
}

// The directory of example files comes from a macro set at build time.
const std::string kExamples = std::string(CHEMDESK_EXAMPLES) + "/";

TEST(ExampleFilesTest, CaffeineMolfile) {
  std::ifstream in(kExamples + "caffeine.mol", std::ios::binary);
  ASSERT_TRUE(in);
  TCTab table;
  EXPECT_TRUE(table.ReadFromMDLMolStream(in));
  EXPECT_EQ(table.GetStrucName(), "caffeine");
  EXPECT_EQ(table.GetNAtoms(), 14);
  int32_t bondEnds = 0;
  // Each bond is counted at both of its atoms, so 15 bonds give 30.
  for (int i = 1; i <= 14; ++i) bondEnds += table.GetNBonds(i);
  EXPECT_EQ(bondEnds, 2 * 15);
}

TEST(ExampleFilesTest, SolventsSdFile) {
  std::ifstream in(kExamples + "solvents.sdf", std::ios::binary);
  ASSERT_TRUE(in);
  TextFile f(in);
  // Name, CAS number, atom count and boiling point of each record, in file order.
  const std::tuple<const char*, int32_t, int, double> expected[] = {
      {"water", 7732185, 3, 100},
      {"ethanol", 64175, 3, 78.37},
      {"acetic acid", 64197, 4, 118.1},
      {"benzene", 71432, 6, 80.1}};
  for (const auto& [name, cas, atoms, boilingPoint] : expected) {
    TCTab table;
    TProps props;
    ASSERT_TRUE(table.ReadFromMDLSDFile(f, props)) << name;
    EXPECT_EQ(table.GetStrucName(), name);
    EXPECT_EQ(table.GetBinCASNr(), cas);
    EXPECT_EQ(table.GetNAtoms(), atoms);
    // Every record has its melting point first and its boiling point second.
    EXPECT_EQ(props[1].ID, "MELTP");
    EXPECT_EQ(props[2].ID, "BOILP");
    EXPECT_EQ(props[2].Par, boilingPoint);
  }
  EXPECT_TRUE(f.Eof());
}

}  // namespace
}  // namespace bex
