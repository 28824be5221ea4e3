// Tests of the search by mass: the fits call after call in the odometer's order, the state
// after a fit and after running out, plausibility, the guards of an uninitialised search, and
// a comparison with a literal walk over every combination on many random problems.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "chemdata/BEX_CData.h"
#include "formula/BEX_cform.h"
#include "reference/literal_mass_search.h"

namespace bex {
namespace {

struct ElementRange {
  int32_t atNum, atWgt, low, high;
};

struct Bounds {
  TFormulaRec low, high;
};

Bounds MakeBounds(const std::vector<ElementRange>& Elements) {
  Bounds b;
  for (const ElementRange& e : Elements)
    AppendSearchBound(b.low, b.high, e.atNum, e.atWgt, e.low, e.high);
  return b;
}

using Counts = std::vector<int32_t>;

Counts CountsOf(const TMolForm& f) {
  Counts counts;
  for (int32_t k = 1; k <= f.GetNumAtoms(); ++k) counts.push_back(f.GetAtCnt(k));
  return counts;
}

// Every fit up to and including the first false, as the counts of the formula.
std::vector<Counts> NominalPass(TMolForm& f, bool Plausible) {
  std::vector<Counts> fits;
  while (f.FindFormulaNominalMass(Plausible)) fits.push_back(CountsOf(f));
  return fits;
}

const Bounds kCHO = MakeBounds({{6, 12, 0, 10}, {1, 1, 0, 20}, {8, 16, 0, 5}});

TEST(MassSearchTest, NominalFitsComeCallAfterCallInOdometerOrder) {
  TMolForm f;
  ASSERT_TRUE(f.InitFindFormula(46, 0.05, kCHO.low, kCHO.high));
  ASSERT_TRUE(f.FindFormulaNominalMass(false));
  // The first fit keeps oxygen as a part with count 0.
  EXPECT_EQ(f.AsString(1), "12C3 1H10  ");
  EXPECT_EQ(f.GetAtNum(3), 8);
  EXPECT_EQ(f.GetAtWgt(3), 16);
  EXPECT_EQ(CountsOf(f), (Counts{3, 10, 0}));

  const std::vector<Counts> rest = NominalPass(f, false);
  EXPECT_EQ(rest, (std::vector<Counts>{{2, 6, 1}, {1, 18, 1}, {1, 2, 2}, {0, 14, 2}}));
  // Running out leaves the last fit as the formula; the next call starts a new pass.
  EXPECT_EQ(CountsOf(f), (Counts{0, 14, 2}));
  ASSERT_TRUE(f.FindFormulaNominalMass(false));
  EXPECT_EQ(CountsOf(f), (Counts{3, 10, 0}));
}

TEST(MassSearchTest, PlausibilityRejectsTooManyHydrogens) {
  TMolForm f;
  f.InitFindFormula(46, 0.05, kCHO.low, kCHO.high);
  EXPECT_EQ(NominalPass(f, true), (std::vector<Counts>{{2, 6, 1}, {1, 2, 2}}));
}

TEST(MassSearchTest, PlausibilityAddsUpEveryEntryOfAnElement) {
  // 12C3 13C3 H14 is hexane: plausible only when both carbon entries count.
  const Bounds b = MakeBounds({{6, 12, 0, 3}, {6, 13, 0, 3}, {1, 1, 0, 14}});
  TMolForm f;
  f.InitFindFormula(89, 0.05, b.low, b.high);
  ASSERT_TRUE(f.FindFormulaNominalMass(true));
  EXPECT_EQ(CountsOf(f), (Counts{3, 3, 14}));
}

TEST(MassSearchTest, AFitAtTheLastCombinationIsFollowedByANewPassAtOnce) {
  const Bounds b = MakeBounds({{6, 12, 0, 1}, {1, 1, 0, 2}});
  TMolForm f;
  f.InitFindFormula(10, 100, b.low, b.high);  // everything fits
  std::vector<Counts> fits;
  for (int call = 0; call < 7; ++call) {
    ASSERT_TRUE(f.FindFormulaExactMass(false));
    fits.push_back(CountsOf(f));
  }
  EXPECT_EQ(fits, (std::vector<Counts>{{1, 2}, {1, 1}, {1, 0}, {0, 2}, {0, 1}, {0, 0}, {1, 2}}));
}

TEST(MassSearchTest, ExactSearchComparesStrictlyWithinTheTolerance) {
  const Bounds b = MakeBounds({{1, 1, 0, 4}, {8, 16, 0, 2}});
  TMolForm f;
  f.SetMolFormula("N2");
  f.InitFindFormula(18.0106, 0.001, b.low, b.high);
  ASSERT_TRUE(f.FindFormulaExactMass(false));
  EXPECT_EQ(f.AsString(0), "H2 O ");
  EXPECT_FALSE(f.FindFormulaExactMass(false));

  TMolForm g;
  g.SetMolFormula("N2");
  g.InitFindFormula(18.0106, 0.0, b.low, b.high);
  EXPECT_FALSE(g.FindFormulaExactMass(false));
  EXPECT_EQ(g.AsString(0), "N2 ");  // a fruitless search leaves the formula alone
}

TEST(MassSearchTest, NominalTargetRoundsHalvesToEven) {
  const auto firstFit = [](double Mass) {
    TMolForm f;
    f.InitFindFormula(Mass, 0.05, kCHO.low, kCHO.high);
    f.FindFormulaNominalMass(false);
    return f.NominalMolWgt();
  };
  EXPECT_EQ(firstFit(46.5), 46);
  EXPECT_EQ(firstFit(47.5), 48);
}

TEST(MassSearchTest, NominalAndExactCallsShareOneState) {
  TMolForm f;
  f.InitFindFormula(46.04, 0.01, kCHO.low, kCHO.high);  // nominal target 46
  ASSERT_TRUE(f.FindFormulaNominalMass(false));
  EXPECT_EQ(CountsOf(f), (Counts{3, 10, 0}));
  // The exact search goes on from (3, 9, 5) and meets C2 H6 O (46.0419) first.
  ASSERT_TRUE(f.FindFormulaExactMass(false));
  EXPECT_EQ(CountsOf(f), (Counts{2, 6, 1}));
  ASSERT_TRUE(f.FindFormulaNominalMass(false));
  EXPECT_EQ(CountsOf(f), (Counts{1, 18, 1}));
}

TEST(MassSearchTest, LowBoundAboveHighBoundKeepsTheHighOne) {
  const Bounds b = MakeBounds({{6, 12, 5, 3}, {1, 1, 0, 20}});
  TMolForm f;
  f.InitFindFormula(46, 0.05, b.low, b.high);
  EXPECT_EQ(NominalPass(f, false), (std::vector<Counts>{{3, 10}}));
}

TEST(MassSearchTest, AssignCarriesTheSearchOn) {
  TMolForm source, copy;
  source.InitFindFormula(46, 0.05, kCHO.low, kCHO.high);
  source.FindFormulaNominalMass(false);
  copy.Assign(&source);
  ASSERT_TRUE(copy.FindFormulaNominalMass(false));
  EXPECT_EQ(CountsOf(copy), (Counts{2, 6, 1}));
  ASSERT_TRUE(source.FindFormulaNominalMass(false));
  EXPECT_EQ(CountsOf(source), (Counts{2, 6, 1}));
}

TEST(MassSearchTest, FindWithoutElementsReturnsFalseAndChangesNothing) {
  struct Counting : TMolForm {
    void Paint() override { ++paints; }
    int paints = 0;
  };
  Counting f;
  EXPECT_FALSE(f.FindFormulaNominalMass(false));  // never initialised
  EXPECT_FALSE(f.FindFormulaExactMass(true));
  EXPECT_EQ(f.AsString(1), "1H2 16O ");

  f.InitFindFormula(46, 0.05, TFormulaRec{}, TFormulaRec{});
  EXPECT_FALSE(f.FindFormulaNominalMass(false));

  TFormulaRec tooLong = kCHO.high;
  tooLong.FLeng = 21;
  EXPECT_TRUE(f.InitFindFormula(46, 0.05, kCHO.low, tooLong));
  EXPECT_FALSE(f.FindFormulaExactMass(false));
  EXPECT_EQ(f.AsString(1), "1H2 16O ");
  EXPECT_EQ(f.paints, 0);

  // A proper initialisation afterwards searches as usual.
  f.InitFindFormula(46, 0.05, kCHO.low, kCHO.high);
  EXPECT_TRUE(f.FindFormulaNominalMass(false));
}

TEST(MassSearchTest, BoundsHoldTwentyElements) {
  TFormulaRec low, high;
  for (int k = 1; k <= 20; ++k) EXPECT_TRUE(AppendSearchBound(low, high, k, 2 * k, 1, 300));
  EXPECT_FALSE(AppendSearchBound(low, high, 21, 42, 0, 1));
  EXPECT_EQ(high.FLeng, 20);
  EXPECT_EQ(low.FLeng, 20);
  EXPECT_EQ(high.AtCnt[20], 300 % 256);
  EXPECT_EQ(low.AtCnt[20], 1);
  EXPECT_EQ(low.AtWgt[20], 40);
}

// The running sum is rounded after every addition, left to right. A target equal to that sum
// for a combination whose sum, grouped in halves, rounds elsewhere is found only when the
// total is formed exactly this way.
TEST(MassSearchTest, ExactTotalIsFormedLeftToRightWithRoundingAtEachStep) {
  const double wC = ExactAtWeight(6), wH = ExactAtWeight(1), wN = ExactAtWeight(7),
               wO = ExactAtWeight(8);
  Counts chosen;
  double target = 0.0;
  for (int c = 20; c >= 0 && chosen.empty(); --c)
    for (int h = 40; h >= 0 && chosen.empty(); --h)
      for (int n = 5; n >= 0 && chosen.empty(); --n)
        for (int o = 5; o >= 0 && chosen.empty(); --o) {
          const double leftToRight = ((0.0 + wC * c) + wH * h + wN * n) + wO * o;
          if (leftToRight != (wC * c + wH * h) + (wN * n + wO * o)) {
            chosen = {c, h, n, o};
            target = leftToRight;
          }
        }
  ASSERT_FALSE(chosen.empty());
  const Bounds b = MakeBounds({{6, 12, 0, 20}, {1, 1, 0, 40}, {7, 14, 0, 5}, {8, 16, 0, 5}});
  TMolForm f;
  f.InitFindFormula(target, std::numeric_limits<double>::denorm_min(), b.low, b.high);
  bool seen = false;
  while (f.FindFormulaExactMass(false)) {
    EXPECT_EQ(f.ExactMolWgt(), target);
    seen = seen || CountsOf(f) == chosen;
  }
  EXPECT_TRUE(seen);
}

// Random problems, each searched call after call with mixed kinds of call, by the object and
// by a literal walk; both must agree on every result.
TEST(MassSearchTest, AgreesWithALiteralWalkOnRandomProblems) {
  const std::vector<std::pair<int32_t, int32_t>> pool = {
      {1, 1},   {1, 2},   {6, 12},  {6, 13},  {7, 14},   {8, 16}, {9, 19},
      {15, 31}, {16, 32}, {17, 35}, {35, 79}, {53, 127}, {0, 5}};
  const std::vector<double> tolerances = {
      0.0, std::numeric_limits<double>::denorm_min(), 1e-6, 0.003, 0.05, 2.0};
  std::mt19937 rng(20240611);
  const auto pick = [&rng](int Lo, int Hi) { return std::uniform_int_distribution<>(Lo, Hi)(rng); };

  for (int trial = 0; trial < 300; ++trial) {
    const int n = pick(1, 5);
    std::vector<ElementRange> elements;
    for (int k = 0; k < n; ++k) {
      const auto [z, a] = pool[static_cast<size_t>(pick(0, static_cast<int>(pool.size()) - 1))];
      const int high = pick(0, n <= 3 ? 14 : 7);
      elements.push_back({z, a, pick(0, 3) == 0 ? pick(0, high + 2) : 0, high});
    }
    const Bounds b = MakeBounds(elements);
    // Aim at a combination inside the box, so that fits exist.
    double mass = 0.0;
    for (const ElementRange& e : elements) mass = mass + ExactAtWeight(e.atNum) * pick(0, e.high);
    if (pick(0, 1) == 1) mass += pick(-3, 3) * 0.001;
    const double tol = tolerances[static_cast<size_t>(pick(0, 5))];

    TMolForm f;
    reference::TLiteralMassSearch literal;
    f.InitFindFormula(mass, tol, b.low, b.high);
    literal.Init(mass, tol, b.low, b.high);
    for (int call = 0; call < 12; ++call) {
      const bool nominal = pick(0, 2) == 0;
      const bool plausible = pick(0, 2) == 0;
      const std::string before = f.AsString(1);
      const bool found =
          nominal ? f.FindFormulaNominalMass(plausible) : f.FindFormulaExactMass(plausible);
      ASSERT_EQ(found, literal.Find(nominal, plausible)) << "trial " << trial << " call " << call;
      if (!found) {
        EXPECT_EQ(f.AsString(1), before);
        continue;
      }
      ASSERT_EQ(f.GetNumAtoms(), n);
      for (int32_t k = 1; k <= n; ++k)
        ASSERT_EQ(f.GetAtCnt(k), literal.Fit(k)) << "trial " << trial << " call " << call;
    }
  }
}

}  // namespace
}  // namespace bex
