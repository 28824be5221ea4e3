// Malformed input for every structure reader: each case gives the reader's documented result
// (false, or EInOutError naming the line), never a crash or hang, and a rejected counts line
// leaves the previous table as it was. Fixtures in data/bad are replayed through every reader.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ctab/BEX_cstruct.h"
#include "ctab_testing.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

namespace bex {
namespace {

using testing::Pairs;
using testing::Slots;

// The order of these values matters. Name and Read index arrays by them, and ExpectSound takes
// every reader up to kSDFile as an MDL reader, so the five MDL readers must stay first.
enum Reader { kCTabFile, kCTabStream, kMolFile, kMolStream, kSDFile, kContab, kCtabg };
constexpr Reader kMDLReaders[] = {kCTabFile, kCTabStream, kMolFile, kMolStream, kSDFile};
constexpr Reader kAllReaders[] = {kCTabFile, kCTabStream, kMolFile, kMolStream,
                                  kSDFile,   kContab,     kCtabg};

// Gives the reader's name for the SCOPED_TRACE messages, so that a failing case reports which
// reader it went through.
const char* Name(Reader R) {
  constexpr const char* kNames[] = {"CTab file", "CTab stream", "molfile", "mol stream",
                                    "SD file",   "CONTAB",      "CTABG"};
  // Indexes by the enum value, so this array must list names in the same order as Reader.
  return kNames[R];
}

// kThrows stands for an EInOutError escaping the reader; any other exception is not caught and
// fails the test.
enum Result { kTrue, kFalse, kThrows };

struct Outcome {
  Result result = kFalse;
  std::string error;
};

// Runs one reader over Text. The stream readers take the istringstream directly, and the file
// readers take a TextFile built over that same stream. The SD reader's properties are discarded.
Outcome Read(Reader R, TCTab& Table, const std::string& Text) {
  std::istringstream in(Text);
  TextFile file(in);
  TProps props;
  Outcome outcome;
  try {
    // The lambdas follow the order of Reader and capture by reference, so calls[R] runs only the
    // chosen reader against this table and this stream.
    const std::function<bool()> calls[] = {[&] { return Table.ReadFromMDLCTabFile(file); },
                                           [&] { return Table.ReadFromMDLCTabStream(in); },
                                           [&] { return Table.ReadFromMDLMolFile(file); },
                                           [&] { return Table.ReadFromMDLMolStream(in); },
                                           [&] { return Table.ReadFromMDLSDFile(file, props); },
                                           [&] { return Table.ReadFromClearTextFile(file); },
                                           [&] { return Table.ReadFromClearTextFileCTABG(file); }};
    outcome.result = calls[R]() ? kTrue : kFalse;
  } catch (const EInOutError& e) {
    outcome.result = kThrows;
    // The message is kept so that ExpectOutcome can show it and check its prefix.
    outcome.error = e.what();
  }
  return outcome;
}

// A reading error names the line where it happened.
void ExpectOutcome(const Outcome& Actual, Result Expected) {
  // Streaming the message means a wrong result also shows what the reader complained of; the
  // message is empty when nothing was thrown.
  EXPECT_EQ(Actual.result, Expected) << Actual.error;
  if (Actual.result == kThrows) {
    EXPECT_TRUE(Actual.error.starts_with("line ")) << Actual.error;
  }
}

// The table every case starts from, so that a refused read can be seen to leave it alone.
void FillPrevious(TCTab& Table) {
  // The table is cleared first, so a case always starts from these exact two atoms whatever it
  // held before.
  Table.Clear();
  Table.AddAtom(testing::Atom(8, 1, 2, 3));
  Table.AddAtom(testing::Atom(1, 4, 5, 6));
  // The table includes a bond and a name, so a read that clears or half-fills the table shows up
  // in ExpectSameTable.
  Table.MakeConnection(1, 2, btSingle);
  Table.SetStrucName("previous");
}

void ExpectPrevious(TCTab& Table, Reader R) {
  TCTab previous;
  FillPrevious(previous);
  // The molfile readers give the table the header's name even when they refuse the block.
  if (R == kMolFile || R == kMolStream) previous.SetStrucName(Table.GetStrucName());
  // The table under test is compared whole against a freshly built previous table, so any atom,
  // bond or name change by a refusing reader fails the case.
  testing::ExpectSameTable(Table, previous);
}

// The sound state any read must leave: at most 63 atoms and no neighbour outside the table;
// MDL tables hold no neighbour outside the structure and no atom bonded to itself.
void ExpectSound(const TCTab& Table, Reader R) {
  ASSERT_GE(Table.GetNAtoms(), 0);
  ASSERT_LE(Table.GetNAtoms(), kMaxAtoms);
  // This relies on Reader's order: kCTabFile through kSDFile are the MDL readers, and kContab and
  // kCtabg are not.
  const bool mdl = R <= kSDFile;
  for (int i = 1; i <= Table.GetNAtoms(); ++i)
    for (int k = 1; k <= kMaxConn; ++k) {
      const int a = Table.GetConnTo(i, k);
      // For the clear-text readers a neighbour number may exceed the atom count but never
      // kMaxAtoms. MDL readers must keep every neighbour within the table.
      EXPECT_LE(a, mdl ? Table.GetNAtoms() : kMaxAtoms) << "atom " << i;
      if (mdl) {
        // A self-bond is checked only for MDL readers; the clear-text case "atom listing itself"
        // expects atom 1 to keep itself as a neighbour.
        EXPECT_NE(a, i) << "atom " << i;
      }
    }
}

// --- MDL blocks ---

std::string Counts(int Atoms, int Bonds) {
  char line[64];
  // Writes the counts in fixed three-character columns. For example, Counts(2, 1) gives "  2  1  0
  // ..." and Counts(-1, 0) gives " -1  0 ...". A count of four digits such as 999 still fits,
  // while 1000 would widen the column.
  std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", Atoms, Bonds);
  return line;
}

std::string AtomLine(double X, const char* Symbol) {
  char line[96];
  // Writes y as x/2 and z as 0, with the symbol left-aligned in three characters. AtomLine(1.5,
  // "C") gives "    1.5000    0.7500    0.0000 C   0  0  0".
  std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0  0  0\n", X, X / 2, 0.0, Symbol);
  return line;
}

std::string Chain(int Atoms) {
  std::string text;
  // Atoms are placed 1.5 apart along x, so no two atoms in a chain share coordinates.
  for (int i = 0; i < Atoms; ++i) text += AtomLine(1.5 * i, "C");
  return text;
}

std::string BondLine(int At1, int At2, int Type = 1) {
  char line[32];
  // Writes atoms and bond type in three-character columns. BondLine(255, 1) gives "255  1  1  0"
  // and BondLine(1, -1) gives "  1 -1  1  0", so out-of-range numbers still parse as numbers.
  std::snprintf(line, sizeof line, "%3d%3d%3d  0\n", At1, At2, Type);
  return line;
}

std::string WithLineEnds(std::string Text, const char* End) {
  std::string converted;
  // Each LF is replaced by End, and every other character is copied unchanged.
  for (const char c : Text) c == '\n' ? converted += End : converted += c;
  return converted;
}

std::string MixedLineEnds(const std::string& Text) {
  std::string converted;
  const char* ends[] = {"\r\n", "\n", "\r"};  // a CR before an LF would make CR LF
  int line = 0;
  // The n-th newline gets ends[n % 3], so lines end CR LF, LF, CR, then repeat.
  for (const char c : Text) c == '\n' ? converted += ends[line++ % 3] : converted += c;
  return converted;
}

enum Ending { kComplete, kCutShort };

struct MDLCase {
  const char* what;
  std::string block;  // counts line onward
  Ending ending;      // kComplete adds "M  END" and, for SD, "$$$$"
  // fixedColumns is the expected result for the four CTab and molfile readers, and sd is the
  // expected result for the SD reader. The two differ where a field cannot be parsed.
  Result fixedColumns, sd;
  bool keepsPrevious;
  // The check runs only when the reader did not throw.
  std::function<void(const TCTab&)> check = nullptr;
  // The transform runs last, after the ending and header are added, so line-end changes reach
  // those lines too.
  std::function<std::string(const std::string&)> transform = nullptr;
};

std::string Input(const MDLCase& C, Reader R) {
  std::string text = C.block;
  if (C.ending == kComplete) text += R == kSDFile ? "M  END\n$$$$\n" : "M  END\n";
  // The molfile and SD readers need a three-line header first: a name, a program line and a blank
  // line. The name "name" is what ExpectPrevious then copies for the molfile readers.
  if (R == kMolFile || R == kMolStream || R == kSDFile) text = "name\n  chemdesk\n\n" + text;
  return C.transform ? C.transform(text) : text;
}

void ExpectBondsOfFirstTwo(const TCTab& Table) {
  // Each of the two atoms must hold exactly one entry, for the other atom with 1, so rejected or
  // repeated bonds in a case must leave no trace.
  EXPECT_EQ(Slots(Table, 1), (Pairs{{2, 1}}));
  EXPECT_EQ(Slots(Table, 2), (Pairs{{1, 1}}));
}

// Two carbons joined by one bond of type 1, with no "M  END"; cases marked kComplete add the
// ending.
const std::string kTwoAtoms = Counts(2, 1) + Chain(2) + BondLine(1, 2);

std::vector<MDLCase> MDLCases() {
  // Atom 1 is bonded to each of the eleven others, one more neighbour than its slots can hold. The
  // last bond, to atom 12, is expected to be dropped.
  std::string star = Counts(12, 11) + Chain(12);
  for (int a = 2; a <= 12; ++a) star += BondLine(1, a);
  std::string outside = Counts(2, 7) + Chain(2);
  // The counts line declares 7 bonds: these six name atoms outside 1..2 (0, 3, 64, 255 and -1),
  // and only the seventh bond, 1-2, may remain.
  for (const auto& [a, b] : {std::pair{1, 0}, {0, 1}, {1, 3}, {1, 64}, {255, 1}, {1, -1}})
    outside += BondLine(a, b);
  outside += BondLine(1, 2);
  // The atom line is cut to 45 characters and padded with 100,000 blanks. The carbon must still be
  // read, so the reader may not stop at a line-length limit.
  const std::string longLine =
      Counts(1, 0) + AtomLine(0, "C").substr(0, 45) + std::string(100000, ' ') + "\n";
  // Fields in order are: what, block, ending, fixedColumns result, SD result, keepsPrevious, then
  // the optional check and transform.
  return {
      {"empty input", "", kCutShort, kFalse, kFalse, true},
      {"no M  END line", kTwoAtoms, kCutShort, kTrue, kTrue, false, ExpectBondsOfFirstTwo},
      {"counts run together", "144168  0  0  0  0  0  0  0  0999 V2000\n" + Chain(2), kComplete,
       kFalse, kFalse, true},
      {"bond to itself and duplicate bond",
       Counts(2, 4) + Chain(2) + BondLine(1, 1) + BondLine(1, 2) + BondLine(1, 2) + BondLine(2, 2),
       kComplete, kTrue, kTrue, false, ExpectBondsOfFirstTwo},
      {"atom block cut short", Counts(3, 0) + Chain(1), kCutShort, kFalse, kFalse, false,
       [](const TCTab& T) { EXPECT_EQ(T.GetAtNum(1), 6); }},
      {"bond block cut short", Counts(3, 2) + Chain(3) + BondLine(1, 2), kCutShort, kFalse, kFalse,
       false},
      {"no atom", Counts(0, 0), kComplete, kFalse, kFalse, true},
      {"64 atoms", Counts(64, 0) + Chain(64), kComplete, kFalse, kFalse, true},
      {"999 atoms", Counts(999, 0) + Chain(3), kComplete, kFalse, kFalse, true},
      {"negative atom count", Counts(-1, 0) + Chain(1), kComplete, kFalse, kFalse, true},
      {"blank counts line", "\n" + Chain(1), kComplete, kFalse, kFalse, true},
      {"bonds naming atoms 0, N+1, 64, 255 and -1", outside, kComplete, kTrue, kTrue, false,
       ExpectBondsOfFirstTwo},
      {"an eleventh neighbour", star, kComplete, kTrue, kTrue, false,
       [](const TCTab& T) {
         EXPECT_EQ(T.GetNBonds(1), kMaxConn);
         // Atom 12 must not keep a one-sided link to atom 1 after atom 1 ran out of slots.
         EXPECT_EQ(T.GetNBonds(12), 0);  // dropped from both sides
       }},
      {"non-numeric fields", Counts(1, 0) + "       abc    0.0000    0.0000 C   0  x\n", kComplete,
       kTrue, kThrows, false, [](const TCTab& T) { EXPECT_EQ(T.GetAtNum(1), 6); }},
      {"non-numeric bond field", Counts(2, 1) + Chain(2) + "  1  b  1\n", kComplete, kTrue, kThrows,
       false},
      {"CR line ends", kTwoAtoms, kComplete, kTrue, kTrue, false, ExpectBondsOfFirstTwo,
       [](const std::string& T) { return WithLineEnds(T, "\r"); }},
      {"mixed line ends", kTwoAtoms, kComplete, kTrue, kTrue, false, ExpectBondsOfFirstTwo,
       MixedLineEnds},
      {"NUL in the element symbol", Counts(1, 0) + AtomLine(0, "C\1"), kComplete, kTrue, kTrue,
       false, [](const TCTab& T) { EXPECT_EQ(T.GetAtNum(1), 0); },
       [](std::string T) {
         // The NUL is placed only after building, because snprintf's %s stops at a NUL. The symbol
         // must then read as element 0.
         std::replace(T.begin(), T.end(), '\1', '\0');
         return T;
       }},
      {"line of 100,000 characters", longLine, kComplete, kTrue, kTrue, false,
       [](const TCTab& T) { EXPECT_EQ(T.GetAtNum(1), 6); }},
  };
}

TEST(MalformedInput, MDLReaders) {
  for (const MDLCase& c : MDLCases())
    for (const Reader r : kMDLReaders) {
      SCOPED_TRACE(std::string(c.what) + " through the " + Name(r) + " reader");
      TCTab table;
      FillPrevious(table);
      const Outcome outcome = Read(r, table, Input(c, r));
      // The SD reader can differ, as in "non-numeric fields", where the fixed-column readers
      // return true but the SD reader throws.
      ExpectOutcome(outcome, r == kSDFile ? c.sd : c.fixedColumns);
      ExpectSound(table, r);
      if (c.keepsPrevious) ExpectPrevious(table, r);
      // After a throw the case states nothing about what the table holds, so its check is skipped.
      if (c.check && outcome.result != kThrows) c.check(table);
    }
}

TEST(MalformedInput, SDRecordWithoutSeparatorEndsAtTheEndOfTheInput) {
  TCTab table;
  // The record has no "$$$$" line and ends inside a data item, yet it must still be read as
  // complete.
  EXPECT_EQ(Read(kSDFile, table, "name\n\n\n" + kTwoAtoms + "M  END\n> <MELTP>\n12\n").result,
            kTrue);
  ExpectBondsOfFirstTwo(table);
}

TEST(MalformedInput, MolfileHeaderOf100000Characters) {
  TCTab table;
  const std::string name(100000, 'n');
  // The same table is reused for both readers, so the second reader must replace the name the
  // first reader left.
  for (const Reader r : {kMolFile, kMolStream}) {
    EXPECT_EQ(Read(r, table, name + "\n\n\n" + kTwoAtoms).result, kTrue) << Name(r);
    EXPECT_EQ(table.GetStrucName(), name) << Name(r);
  }
}

// --- Clear-text tables ---

struct ClearTextCase {
  const char* what;
  Reader reader;
  std::string text;
  Result result;
  bool keepsPrevious;
  std::function<void(const TCTab&)> check = nullptr;
};

// Each CONTAB atom takes two lines: its record, then its neighbour list. The neighbour list is a
// count, the neighbours, then one bond type per neighbour. "/CONTAB 5 2" therefore means five
// lines after the keyword: a name line plus two atoms at two lines each.
std::string ContabAtom(int Seq, const std::string& Neighbours) {
  return std::to_string(Seq) + " 6 12 0 0 1.5 -2.5 0\n" + Neighbours + "\n";
}

// A CTABG atom is one line. Places holds 16 numbers: eight neighbour places, then their eight bond
// types.
std::string CtabgAtom(const std::string& Places) {
  return "6 12 0 0 1.5 -2.5 " + Places + "\n";
}

std::vector<ClearTextCase> ClearTextCases() {
  const std::string water =
      "/CONTAB 5 2\n water\n" + ContabAtom(1, "1 2 1") + ContabAtom(2, "1 1 1");
  // With 64 atoms, CONTAB needs 2 × 64 = 128 lines, while CTABG needs one line per atom. In both
  // formats, each atom has no neighbours.
  std::string full = "/CONTAB 128 64\n", fullG = "/CTABG 64 64\n";
  for (int i = 1; i <= 64; ++i) {
    full += ContabAtom(i, "0");
    fullG += CtabgAtom("0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
  }
  // The list has count 11, neighbours 2 to 12, then eleven types of 1, so atom 1 lists one
  // neighbour more than it can hold.
  std::string eleven = "11";
  for (int k = 2; k <= 12; ++k) eleven += " " + std::to_string(k);
  for (int k = 2; k <= 12; ++k) eleven += " 1";
  // Fields in order are: what, reader, text, expected result, keepsPrevious, and an optional
  // check.
  return {
      {"empty input", kContab, "", kFalse, true},
      {"empty input", kCtabg, "", kFalse, true},
      // A keyword with only blanks and line ends behind it has no counts: the input has ended.
      {"keyword at the very end", kContab, "/CONTAB", kFalse, true},
      {"keyword, blank and line end", kContab, "/CONTAB \n", kFalse, true},
      {"keyword, then blank lines", kContab, "text\n/CONTAB \t\n\n  \n", kFalse, true},
      {"keyword, blank and line end", kCtabg, "/CTABG \r\n", kFalse, true},
      {"no keyword", kContab, "CONTAB 4 2\n" + ContabAtom(1, "0"), kFalse, true},
      {"counts run together", kContab, "/CONTAB 144168\n", kThrows, true},
      {"line count 0", kContab, "/CONTAB 0 2\n" + ContabAtom(1, "0"), kFalse, true},
      {"line count 0", kCtabg, "/CTABG 0 2\n", kFalse, true},
      {"negative line count", kContab, "/CONTAB -3 2\n", kFalse, true},
      {"negative line count", kCtabg, "/CTABG -1 1\n", kFalse, true},
      {"negative atom count", kContab, "/CONTAB 3 -5\n a\n b\n", kFalse, false,
       [](const TCTab& T) { EXPECT_EQ(T.GetStrucName(), "ab"); }},
      {"64 atoms", kContab, full, kFalse, false,
       [](const TCTab& T) { EXPECT_EQ(T.GetNAtoms(), kMaxAtoms); }},
      {"64 atoms", kCtabg, fullG, kFalse, false,
       [](const TCTab& T) { EXPECT_EQ(T.GetNAtoms(), kMaxAtoms); }},
      {"999 atoms declared, two given", kContab,
       "/CONTAB 1998 999\n" + ContabAtom(1, "0") + ContabAtom(2, "0"), kThrows, false,
       [](const TCTab& T) { EXPECT_EQ(T.GetNAtoms(), 2); }},
      {"atom record cut short", kContab, "/CONTAB 4 2\n" + ContabAtom(1, "0") + "2 6 12", kThrows,
       false},
      {"atom record cut short", kCtabg, "/CTABG 2 2\n6 12 0 0 1.5", kThrows, false},
      {"huge declared line count", kContab, "/CONTAB 2000000000 1\n x\n" + ContabAtom(1, "0"),
       kThrows, false},
      {"huge declared line count", kCtabg, "/CTABG 2147483647 1\n x\n", kThrows, false},
      {"atom listing itself and another twice", kContab,
       "/CONTAB 2 1\n" + ContabAtom(1, "3 1 2 2 1 1 2"), kTrue, false,
       [](const TCTab& T) {
         // Neighbours 1, 2, 2 with types 1, 1, 2 leave two entries: the atom itself with type 1,
         // and atom 2 once, with the later type 2.
         EXPECT_EQ(Slots(T, 1), (Pairs{{1, 1}, {2, 2}}));
       }},
      {"neighbours 0, N+1, 64, 255 and -1", kContab,
       "/CONTAB 2 1\n" + ContabAtom(1, "5 0 2 64 255 -1 1 2 3 4 1"), kTrue, false,
       [](const TCTab& T) {
         // Of neighbours 0, 2, 64, 255 and -1, only 2 lies in the two-line table, so it survives
         // with its type 2.
         EXPECT_EQ(Slots(T, 1), (Pairs{{2, 2}}));
       }},
      {"neighbours 0, N+1, 64, 255 and -1", kCtabg,
       "/CTABG 1 1\n" + CtabgAtom("0 2 64 255 -1 0 0 0 1 2 3 4 1 0 0 0"), kTrue, false,
       [](const TCTab& T) {
         EXPECT_EQ(Slots(T, 1), (Pairs{{2, 2}}));
       }},
      {"an eleventh neighbour", kContab, "/CONTAB 2 1\n" + ContabAtom(1, eleven), kTrue, false,
       [](const TCTab& T) {
         EXPECT_EQ(T.GetNBonds(1), kMaxConn);
         // The dropped eleventh neighbour is atom 12, so atom 1 must report no connection to it.
         EXPECT_EQ(T.CheckConnect(1, 12), 0);
       }},
      {"non-numeric field", kContab, "/CONTAB 3 1\n n\n1 x 12 0 0 0 0 0 0\n", kThrows, false},
      {"non-numeric field", kCtabg, "/CTABG 2 1\n n\n6 12 0 0 0 zero\n", kThrows, false},
      {"NUL in a number", kContab, "/CONTAB 2 1\n1 6" + std::string(1, '\0') + " 12 0 0 0 0 0 0\n",
       kThrows, false},
      {"CR line ends", kContab, WithLineEnds(water, "\r"), kTrue, false,
       [](const TCTab& T) { EXPECT_EQ(T.GetStrucName(), "water"); }},
      {"mixed line ends", kContab, MixedLineEnds(water), kTrue, false,
       [](const TCTab& T) {
         EXPECT_EQ(Slots(T, 2), (Pairs{{1, 1}}));
       }},
      {"name line of 100,000 characters", kContab,
       "/CONTAB 3 1\n " + std::string(100000, 'n') + "\n" + ContabAtom(1, "0"), kTrue, false,
       [](const TCTab& T) { EXPECT_EQ(T.GetStrucName().size(), 100000u); }},
  };
}

TEST(MalformedInput, ClearTextReaders) {
  for (const ClearTextCase& c : ClearTextCases()) {
    SCOPED_TRACE(std::string(c.what) + " through the " + Name(c.reader) + " reader");
    TCTab table;
    FillPrevious(table);
    const Outcome outcome = Read(c.reader, table, c.text);
    ExpectOutcome(outcome, c.result);
    ExpectSound(table, c.reader);
    if (c.keepsPrevious) ExpectPrevious(table, c.reader);
    // Unlike the MDL loop, the check runs even after a throw. "999 atoms declared, two given"
    // looks at the two atoms read before the input ran out.
    if (c.check) c.check(table);
  }
}

// Found by fuzzing: a charge of 103 (once read from a charge code of 615) went into the atom
// block as "  0103", so that a reader splitting at blanks took 103 as the mass difference.
TEST(MalformedInput, LargeChargeDoesNotRunIntoTheMassDifferenceWhenRewritten) {
  TCTab table, reread;
  table.AddAtom(testing::Atom(6));
  // A charge of 103 is too wide for the atom block's charge column. Writing it there would run it
  // into the neighbouring mass-difference field.
  table.SetCharge(1, 103);
  TProps props;
  std::ostringstream written;
  TextFile out(written);
  table.WriteToMDLSDFile(out, props, "", "test", 0, "");
  std::istringstream again(written.str());
  TextFile rereading(again);
  ASSERT_TRUE(reread.ReadFromMDLSDFile(rereading, props));
  // A weight of 12 shows the charge did not turn into a mass difference on rereading.
  EXPECT_EQ(reread.GetAtWeight(1), 12);
  EXPECT_EQ(reread.GetCharge(1), 103);  // carried by the M  CHG line alone
}

// Every fixture of data/bad, hand-written or minimised from a fuzzing finding, through every
// reader: whatever the result, the table is sound and nothing crashes or hangs.
TEST(MalformedInput, BadFixturesThroughEveryReader) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CHEMDESK_TEST_DATA "/bad")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++files;
    for (const Reader r : kAllReaders) {
      SCOPED_TRACE(entry.path().filename().string() + " through the " + Name(r) + " reader");
      TCTab table;
      // The result is ignored because these fixtures have no expected outcome. Only ExpectSound
      // and the absence of a crash or hang are tested.
      Read(r, table, text);
      ExpectSound(table, r);
    }
  }
  // Without this check, an empty or unreadable directory would pass with nothing replayed.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace bex
