// Tests of the platform layer: component ownership, assignment refusal, 1-based arrays,
// rounding, the shared generator and text-file reading.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "platform/Classes.h"
#include "platform/Errors.h"
#include "platform/FixedArray.h"
#include "platform/Graphics.h"
#include "platform/SysUtils.h"
#include "platform/TextFile.h"

namespace bex {
namespace {

// Counts its own destruction through a reference to a counter the test owns, so the test can see
// which components an owner deleted.
struct Probe : TComponent {
  Probe(TComponent* owner, int& destroyed) : TComponent(owner), FDestroyed(destroyed) {}
  ~Probe() override { ++FDestroyed; }
  int& FDestroyed;
};

TEST(ComponentTest, OwnerDestroysWhatItOwns) {
  int destroyed = 0;
  {
    TComponent owner;
    // The pointer is dropped on purpose: the owner is what deletes it when the block ends.
    new Probe(&owner, destroyed);
    new Probe(&owner, destroyed);
    EXPECT_EQ(owner.ComponentCount(), 2);
  }
  EXPECT_EQ(destroyed, 2);
}

TEST(ComponentTest, ComponentDestroyedFirstLeavesOwnersList) {
  int destroyed = 0;
  TComponent owner;
  auto* first = new Probe(&owner, destroyed);
  new Probe(&owner, destroyed);
  // Deleting a component directly must take it off its owner's list, or the owner would delete it
  // a second time when it goes out of scope.
  delete first;
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(destroyed, 1);
}

TEST(PersistentTest, AssignFromForeignClassThrows) {
  TPersistent a;
  TComponent b;
  // Assign refuses both a source of an unrelated class and a null source, and raises EConvertError
  // for each.
  EXPECT_THROW(a.Assign(&b), EConvertError);
  EXPECT_THROW(a.Assign(nullptr), EConvertError);
}

TEST(FixedArrayTest, IndexesFromLowerBound) {
  // The bounds are 1..3: index 1 is the first element, an element never written reads as 0, and
  // InRange rejects both 0 and 4.
  TFixedArray<int, 1, 3> a;
  a[1] = 10;
  a[3] = 30;
  EXPECT_EQ(a[1], 10);
  EXPECT_EQ(a[2], 0);
  EXPECT_EQ(a[3], 30);
  EXPECT_TRUE(a.InRange(3));
  EXPECT_FALSE(a.InRange(0));
  EXPECT_FALSE(a.InRange(4));
}

TEST(RoundTest, HalvesGoToEven) {
  // A value exactly halfway goes to the even integer, so 2.5 gives 2 and -1.5 gives -2; any other
  // value goes to the nearest integer, so -2.6 gives -3.
  const std::pair<double, int64_t> cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},  {-0.5, 0},
                                              {-1.5, -2}, {2.4999, 2}, {-2.6, -3}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(Round(value), expected) << value;
}

TEST(RoundTest, SaturatesInsteadOfOverflowing) {
  // Values beyond the int64 range are clamped near its limits rather than wrapping, and NaN gives
  // 0.
  EXPECT_GT(Round(1e300), 9'000'000'000'000'000'000LL);
  EXPECT_LT(Round(-1e300), -9'000'000'000'000'000'000LL);
  EXPECT_EQ(Round(std::nan("")), 0);
}

TEST(RandomTest, SameSeedSameSequenceAndInRange) {
  // RandSeed is shared state: setting it back to 42 replays the same five values.
  RandSeed = 42;
  int first[5];
  for (int& v : first) v = Random(100);
  RandSeed = 42;
  for (int v : first) EXPECT_EQ(Random(100), v);
  for (int i = 0; i < 1000; ++i) {
    const int v = Random(7);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 7);
  }
  // A range of zero or less returns 0 instead of failing.
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-3), 0);
}

TEST(ColorTest, SystemColoursResolveToRgb) {
  // ColorToRGB passes plain RGB values through unchanged, maps known system colours to fixed
  // values, and turns an unknown system index (clSystemColor | 0xEE) into clGray.
  EXPECT_TRUE(IsSystemColor(clBtnFace));
  EXPECT_FALSE(IsSystemColor(clWhite));
  EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
  EXPECT_EQ(ColorToRGB(clBtnShadow), 0x808080u);
  EXPECT_EQ(ColorToRGB(clBtnHighlight), 0xFFFFFFu);
  EXPECT_EQ(ColorToRGB(clSystemColor | 0xEE), clGray);
}

TEST(TextFileTest, ReadsLinesWithEveryLineEnd) {
  // CRLF, a lone CR and LF each end a line, and the last line needs no line end.
  std::istringstream in("one\r\ntwo\rthree\nfour");
  TextFile f(in);
  for (const char* expected : {"one", "two", "three", "four"}) {
    EXPECT_FALSE(f.Eof());
    EXPECT_EQ(f.ReadLine(), expected);
  }
  EXPECT_TRUE(f.Eof());
  // Reading past the end gives an empty string, not an error.
  EXPECT_EQ(f.ReadLine(), "");
}

TEST(TextFileTest, ReadLineIntoReusedStringAndSeekEof) {
  std::string long_line(100000, 'x');  // longer than the read buffer
  std::istringstream in(" \t\r\n" + long_line + "\r\nend \n \r\n\t");
  TextFile f(in);
  // SeekEof skips blanks and line ends; it stops at the long line, so it returns false.
  EXPECT_FALSE(f.SeekEof());
  std::string line = "old";
  // The old content of the reused string is replaced, and the line spans several buffer fills.
  f.ReadLine(line);
  EXPECT_EQ(line, long_line);
  f.ReadLine(line);
  EXPECT_EQ(line, "end ");
  // LineNumber is the number of the line about to be read: after three lines it is 4, and skipping
  // the blank fourth line moves it to 5.
  EXPECT_EQ(f.LineNumber(), 4);
  EXPECT_TRUE(f.SeekEof());
  EXPECT_EQ(f.LineNumber(), 5);
}

