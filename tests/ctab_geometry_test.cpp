// Tests of the connection-table geometry: centre, extents with the mean bond length, the box
// and nearest-atom hit tests, and the rotation onto principal axes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "ctab/BEX_cstruct.h"
#include "ctab_testing.h"
#include "support/corekit.h"

namespace bex {
namespace {

using testing::Atom;
using testing::BondSpec;
using testing::Build;

TEST(CTabGeometryTest, CenterIsTheMeanOfAllThreeCoordinates) {
  TCTab table;
  double x = 9, y = 9, z = 9;
  table.CalcMolCenter(x, y, z);
  EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({0, 0, 0}));

  Build(table, {Atom(6, 0, 0, 0), Atom(6, 2, 4, 6)});
  table.CalcMolCenter(x, y, z);
  EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({1, 2, 3}));
}

struct ExtentsCase {
  const char* name;
  std::vector<CTElem> atoms;
  std::vector<BondSpec> bonds;
  // MinX, MinY, MaxX, MaxY, CentX, CentY, then the mean bond length.
  std::vector<double> expected;
};

TEST(CTabGeometryTest, ExtentsAndMeanBondLength) {
  const std::vector<ExtentsCase> cases = {
      {"empty", {}, {}, {1, 1, 10000, 7000, 5000, 3500, 0}},
      {"one atom keeps the fixed frame", {Atom(6, 20, 30)}, {}, {1, 1, 10000, 7000, 5000, 3500, 0}},
      {"bonded pair", {Atom(6, 0, 0), Atom(6, 3, 4)}, {{1, 2}}, {0, 0, 3, 4, 1.5, 2, 5}},
      {"unbonded pair", {Atom(6, 0, 0), Atom(6, 3, 4)}, {}, {0, 0, 3, 4, 1.5, 2, 0}},
      {"z takes no part", {Atom(6, 0, 0, 0), Atom(6, 3, 4, 12)}, {{1, 2}}, {0, 0, 3, 4, 1.5, 2, 5}},
      {"mean of bonds of lengths 1 and 3",
       {Atom(6, 0, 0), Atom(6, 1, 0), Atom(6, 4, 0)},
       {{1, 2}, {2, 3}},
       {0, 0, 4, 0, 5.0 / 3, 0, 2}},
      // Extents start from the first atom, not from a fixed frame.
      {"beyond the frame",
       {Atom(6, 20000, 10), Atom(6, 30000, 20)},
       {},
       {20000, 10, 30000, 20, 25000, 15, 0}},
      {"negative coordinates", {Atom(6, -5, -8), Atom(6, -1, -2)}, {}, {-5, -8, -1, -2, -3, -5, 0}},
  };
  for (const ExtentsCase& c : cases) {
    TCTab table;
    Build(table, c.atoms, c.bonds);
    std::vector<double> got(7);
    got[6] = table.CalcMolExtents(got[0], got[1], got[2], got[3], got[4], got[5]);
    for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.expected[i]) << c.name << i;
  }
}

TEST(CTabGeometryTest, ExtentsMeasureNoBondToAMissingAtom) {
  TCTab table;
  CTElem dangling = Atom(6, 0, 0);
  dangling.ConnTo[1] = 9;  // names an atom that was never added
  dangling.TypConn[1] = 1;
  Build(table, {dangling, Atom(6, 3, 4)}, {{1, 2}});
  double minX, minY, maxX, maxY, centX, centY;
  EXPECT_DOUBLE_EQ(table.CalcMolExtents(minX, minY, maxX, maxY, centX, centY), 5.0);
}

