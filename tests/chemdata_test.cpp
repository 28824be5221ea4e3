// Tests of the element data: element queries and the periodic layout, isotopes and standard
// atomic weights, CAS registry numbers, EDX lines and the compression of chemical names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "chemdata/BEX_CData.h"

namespace bex {
namespace {

// The int32 extremes probe how each function handles arguments whose negation or digit count
// overflows, alongside the ordinary out-of-range values.
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
// Radii are stored in hundredths and scaled by 0.01, which is not exact in binary.
constexpr double kTolerance = 1e-12;

// --- Element queries ---

TEST(ElementTest, OutOfRangeGivesNeutralValues) {
  // 104 is the first number past lawrencium (103), the last element the other tests reach; 0 and
  // negatives lie below the table.
  for (int32_t atNum : {0, -1, 104, kInt32Min, kInt32Max}) {
    SCOPED_TRACE(atNum);
    EXPECT_EQ(CElemSymb(atNum), "");
    EXPECT_EQ(CElemName(atNum), "");
    EXPECT_EQ(IntAtWeight(atNum), 0);
    EXPECT_EQ(ExactAtWeight(atNum), 0.0);
    EXPECT_EQ(ChemAtWeight(atNum), 0.0);
    EXPECT_EQ(VDWRadius(atNum), 0.0);
    EXPECT_EQ(NumOuterElectrons(atNum), 0);
    EXPECT_EQ(ShortElectronConfig(atNum), "");
    EXPECT_EQ(FullElectronConfig(atNum), "");
    // Both start at 5 so the test sees that PerSysCoord writes zeros rather than leaving its
    // outputs alone; note that (0, 0) is also hydrogen's cell, so the coordinates alone cannot
    // tell an invalid number from hydrogen.
    int32_t column = 5, row = 5;
    PerSysCoord(atNum, column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(0, 0));
  }
}

// Doubles are compared with EXPECT_EQ, so each getter must hand back the stored literal unchanged,
// with no arithmetic on the way; names are compared exactly as the table spells them.
TEST(ElementTest, RowsReadAsStored) {
  struct Case {
    int32_t atNum;
    const char* symbol;
    const char* name;
    int32_t nominal;
    double exact, chemical;
    int32_t outer;
    const char* config;
  };
  // A chemical weight of 0.0 (Tc, Lr) marks an element without one; palladium shows that a closed
  // 4d10 core gives 0 outer electrons while iron's 4s2 gives 2.
  const Case cases[] = {
      {1, "H", "hydrogen", 1, 1.007825, 1.00797, 1, "1s1"},
      {3, "Li", "litium", 7, 7.016005, 6.939, 1, "[He] 2s1"},
      {6, "C", "carbon", 12, 12.0, 12.01115, 4, "[He] 2s2 2p2"},
      {9, "F", "flourine", 19, 18.998405, 18.9984, 7, "[He] 2s2 2p5"},
      {26, "Fe", "iron", 56, 55.934934, 55.847, 2, "[Ar] 3d6 4s2"},
      {43, "Tc", "technetium", 97, 96.905, 0.0, 2, "[Kr] 4d6 5s1"},
      {46, "Pd", "palladium", 106, 105.903487, 106.4, 0, "[Kr] 4d10"},
      {92, "U", "uranium", 238, 238.050816, 238.03, 2, "[Rn] 5f3 6d1 7s2"},
      {103, "Lr", "lawrencium", 256, 256.02, 0.0, 2, "[Rn] 5f14 6d1 7s2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.atNum);
    EXPECT_EQ(CElemSymb(c.atNum), c.symbol);
    EXPECT_EQ(CElemName(c.atNum), c.name);
    EXPECT_EQ(IntAtWeight(c.atNum), c.nominal);
    EXPECT_EQ(ExactAtWeight(c.atNum), c.exact);
    EXPECT_EQ(ChemAtWeight(c.atNum), c.chemical);
    EXPECT_EQ(NumOuterElectrons(c.atNum), c.outer);
    EXPECT_EQ(ShortElectronConfig(c.atNum), c.config);
  }
}

// Sweeps every element once, so a slip in any single row is caught even where no spot check above
// covers it.
TEST(ElementTest, WholeTableIsConsistent) {
  const std::set<int32_t> withoutChemicalWeight = {43, 61, 84, 85, 86, 87, 88,  89,  91,  93,
                                                   94, 95, 96, 97, 98, 99, 100, 101, 102, 103};
  for (int32_t atNum = 1; atNum <= kMaxElement; ++atNum) {
    SCOPED_TRACE(atNum);
    // The nominal weight is the exact weight rounded to the nearest integer, e.g. fluorine
    // 18.998405 rounds to 19.
    EXPECT_EQ(IntAtWeight(atNum), std::lround(ExactAtWeight(atNum)));
    // A zero chemical weight must occur for exactly the listed elements: a zero anywhere else, or
    // a value for a listed one, fails.
    EXPECT_EQ(ChemAtWeight(atNum) == 0.0, withoutChemicalWeight.contains(atNum));
    EXPECT_LE(NumOuterElectrons(atNum), 8);
    // AtomicNumber must map each symbol back to its own number, so a symbol stored twice would map
    // back wrongly for at least one of the two elements.
    EXPECT_EQ(AtomicNumber(CElemSymb(atNum)), atNum);  // symbols are unique
  }
}

// Matching is exact: case matters ("CO" is not cobalt, "cl" and "CL" are not chlorine),
// surrounding blanks are not trimmed, and any miss, including the empty string, gives 0.
TEST(ElementTest, AtomicNumberMatchesExactly) {
  const std::pair<const char*, int32_t> cases[] = {
      {"H", 1},   {"Co", 27}, {"Cl", 17}, {"Lr", 103}, {"CO", 0}, {"cl", 0}, {"CL", 0},
      {" Cl", 0}, {"Cl ", 0}, {"D", 0},   {"", 0},     {"Xx", 0}, {"C", 6},
  };
  for (const auto& [symbol, atNum] : cases) EXPECT_EQ(AtomicNumber(symbol), atNum) << symbol;
}

// A radius of 0.0 means none is stored: helium has none, and nothing past iodine (53) has one.
TEST(ElementTest, VdwRadiusOnlyUpToIodine) {
  const std::pair<int32_t, double> cases[] = {
      {1, 1.2}, {2, 0.0}, {5, 0.98}, {8, 1.4}, {53, 2.15}, {54, 0.0}, {103, 0.0},
  };
  for (const auto& [atNum, radius] : cases) EXPECT_NEAR(VDWRadius(atNum), radius, kTolerance);
}

// Columns run 0 to 17 and rows 0 to 8; La (57) and Ac (89) sit in column 2 of the main rows, while
// Ce to Lu (58 to 71) fill row 7 from column 4 to column 17, fourteen cells, and Th to Lr fill row
// 8 the same way.
TEST(ElementTest, PerSysCoordCells) {
  struct Case {
    int32_t atNum, column, row;
  };
  const Case cases[] = {
      {1, 0, 0},  {2, 17, 0}, {5, 12, 1},  {26, 7, 3}, {57, 2, 5},   {72, 3, 5},
      {89, 2, 6}, {58, 4, 7}, {71, 17, 7}, {90, 4, 8}, {103, 17, 8},
  };
  for (const Case& c : cases) {
    // The -1 start makes sure the call really wrote both outputs.
    int32_t column = -1, row = -1;
    PerSysCoord(c.atNum, column, row);
    EXPECT_EQ(std::make_pair(column, row), std::make_pair(c.column, c.row)) << c.atNum;
  }
}

// The grid is 18 by 9; insert().second is false when a cell is already taken, which flags two
// elements placed on one spot.
TEST(ElementTest, LayoutHoldsEveryElementInItsOwnCell) {
  std::set<std::pair<int32_t, int32_t>> cells;
  for (int32_t atNum = 1; atNum <= kMaxElement; ++atNum) {
    int32_t column = -1, row = -1;
    PerSysCoord(atNum, column, row);
    EXPECT_TRUE(column >= 0 && column < 18 && row >= 0 && row < 9) << atNum;
    EXPECT_TRUE(cells.insert({column, row}).second) << atNum << " shares a cell";
  }
}

// The bracketed noble-gas core is replaced by that gas's full shell list, so for Lr the whole
// radon sequence appears before 5f14 6d1 7s2.
TEST(ElementTest, FullElectronConfigExpandsOneCore) {
  const std::pair<int32_t, const char*> cases[] = {
      {1, "1s1"},
      {2, "1s2"},
      {3, "1s2 2s1"},
      {26, "1s2 2s2 2p6 3s2 3p6 3d6 4s2"},
      {46, "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10"},
      {103, "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 4f14 5d10 6s2 6p6 5f14 6d1 7s2"},
  };
  for (const auto& [atNum, config] : cases) EXPECT_EQ(FullElectronConfig(atNum), config);
  // No '[' may remain for any element, so a core that itself names a core must come out fully
  // expanded.
  for (int32_t atNum = 1; atNum <= kMaxElement; ++atNum)
    EXPECT_EQ(FullElectronConfig(atNum).find('['), std::string::npos) << atNum;
}

// --- Isotopes and standard atomic weights ---

TEST(IsotopeTest, MassesAreThoseOfTheAtomicMassEvaluation) {
  struct Case {
    int32_t atNum, massNumber;
    double mass;
  };
  // Masses are checked to 1e-9 u, far tighter than the element table's exact weights, which are
  // stored with fewer digits.
  const Case cases[] = {
      {6, 12, 12.0},
      {6, 13, 13.003354835},
      {1, 1, 1.007825032},
      {1, 2, 2.014101778},
      {1, 3, 3.016049281},
      {8, 16, 15.994914619},
      {17, 35, 34.968852694},
      {6, 14, 14.003241989},
      {82, 208, 207.976652005},
      {92, 238, 238.050786936},
      {103, 256, 256.098494024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.massNumber);
    EXPECT_NEAR(IsotopeMass(c.atNum, c.massNumber), c.mass, 1e-9);
  }
  EXPECT_EQ(IsotopeMass(6, 12), 12.0);  // the unit is defined by it
}

// A pair not in the isotope table gives 0.0; for an element outside 1 to kMaxElement the isotope
// span is empty and both the most abundant isotope and the standard weight come back as 0.
TEST(IsotopeTest, UnlistedIsotopesAndElementsGiveNothing) {
  const std::pair<int32_t, int32_t> unlisted[] = {
      {6, 15}, {6, 0}, {1, 4}, {0, 1}, {104, 260}, {-1, 12}, {kInt32Max, 12}, {6, kInt32Min}};
  for (const auto& [atNum, massNumber] : unlisted)
    EXPECT_EQ(IsotopeMass(atNum, massNumber), 0.0) << atNum << ' ' << massNumber;
  for (int32_t atNum : {0, 104, kInt32Min, kInt32Max}) {
    EXPECT_TRUE(ElementIsotopes(atNum).empty()) << atNum;
    EXPECT_EQ(MostAbundantIsotope(atNum), 0) << atNum;
    EXPECT_EQ(StandardAtWeight(atNum), 0.0) << atNum;
  }
}

// Tc (43) and Lr (103) have no natural abundance, yet a mass number is still returned, matching
// their nominal weight as the whole-table test requires.
TEST(IsotopeTest, MostAbundantIsotopes) {
  const std::pair<int32_t, int32_t> cases[] = {
      {1, 1},   {6, 12},   {17, 35},  {26, 56},  {28, 58},   {52, 130},
      {43, 97}, {90, 232}, {91, 231}, {92, 238}, {103, 256},
  };
  for (const auto& [atNum, massNumber] : cases)
    EXPECT_EQ(MostAbundantIsotope(atNum), massNumber) << atNum;
}

// Isotopes of an element must be contiguous in one span, carry its number, and rise strictly by
// mass number (previous starts at 0); abundances, when any are nonzero, must sum to 1 within 1e-4.
TEST(IsotopeTest, WholeTableIsConsistent) {
  for (int32_t atNum = 1; atNum <= kMaxElement; ++atNum) {
    SCOPED_TRACE(atNum);
    const std::span<const TIsotope> isotopes = ElementIsotopes(atNum);
    ASSERT_FALSE(isotopes.empty());
    double abundance = 0.0;
    int32_t previous = 0;
    for (const TIsotope& isotope : isotopes) {
      EXPECT_EQ(isotope.AtNum, atNum);
      EXPECT_GT(isotope.MassNumber, previous);
      EXPECT_NEAR(isotope.Mass, isotope.MassNumber, 0.1);  // a mass excess of under 0.1 u
      EXPECT_GE(isotope.Abundance, 0.0);
      abundance += isotope.Abundance;
      previous = isotope.MassNumber;
    }
    if (abundance > 0.0) {
      EXPECT_NEAR(abundance, 1.0, 1e-4);
    }
    // Every element has a monoisotopic mass, and the table's reference isotope is listed.
    EXPECT_GT(IsotopeMass(atNum, MostAbundantIsotope(atNum)), 0.0);
    // The nominal weight's mass number must be a listed isotope whose mass lies within 0.1 u of
    // the stored exact weight.
    EXPECT_NEAR(IsotopeMass(atNum, IntAtWeight(atNum)), ExactAtWeight(atNum), 0.1);
    // The reference isotope is the most abundant one, but for protactinium, whose only natural
    // isotope 231Pa is not the table's 230Pa.
    if (atNum != 91) {
      EXPECT_EQ(MostAbundantIsotope(atNum), IntAtWeight(atNum));
    }
  }
}

// EXPECT_EQ demands the stored literal as given, e.g. 35.45 for chlorine, not a value recomputed
// from isotopes.
TEST(StandardWeightTest, KnownWeightsAndElementsWithout) {
  const std::pair<int32_t, double> cases[] = {
      {1, 1.008},  {6, 12.011},  {8, 15.999},  {17, 35.45},  {18, 39.95}, {26, 55.845},
      {82, 207.2}, {90, 232.04}, {91, 231.04}, {92, 238.03}, {43, 0.0},   {61, 0.0},
      {84, 0.0},   {89, 0.0},    {93, 0.0},    {103, 0.0},
  };
  for (const auto& [atNum, weight] : cases) EXPECT_EQ(StandardAtWeight(atNum), weight) << atNum;
}

// The two data sets come from different evaluations: the natural isotopes' masses weighted by
// their abundances must give the standard atomic weight, which catches a slip in either.
TEST(StandardWeightTest, AgreesWithTheNaturalIsotopes) {
  for (int32_t atNum = 1; atNum <= kMaxElement; ++atNum) {
    SCOPED_TRACE(atNum);
    double weight = 0.0;
    for (const TIsotope& isotope : ElementIsotopes(atNum))
      weight += isotope.Mass * isotope.Abundance;
    // A standard weight must exist exactly when some isotope has a nonzero abundance.
    EXPECT_EQ(weight > 0.0, StandardAtWeight(atNum) > 0.0);
    if (weight > 0.0) {
      // The tolerance is relative: for iron, 3e-4 × 55.845 allows about 0.017.
      EXPECT_NEAR(weight, StandardAtWeight(atNum), 3e-4 * weight);
    }
  }
}

// The range includes 0 and kMaxElement + 1, so the selector must also pass out-of-range numbers
// through to the same zero results.
TEST(StandardWeightTest, WeightTableChoosesTheSource) {
  for (int32_t atNum = 0; atNum <= kMaxElement + 1; ++atNum) {
    EXPECT_EQ(ChemAtWeight(atNum, wtClassic), ChemAtWeight(atNum)) << atNum;
    EXPECT_EQ(ChemAtWeight(atNum, wtStandard2021), StandardAtWeight(atNum)) << atNum;
  }
}

// --- CAS registry numbers ---

TEST(CasTest, CheckDigit) {
  // -7732185 has a valid magnitude, but no CAS number is negative.
  const std::pair<int32_t, bool> cases[] = {
      {7732185, true},    {64175, true},     {7732186, false}, {0, true},
      {1, false},         {9, false},        {10, false},      {11, true},
      {2147483643, true}, {-7732185, false}, {-1, false},      {kInt32Min, false},
  };
  // The last digit must equal the sum of the other digits, each times its place counted from the
  // right, taken mod 10: for 7732185, 8·1 + 1·2 + 2·3 + 3·4 + 7·5 + 7·6 = 105, so the check digit
  // is 5; a lone digit other than 0 has a sum of 0 and fails.
  for (const auto& [number, valid] : cases) EXPECT_EQ(CheckCASNr(number), valid) << number;
}

// The last digit is the check digit, the two before it form the middle group, and the rest the
// first; short numbers are zero-padded (58 gives "0-05-8"), and a negative number gets a minus
// before its magnitude, even INT32_MIN, whose magnitude int32 cannot hold.
TEST(CasTest, Format) {
  const std::pair<int32_t, const char*> cases[] = {
      {7732185, "7732-18-5"},
      {58, "0-05-8"},
      {0, "0-00-0"},
      {50000, "50-00-0"},
      {5, "0-00-5"},
      {kInt32Max, "2147483-64-7"},
      {-58, "-0-05-8"},
      {-7732185, "-7732-18-5"},
      {kInt32Min, "-2147483-64-8"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(FormatCASNr(number), text) << number;
}

TEST(CasTest, ConvertFromText) {
  // The sentinel shows whether the out-parameter was written: a malformed text leaves it at 42.
  constexpr int32_t kUntouched = 42;
  struct Case {
    const char* text;
    bool valid;
    int32_t number;
  };
  // Only spaces around the text are trimmed; the text must be three dash-separated digit groups,
  // the middle one two digits and the last one digit, with no sign, and leading zeros are
  // accepted; a value above INT32_MAX is rejected.
  const Case cases[] = {
      {"7732-18-5", true, 7732185},
      {"  7732-18-5  ", true, 7732185},
      {"0-00-0", true, 0},
      {"00007732-18-5", true, 7732185},
      {"2147483-64-3", true, 2147483643},
      {"7732-18-6", false, 7732186},  // wrong check digit: the number is still delivered
      {"7732-185", false, kUntouched},
      {"773-218-5", false, kUntouched},
      {"7732-1a-5", false, kUntouched},
      {"7732-18-x", false, kUntouched},
      {"77 32-18-5", false, kUntouched},
      {"\t7732-18-5", false, kUntouched},  // only spaces count as blanks
      {"-11-3", false, kUntouched},        // empty first group
      {"+7732-18-5", false, kUntouched},
      {"7732--18-5", false, kUntouched},
      {"2147483-64-8", false, kUntouched},  // beyond int32
      {"99999999999999999999-99-9", false, kUntouched},
      {"", false, kUntouched},
      {"   ", false, kUntouched},
      {"--", false, kUntouched},
  };
  for (const Case& c : cases) {
    int32_t number = kUntouched;
    EXPECT_EQ(ConvertStrToCASNr(c.text, number), c.valid) << '"' << c.text << '"';
    EXPECT_EQ(number, c.number) << '"' << c.text << '"';
  }
}

// Every valid number, 0 included, must survive formatting and parsing unchanged.
TEST(CasTest, FormatThenConvertRoundTrips) {
  for (int32_t number : {0, 11, 64175, 7732185, 2147483643}) {
    int32_t parsed = -1;
    EXPECT_TRUE(ConvertStrToCASNr(FormatCASNr(number), parsed)) << number;
    EXPECT_EQ(parsed, number);
  }
}

// --- EDX lines ---

TEST(EdxTest, LinesOfOneElement) {
  struct Case {
    int32_t atNum, count;
    double k, l, m;
  };
  // The count is the number of nonzero K, L and M energies, or -1 outside 4 to 92; even then all
  // three outputs are reset to 0, overwriting the 9s.
  const Case cases[] = {
      {26, 2, 6.398, 0.705, 0.0},     {4, 1, 0.11, 0.0, 0.0},     {44, 2, 19.233, 2.558, 0.0},
      {45, 1, 0.0, 2.696, 0.0},       {49, 2, 0.0, 3.286, 0.368}, {92, 2, 0.0, 13.612, 3.164},
      {3, -1, 0.0, 0.0, 0.0},         {93, -1, 0.0, 0.0, 0.0},    {0, -1, 0.0, 0.0, 0.0},
      {kInt32Min, -1, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    double k = 9, l = 9, m = 9;
    EXPECT_EQ(GetEDXLines(c.atNum, k, l, m), c.count) << c.atNum;
    EXPECT_EQ(k, c.k) << c.atNum;
    EXPECT_EQ(l, c.l) << c.atNum;
    EXPECT_EQ(m, c.m) << c.atNum;
  }
}

TEST(EdxTest, LinesInAWindowSortedByEnergy) {
  using Lines = std::vector<std::pair<double, int32_t>>;
  struct Case {
    double low, high;
    Lines lines;
  };
  // Both bounds are inclusive; a reversed window gives nothing, and so does a NaN bound, since
  // every comparison with NaN is false.
  const Case cases[] = {
      {6.0, 6.5, {{6.056, 64}, {6.272, 65}, {6.398, 26}, {6.494, 66}}},
      {0.11, 0.11, {{0.11, 4}}},  // both bounds inclusive
      {-1.0, 0.1, {}},
      {6.5, 6.0, {}},
      {std::nan(""), 20.0, {}},
      {19.0, 1e300, {{19.233, 44}}},
  };
  for (const Case& c : cases) {
    // The arrays start with stale entries of unequal length to show that the call replaces their
    // contents rather than appending to them.
    TDoubleArray energies = {1.0};
    TIntArray atNums = {1, 2};
    const int32_t count = GetEDXLines(c.low, c.high, energies, atNums);
    Lines found;
    for (size_t i = 0; i < atNums.size() && i < energies.size(); ++i)
      found.emplace_back(energies[i], atNums[i]);
    EXPECT_EQ(found, c.lines) << c.low << ".." << c.high;
    EXPECT_EQ(count, static_cast<int32_t>(c.lines.size()));
    EXPECT_EQ(energies.size(), atNums.size());
  }
}

// 147 is the total of the per-element counts for elements 4 to 92; the window 0 to 20 keV keeps
// them all, since 19.233 is the highest line, as the 19.0 to 1e300 window shows.
TEST(EdxTest, WholeTableHas147LinesAndTheWindowKeepsTheirElements) {
  int32_t perElement = 0;
  for (int32_t atNum = 4; atNum <= 92; ++atNum) {
    double k, l, m;
    perElement += GetEDXLines(atNum, k, l, m);
  }
  EXPECT_EQ(perElement, 147);

  TDoubleArray energies;
  TIntArray atNums;
  ASSERT_EQ(GetEDXLines(0.0, 20.0, energies, atNums), 147);
  ASSERT_EQ(atNums.size(), 147u);
  EXPECT_TRUE(std::is_sorted(energies.begin(), energies.end()));
  for (size_t i = 0; i < energies.size(); ++i) {
    double k, l, m;
    GetEDXLines(atNums[i], k, l, m);
    // Each windowed energy must be one of the K, L or M lines of the element paired with it, so
    // the two arrays stay aligned through the sort.
    EXPECT_TRUE(energies[i] == k || energies[i] == l || energies[i] == m)
        << energies[i] << " is no line of " << atNums[i];
  }
}

// --- Chemical name compression ---

// The UTF-8 text of the code of fragment Entry (1-based): U+007F + Entry.
std::string Code(int Entry) {
  // Entries 1 to 128 map to U+0080 to U+00FF, always two UTF-8 bytes: entry 12 gives 0x8B, so the
  // lead byte is 0xC0 | 2 = 0xC2 and the continuation byte is 0x80 | 0x0B = 0x8B.
  const int codePoint = 0x7F + Entry;
  return {static_cast<char>(0xC0 | (codePoint >> 6)), static_cast<char>(0x80 | (codePoint & 0x3F))};
}

// Compression lowercases ASCII letters and replaces fragments with their codes; characters it does
// not handle, such as alpha, pass through untouched.
TEST(NameCodeTest, Compress) {
  const std::pair<std::string, std::string> cases[] = {
      {"Methoxymethyl", Code(3) + Code(12)},
      {"ETHANOL", "eth" + Code(125) + Code(126)},
      {"ethylbenzene", Code(34) + Code(96) + Code(124) + "e"},
      {"xxx", "xxx"},
      {"XXX", "xxx"},
      {"", ""},
      {"methylmethyl", Code(12) + Code(12)},
      {"\xCE\xB1-Methyl", "\xCE\xB1-" + Code(12)},  // alpha (U+03B1) is kept
  };
  for (const auto& [name, compressed] : cases) {
    EXPECT_EQ(CompressChemName(name), compressed) << name;
    // Compressing a result again must change nothing, because codes and leftover letters are never
    // matched a second time.
    EXPECT_EQ(CompressChemName(compressed), compressed) << name << " compressed twice";
  }
}

// Only a well-formed two-byte sequence for U+0080 to U+00FF is expanded; every other byte, whether
// an overlong form, a continuation byte or a truncated lead byte, is copied as it stands.
TEST(NameCodeTest, DecompressExpandsCodesAndKeepsEverythingElse) {
  const std::pair<std::string, std::string> cases[] = {
      {Code(1), "benzoyl"},
      {Code(128), "in"},
      {"A" + Code(12) + "B", "AmethylB"},
      {"Hello World", "Hello World"},
      {"", ""},
      {"\xCE\xB1", "\xCE\xB1"},          // above U+00FF
      {"\xE2\x82\xAC", "\xE2\x82\xAC"},  // euro sign: continuation bytes are no codes
      {"\xC2", "\xC2"},                  // truncated code at the end
      {"\xC3x", "\xC3x"},                // lead byte without continuation
      {"\xC0\x80\xFF", "\xC0\x80\xFF"},  // overlong form and a byte UTF-8 never uses
      {"\xE2" + Code(2),
       "\xE2"
       "deutero"},  // a stray lead byte before a code
  };
  for (const auto& [text, expanded] : cases) EXPECT_EQ(DeCompressChemName(text), expanded);
}

// Case is lost in compression, so decompressing gives back the name in lower case only.
TEST(NameCodeTest, RoundTripGivesTheNameInLowerCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"Methoxymethyl", "methoxymethyl"},
      {"2,4-Dinitrophenylhydrazine", "2,4-dinitrophenylhydrazine"},
      {"Acetylsalicylsaeure", "acetylsalicylsaeure"},
      {"\xCE\xB1-Methylstyrol", "\xCE\xB1-methylstyrol"},
  };
  for (const auto& [name, lower] : cases)
    EXPECT_EQ(DeCompressChemName(CompressChemName(name)), lower) << name;
}

// All 128 fragments are unique, lowercase ASCII and non-increasing in length from 7 down to 2,
// with per-length counts summing to 128.
TEST(NameCodeTest, FragmentTableOrderedByFallingLength) {
  std::map<size_t, int> countPerLength;
  std::set<std::string> seen;
  size_t previousLength = 7;
  for (int entry = 1; entry <= 128; ++entry) {
    const std::string fragment = DeCompressChemName(Code(entry));
    SCOPED_TRACE(fragment);
    EXPECT_LE(fragment.size(), previousLength);
    previousLength = fragment.size();
    ++countPerLength[fragment.size()];
    EXPECT_TRUE(seen.insert(fragment).second) << "twice";
    EXPECT_EQ(fragment.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    // Each fragment on its own must compress to exactly its own code.
    EXPECT_EQ(CompressChemName(fragment), Code(entry));
  }
  const std::map<size_t, int> expected = {{7, 10}, {6, 22}, {5, 37}, {4, 40}, {3, 12}, {2, 7}};
  EXPECT_EQ(countPerLength, expected);
}

}  // namespace
}  // namespace bex