TEST(TextFileTest, NumbersRunningPastTheReadBuffer) {
  // The reader buffers 64 KiB; these numbers start a few bytes before that boundary.
  const std::string pad(65533, ' ');
  // With 65533 blanks in front, "12345" sits at offsets 65533..65537 and straddles the 65536-byte
  // boundary.
  std::istringstream in(pad + "12345 -2.5\n");
  TextFile f(in);
  EXPECT_EQ(f.ReadInt(), 12345);
  EXPECT_DOUBLE_EQ(f.ReadReal(), -2.5);
  std::istringstream tooLong(pad + std::string(100, '7'));
  TextFile g(tooLong);
  // A run of 100 digits that also straddles the boundary must throw rather than give back part of
  // a number.
  EXPECT_THROW(g.ReadInt(), EInOutError);
}

TEST(TextFileTest, ReadsNumbersAcrossBlanksAndLineEnds) {
  // Blanks, tabs and empty lines between numbers are skipped; ReadReal accepts exponents, and
  // ReadInt accepts a leading plus sign.
  std::istringstream in("  12\t-3\r\n\r\n 4.5 -1e2 +7\n");
  TextFile f(in);
  EXPECT_EQ(f.ReadInt(), 12);
  EXPECT_EQ(f.ReadInt(), -3);
  EXPECT_DOUBLE_EQ(f.ReadReal(), 4.5);
  EXPECT_DOUBLE_EQ(f.ReadReal(), -100.0);
  EXPECT_EQ(f.ReadInt(), 7);
  // After the last number the reader stands at the line end, and SkipLine passes it to reach the
  // end of the input.
  EXPECT_TRUE(f.Eoln());
  f.SkipLine();
  EXPECT_TRUE(f.Eof());
}

// Plain decimals take a shorter way than other numbers; every way must give the value that
// from_chars rounds, bit for bit, including at the edges of the short way.
TEST(TextFileTest, ReadRealRoundsAsFromChars) {
  const char* const texts[] = {"0.1",
                               "-2.2098",
                               "5.",
                               ".5",
                               "-0.0",
                               "0.30000000000000004",
                               "1e5",
                               "9007199254740992",  // 2^53, the largest integer the short way takes
                               "9007199254740993",  // one more: rounds to even
                               "9007199254740999",  // past 2^53 after the last digit
                               "1234567890123456789",       // 19 digits
                               "0.0000000000000000000001",  // 22 digits after the point
                               "0.00000000000000000000001",
                               "123456.78901234567890",
                               "00000000000000000000000012.5"};
  for (const char* text : texts) {
    std::istringstream in(text);
    TextFile f(in);
    const std::string_view digits(text);
    double expected = 0;
    // The expected bits come from from_chars on the same text; comparing bits instead of values
    // also tells -0.0 apart from 0.0, which == would not.
    std::from_chars(digits.data(), digits.data() + digits.size(), expected);
    EXPECT_EQ(std::bit_cast<uint64_t>(f.ReadReal()), std::bit_cast<uint64_t>(expected)) << text;
  }
}

TEST(TextFileTest, BadNumbersNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"\n\n12x", "line 3: expected an integer, found '12x'"},
      {"99999999999", "line 1: expected an integer, found '99999999999'"},
      {"  ", "line 1: expected an integer, found the end of the input"},
      {"+-5", "line 1: expected an integer, found '+-5'"},
  };
  for (const auto& [text, message] : cases) {
    std::istringstream in(text);
    TextFile f(in);
    try {
      f.ReadInt();
      ADD_FAILURE() << text;
    } catch (const EInOutError& e) {
      EXPECT_STREQ(e.what(), message);
    }
  }
  // Each of the three calls meets a token ReadReal must reject: nan, inf and a number with two
  // decimal points.
  std::istringstream nan("nan inf 1.5.2");
  TextFile f(nan);
  EXPECT_THROW(f.ReadReal(), EInOutError);
  EXPECT_THROW(f.ReadReal(), EInOutError);
  EXPECT_THROW(f.ReadReal(), EInOutError);
}

TEST(TextFileTest, OverlongTokenIsRefusedWithoutCollectingTheLine) {
  // 100000 digits with no blank: the reader must give up on the token's length rather than collect
  // the whole line first.
  std::istringstream in(std::string(100000, '7'));
  TextFile f(in);
  EXPECT_THROW(f.ReadInt(), EInOutError);
}

TEST(TextFileTest, ReadCharFoldsLineEndsAndStopsAtEnd) {
  std::istringstream in("a\r\nb");
  TextFile f(in);
  EXPECT_EQ(f.ReadChar(), 'a');
  // CRLF comes back as a single '\n' and moves the line count on by one.
  EXPECT_EQ(f.ReadChar(), '\n');
  EXPECT_EQ(f.LineNumber(), 2);
  EXPECT_EQ(f.ReadChar(), 'b');
  // At the end of the input ReadChar returns the character 0x1A instead of throwing.
  EXPECT_EQ(f.ReadChar(), '\x1A');
  EXPECT_TRUE(f.Eof());
}

TEST(TextFileTest, WritesLines) {
  std::ostringstream out;
  TextFile f(out);
  // Write adds no line end; WriteLn adds one, and with no argument writes only the line end.
  f.Write("a");
  f.WriteLn("b");
  f.WriteLn();
  EXPECT_EQ(out.str(), "ab\n\n");
}

}  // namespace
}  // namespace bex
