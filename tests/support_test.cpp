// Tests of the support kits: blank stripping, stream lines, file appending, Boolean texts,
// decimal scanning, sorting and insertion, the matrix and principal components.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/corekit.h"
#include "support/numkit.h"

namespace bex {
namespace {

// Only spaces count as blanks here: a text of spaces alone becomes empty, while tabs at either end
// are kept as text.
TEST(CoreKitTest, StripLTBlanksKeepsInnerText) {
  EXPECT_EQ(StripLTBlanks("  a b  "), "a b");
  EXPECT_EQ(StripLTBlanks("   "), "");
  EXPECT_EQ(StripLTBlanks("\ta\t"), "\ta\t");
}

// The input mixes a CR LF pair, a lone CR, an LF and an empty line; the end flag turns true only
// with "d", which has no line end, and a further call gives an empty text with the flag still set.
TEST(CoreKitTest, ReadLnStreamSplitsLinesAndReportsTheEnd) {
  std::istringstream in("a\r\nb\rc\n\nd");
  bool end = false;
  const char* expected[] = {"a", "b", "c", "", "d"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(ReadLnStream(in, end, 0), expected[i]);
    EXPECT_EQ(end, i == 4) << i;
  }
  EXPECT_EQ(ReadLnStream(in, end, 0), "");
  EXPECT_TRUE(end);
}

// When the only line ends in a line end, the flag is already set after that line, so no extra
// empty line is reported.
TEST(CoreKitTest, ReadLnStreamEndFlagAfterFinalLineEnd) {
  std::istringstream in("only\n");
  bool end = false;
  EXPECT_EQ(ReadLnStream(in, end, 0), "only");
  EXPECT_TRUE(end);
}

// The file is removed first so that a leftover from an earlier run cannot turn the first call into
// an append; each call adds the text followed by a newline.
TEST(CoreKitTest, AppendToTextFileCreatesThenAppends) {
  const auto path = std::filesystem::temp_directory_path() / "chemdesk_append_test.txt";
  std::filesystem::remove(path);
  AppendToTextFile(path.string(), "first");
  AppendToTextFile(path.string(), "second");
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), "first\nsecond\n");
  std::filesystem::remove(path);
}

// With a second argument of 1 the texts are "TRUE" and "FALSE"; with 0 the test only checks that
// the two texts differ.
TEST(CoreKitTest, BoolTexts) {
  EXPECT_EQ(BoolToStr(true, 1), "TRUE");
  EXPECT_EQ(BoolToStr(false, 1), "FALSE");
  EXPECT_NE(BoolToStr(true, 0), BoolToStr(false, 0));
}

// Positions are counted from 1. In "C12H", position 2 reads "12" and leaves the position on the
// 'H' at 4. A letter, an empty text, position 0 or a position past the end gives 0 and leaves the
// position unchanged. A run of eleven nines is capped at 2147483647, and the position still moves
// past all of them, to 13.
TEST(NumKitTest, ScanDecimal) {
  struct Case {
    const char* text;
    int32_t pos, value, posAfter;
  };
  const Case cases[] = {
      {"C12H", 2, 12, 4},
      {"C12", 2, 12, 4},
      {"CH", 2, 0, 2},
      {"", 1, 0, 1},
      {"7", 0, 0, 0},
      {"7", 5, 0, 5},
      {"x99999999999", 2, 2147483647, 13},
  };
  for (const Case& c : cases) {
    int32_t pos = c.pos;
    EXPECT_EQ(ScanDecimal(c.text, pos), c.value) << c.text;
    EXPECT_EQ(pos, c.posAfter) << c.text;
  }
}

// The flag true sorts ascending and false descending; the duplicate 3 is kept both times.
TEST(NumKitTest, SortIntArrayBothWays) {
  int32_t values[] = {3, 1, 2, 3, 0};
  SortArray(values, true);
  EXPECT_EQ((std::vector<int32_t>(values, values + 5)), (std::vector<int32_t>{0, 1, 2, 3, 3}));
  SortArray(values, false);
  EXPECT_EQ((std::vector<int32_t>(values, values + 5)), (std::vector<int32_t>{3, 3, 2, 1, 0}));
}

// The index gets the old 1-based position of each sorted value. The two 6.056 values from
// positions 2 and 4 keep their order, giving {2, 4, 1, 3}.
TEST(NumKitTest, SortDoubleArrayGivesOldPositions) {
  TDoubleArray values = {6.398, 6.056, 6.494, 6.056};
  TIntArray index;
  SortArray(true, values, index);
  EXPECT_EQ(values, (TDoubleArray{6.056, 6.056, 6.398, 6.494}));
  EXPECT_EQ(index, (TIntArray{2, 4, 1, 3}));
}