TEST(CTabGeometryTest, FindAtomInBoxGivesTheHighestIndexInside) {
  TCTab table;
  EXPECT_EQ(table.FindAtomInBox(0, 0, 0, 100, 100, 100), -1);
  Build(table, {Atom(6, 10, 10, 0), Atom(6, 12, 11, 1), Atom(6, 50, 50, 0)});
  struct Case {
    double x, y, z, xr, yr, zr;
    int32_t expected;
  };
  const std::vector<Case> cases = {
      {10, 10, 0, 0, 0, 0, 1},                              // zero ranges: exactly at the point
      {10, 10.5, 0, 0, 0, 0, -1}, {11, 10, 0, 1, 1, 1, 2},  // both inside: the higher index
      {11, 10, 0, 1, 1, 0, 1},                              // atom 2 lies outside the z range
      {50, 50, 0, 5, 5, 5, 3},    {30, 30, 0, 5, 5, 5, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(table.FindAtomInBox(c.x, c.y, c.z, c.xr, c.yr, c.zr), c.expected)
        << c.x << "," << c.y << "," << c.z;
}

TEST(CTabGeometryTest, FindClosestAtom) {
  TCTab table;
  int32_t closest = 7;
  double dist = 0;
  table.FindClosestAtom(0, 0, 0, closest, dist);
  EXPECT_EQ(closest, 0);
  EXPECT_EQ(dist, uc_MaxDouble);

  Build(table, {Atom(6, 0, 0, 0), Atom(6, 4, 0, 0), Atom(6, 2, 0, 2)});
  table.FindClosestAtom(2, 0, 0, closest, dist);  // atoms 1 and 2 tie at 2, atom 3 too
  EXPECT_EQ(closest, 1);
  EXPECT_DOUBLE_EQ(dist, 2.0);
  table.FindClosestAtom(2, 0, 1.5, closest, dist);  // z counts
  EXPECT_EQ(closest, 3);
  EXPECT_DOUBLE_EQ(dist, 0.5);
}

// Coordinates of atoms 1..N as (x, y, z) triples.
std::vector<std::vector<float>> Coordinates(const TCTab& Table) {
  std::vector<std::vector<float>> all;
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i)
    all.push_back({Table.GetCoords(i, 1), Table.GetCoords(i, 2), Table.GetCoords(i, 3)});
  return all;
}

double Distance(const std::vector<float>& A, const std::vector<float>& B) {
  return std::hypot(A[0] - B[0], A[1] - B[1]);
}

// z component of (B - A) x (C - A): its sign tells a turn from its mirror image.
double Turn(const std::vector<float>& A, const std::vector<float>& B, const std::vector<float>& C) {
  return (B[0] - A[0]) * (C[1] - A[1]) - (B[1] - A[1]) * (C[0] - A[0]);
}

TEST(CTabGeometryTest, RotateWithPCALaysTheLongAxisAlongX) {
  TCTab table;
  // A 4 x 1 rectangle of fractional coordinates turned by 30 degrees, z kept apart.
  const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
  std::vector<CTElem> atoms;
  for (auto [u, v] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 1.0}, {0.0, 1.0}})
    atoms.push_back(Atom(6, static_cast<float>(1.25 + u * c - v * s),
                         static_cast<float>(2.5 + u * s + v * c), 7.25f));
  Build(table, atoms);
  const auto before = Coordinates(table);
  table.RotateWithPCA();
  const auto after = Coordinates(table);

  double meanX = 0, meanY = 0;
  for (const auto& p : after) meanX += p[0] / 4, meanY += p[1] / 4;
  double varX = 0, varY = 0, cov = 0;
  for (const auto& p : after) {
    varX += (p[0] - meanX) * (p[0] - meanX);
    varY += (p[1] - meanY) * (p[1] - meanY);
    cov += (p[0] - meanX) * (p[1] - meanY);
  }
  EXPECT_GT(varX, varY);
  EXPECT_NEAR(cov, 0.0, 1e-4);
  EXPECT_NE(after[1][0], std::round(after[1][0]));  // fractions keep their precision
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i][2], 7.25f) << "z stays, atom " << i + 1;
    for (size_t j = 0; j < after.size(); ++j)
      EXPECT_NEAR(Distance(after[i], after[j]), Distance(before[i], before[j]), 1e-4);
  }
  EXPECT_GT(Turn(before[0], before[1], before[2]) * Turn(after[0], after[1], after[2]), 0)
      << "a rotation, not a mirror image";
}

TEST(CTabGeometryTest, RotateWithPCAKeepsWholeNumberedDrawingsWhole) {
  TCTab table;
  Build(table, {Atom(6, 0, 0, 3), Atom(6, 10, 10, 3), Atom(6, 20, 21, 3), Atom(6, 31, 30, 3)});
  table.RotateWithPCA();
  for (const auto& p : Coordinates(table)) {
    EXPECT_EQ(p[0], std::round(p[0]));
    EXPECT_EQ(p[1], std::round(p[1]));
    EXPECT_EQ(p[2], 3.0f);
  }
  // The diagonal now runs along x: |x| grows by about 14 per step, y stays near 0.
  const auto after = Coordinates(table);
  EXPECT_NEAR(std::fabs(after[3][0]), 43, 1);
  for (const auto& p : after) EXPECT_LE(std::fabs(p[1]), 1);
}

TEST(CTabGeometryTest, RotateWithPCALeavesTheTableWhenTheAnalysisFails) {
  TCTab empty;
  empty.RotateWithPCA();
  EXPECT_EQ(empty.GetNAtoms(), 0);

  TCTab table;
  Build(table, {Atom(6, 0, 0), Atom(6, std::numeric_limits<float>::infinity(), 3.5f)});
  const auto before = Coordinates(table);
  table.RotateWithPCA();
  EXPECT_EQ(Coordinates(table), before);
}

}  // namespace
}  // namespace bex