// The return value is the 0-based slot the value took. The last element drops out, and an equal
// value goes after the ones already there. So 1.0 lands in slot 1, while 3.0 in {1, 2, 3} would
// land past the end and returns -1, as does an empty span.
TEST(NumKitTest, SortIntoArrayKeepsAscendingOrder) {
  double values[] = {1.0, 3.0, 5.0};
  EXPECT_EQ(SortIntoArray(values, true, true, 2.0), 1);
  EXPECT_EQ((std::vector<double>(values, values + 3)), (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_EQ(SortIntoArray(values, true, true, 3.0), -1);
  EXPECT_EQ(SortIntoArray(values, true, true, 1.0), 1);
  EXPECT_EQ((std::vector<double>(values, values + 3)), (std::vector<double>{1.0, 1.0, 2.0}));
  EXPECT_EQ(SortIntoArray(std::span<double>(), true, true, 0.0), -1);
}

// The value goes in at a 0-based position and later elements shift right, losing the last one.
// Position 2 simply overwrites the last element, and positions 3 and -1 change nothing.
TEST(NumKitTest, InsertIntoArrayDropsTheLast) {
  int32_t values[] = {1, 2, 3};
  InsertIntoArray(values, 9, 0);
  EXPECT_EQ((std::vector<int32_t>(values, values + 3)), (std::vector<int32_t>{9, 1, 2}));
  InsertIntoArray(values, 7, 2);
  EXPECT_EQ((std::vector<int32_t>(values, values + 3)), (std::vector<int32_t>{9, 1, 7}));
  InsertIntoArray(values, 5, 3);
  InsertIntoArray(values, 5, -1);
  EXPECT_EQ((std::vector<int32_t>(values, values + 3)), (std::vector<int32_t>{9, 1, 7}));
}

// Addresses are 1-based against the sizes given to Resize. A write with 3 in the first place or 0
// is ignored, and reading there, or from a cell never set, gives 0.
TEST(NumKitTest, MatrixIgnoresAddressesOutside) {
  TMatrix m;
  m.Resize(2, 3);
  m.SetVal(2, 3, 5.0);
  m.SetVal(3, 1, 9.0);
  m.SetVal(0, 1, 9.0);
  EXPECT_EQ(m.GetVal(2, 3), 5.0);
  EXPECT_EQ(m.GetVal(1, 1), 0.0);
  EXPECT_EQ(m.GetVal(3, 1), 0.0);
}

// Each point is a row and x and y are columns 1 and 2. The call takes columns 1 to 2 and rows 1 to
// 4. Both entries of the first result have a size near sqrt(0.5) and the same sign, so they lie
// along the diagonal. The second result's entries have opposite signs, running across it, and
// index 3 is beyond the two columns, giving 0.
TEST(NumKitTest, PrincipalComponentsOfAStretchedLine) {
  // Points along the diagonal y = x with a little spread across it.
  TMatrix m;
  m.Resize(2, 4);
  const double pts[4][2] = {{0, 0.1}, {1, 0.9}, {2, 2.1}, {3, 2.9}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) m.SetVal(c + 1, r + 1, pts[r][c]);
  ASSERT_TRUE(CalcPrincComp(m, 1, 2, 1, 4, 1));
  const double s = std::sqrt(0.5);
  EXPECT_NEAR(std::abs(GetEigenResult(1, 1)), s, 0.05);
  EXPECT_NEAR(std::abs(GetEigenResult(1, 2)), s, 0.05);
  EXPECT_GT(GetEigenResult(1, 1) * GetEigenResult(1, 2), 0);  // same direction
  EXPECT_LT(GetEigenResult(2, 1) * GetEigenResult(2, 2), 0);  // across it
  EXPECT_EQ(GetEigenResult(3, 1), 0.0);
  EXPECT_EQ(m.GetVal(2, 4), 2.9);  // data left unchanged
}

// The calls are refused for a column range past the matrix's 2 columns, for a reversed column
// range and for a row range starting at 0.
TEST(NumKitTest, PrincipalComponentsRefuseBadRanges) {
  TMatrix m;
  m.Resize(2, 2);
  EXPECT_FALSE(CalcPrincComp(m, 1, 3, 1, 2, 1));
  EXPECT_FALSE(CalcPrincComp(m, 2, 1, 1, 2, 1));
  EXPECT_FALSE(CalcPrincComp(m, 1, 2, 0, 2, 1));
}

}  // namespace
}  // namespace bex
