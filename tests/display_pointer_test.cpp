// Pointer interaction of the structure control: the mouse-move report through the stored
// transform, the ring next to a point (fused rings, the ring cap) and the chain next to a point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ctab_molecules.h"
#include "display/BEX_ChemGrph.h"
#include "platform/RecordingCanvas.h"

namespace bex {
namespace {

using testing::Atom;
using testing::Bonds;
using testing::Build;
using testing::Chain;
using testing::Cycle;

// One OnMoveOverStruct call.
struct Report {
  // The fields follow the handler's argument order (atom, distance, shift, x, y), so the handler's
  // brace initialiser fills them by position.
  int32_t atom = -1;
  double dist = -1;
  TShiftState shift;
  double x = 0, y = 0;
};

// A control that records every report and, in Order, which handler ran when.
struct ReportingGraph {
  ReportingGraph() {
    graph.SetSuppressPaint(true);
    // The two handlers push "mouse" and "struct" into order, so the test can check which one ran
    // first.
    graph.OnMouseMove = [this](TObject*, TShiftState, int32_t, int32_t) {
      order.push_back("mouse");
    };
    // Both lambdas capture this, so a ReportingGraph must stay where it was built and must not be
    // copied or moved.
    graph.SetOnMoveOverStruct(
        [this](TObject* sender, int32_t atom, double dist, TShiftState shift, double x, double y) {
          // Every report must name this control as its sender.
          EXPECT_EQ(sender, &graph);
          order.push_back("struct");
          reports.push_back({atom, dist, shift, x, y});
        });
  }
  // Draws once so that the control stores this transform.
  void UseTransform(double scale, double xOffset, double yOffset) {
    TRecordingCanvas canvas;
    // Drawing once stores the scale and offsets that WMMouseMove later inverts. The canvas is
    // thrown away afterwards.
    graph.DrawMolRaw(dmSkeleton, scale, xOffset, yOffset, false, canvas);
  }
  TChemGraph graph;
  std::vector<std::string> order;
  std::vector<Report> reports;
};

TEST(PointerReport, ConvertsThePixelThroughTheStoredTransform) {
  ReportingGraph r;
  Build(*r.graph.Structure, {Atom(6, 5, 5), Atom(8, 1.0f, -1.5f)});
  // The transform is scale 20 with offsets 150 and 100, and y runs downward. Pixel (170, 60)
  // becomes x = (170 − 150)/20 = 1.0 and y = (60 − 100)/20 = −2.0. Atom 2 at (1.0, −1.5) lies 0.5
  // away, much nearer than atom 1 at (5, 5).
  r.UseTransform(20, 150, 100);
  // The first field holds the key flags. MK_SHIFT | MK_LBUTTON is reported as the shift state
  // {ssShift, ssLeft}.
  r.graph.WMMouseMove({MK_SHIFT | MK_LBUTTON, 170, 60});
  ASSERT_EQ(r.reports.size(), 1u);
  // The general mouse handler runs before the structure report.
  EXPECT_EQ(r.order, (std::vector<std::string>{"mouse", "struct"}));
  EXPECT_DOUBLE_EQ(r.reports[0].x, 1.0);
  EXPECT_DOUBLE_EQ(r.reports[0].y, -2.0);
  EXPECT_EQ(r.reports[0].atom, 2);
  EXPECT_DOUBLE_EQ(r.reports[0].dist, 0.5);
  EXPECT_EQ(r.reports[0].shift, (TShiftState{ssShift, ssLeft}));
}

TEST(PointerReport, EmptyTableReportsNoAtom) {
  ReportingGraph r;
  // Nothing has been drawn, so the pixel (−5, 7) comes back unchanged as coordinates. With no
  // atoms, the report gives atom 0 and the distance uc_MaxDouble.
  r.graph.WMMouseMove({0, -5, 7});
  ASSERT_EQ(r.reports.size(), 1u);
  EXPECT_EQ(r.reports[0].atom, 0);
  EXPECT_EQ(r.reports[0].dist, uc_MaxDouble);
  EXPECT_DOUBLE_EQ(r.reports[0].x, -5.0);
  EXPECT_DOUBLE_EQ(r.reports[0].y, 7.0);
}

TEST(PointerReport, ZeroScaleReportsNoAtomWithoutDividing) {
  ReportingGraph r;
  Build(*r.graph.Structure, {Atom(6, 0, 0)});
  // Scale 0 cannot be inverted. The report gives atom 0, the maximum distance and coordinates (0,
  // 0), with no division.
  r.UseTransform(0, 150, 100);
  r.graph.WMMouseMove({0, 150, 100});
  ASSERT_EQ(r.reports.size(), 1u);
  EXPECT_EQ(r.reports[0].atom, 0);
  EXPECT_EQ(r.reports[0].dist, uc_MaxDouble);
  EXPECT_EQ(r.reports[0].x, 0.0);
  EXPECT_EQ(r.reports[0].y, 0.0);
}

TEST(PointerReport, WithoutHandlerOnlyTheMouseMoveRuns) {
  TChemGraph graph;
  int moves = 0;
  // No structure handler is set, so the general mouse handler must still run exactly once.
  graph.OnMouseMove = [&](TObject*, TShiftState, int32_t, int32_t) { ++moves; };
  graph.WMMouseMove({0, 10, 10});
  EXPECT_EQ(moves, 1);
}

// --- The chain next to a point ---

std::vector<int32_t> ChainList(const AtListType& List) {
  std::vector<int32_t> atoms;
  // AtList is read as one-based, from index 1 to NrAtoms.
  for (int32_t i = 1; i <= List.NrAtoms; ++i) atoms.push_back(List.AtList[i]);
  return atoms;
}

// Six atoms on a regular hexagon of unit radius around (cx, cy), counter-clockwise from the
// top; the top and bottom atoms lie exactly on x = cx.
std::vector<CTElem> Hexagon(float cx, float cy) {
  std::vector<CTElem> atoms;
  for (int k = 0; k < 6; ++k) {
    const double angle = M_PI / 2 + k * M_PI / 3;
    // In floating point, cos at π/2 and 3π/2 is not exactly 0, so atoms k 0 and 3 take 0 directly
    // to sit exactly on x = cx.
    const double dx = k % 3 == 0 ? 0.0 : std::cos(angle);
    // Y is negated, so Hexagon(0, 0) puts atom 1 at (0, −1) and atom 4 at (0, 1).
    atoms.push_back(Atom(6, cx + float(dx), cy - float(std::sin(angle))));
  }
  return atoms;
}

// Appends right to a copy of left. For example, six hexagon atoms plus one side atom give seven
// atoms, numbered 1 to 7 in order.
template <typename T>
std::vector<T> operator+(std::vector<T> left, const std::vector<T>& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

struct ChainCase {
  std::string name;
  std::vector<CTElem> atoms;
  Bonds bonds;
  float x, y;
  std::vector<int32_t> expected;
};

TEST(PointerChain, Examples) {
  // Case traces. The point (1, 0.1) is nearest the middle atom, and the list starts at the end
  // atom with the smaller x, even when that is atom 3. For equal x, bonds {2, 3} then {2, 1} put
  // atom 3 in atom 2's first neighbour slot, so the list starts there. At (0, −1.2) the nearest
  // atom is ring atom 1 (0.2 away), which has three neighbours, yet the list is {1, 7}. At (0,
  // 1.1), atom 4 lies on the ring, and the walk runs from the branch atom 1 around back to 1,
  // giving seven entries.
  const std::vector<ChainCase> cases = {
      {"three atoms, smaller x first",
       {Atom(6, 0, 0), Atom(6, 1, 0), Atom(6, 2, 0)},
       Chain(1, 3),
       1,
       0.1f,
       {1, 2, 3}},
      {"three atoms, reversed by x",
       {Atom(6, 2, 0), Atom(6, 1, 0), Atom(6, 0, 0)},
       Chain(1, 3),
       1,
       0.1f,
       {3, 2, 1}},
      {"equal x starts at the slot 1 neighbour",
       {Atom(6, 0, 0), Atom(6, 0, 1), Atom(6, 0, 2)},
       {{2, 3}, {2, 1}},
       0,
       1,
       {3, 2, 1}},
      {"an unbonded atom alone",
       {Atom(6, 0, 0), Atom(6, 1, 0), Atom(8, 5, 5)},
       Chain(1, 2),
       5,
       5,
       {3}},
      {"side chain ends at the branch atom",
       Hexagon(0, 0) + std::vector{Atom(6, 0, -2), Atom(6, 0.5f, -3), Atom(6, 0, -4)},
       Cycle(1, 6) + Bonds{{1, 7}} + Chain(7, 9),
       0,
       -4.2f,
       {1, 7, 8, 9}},
      {"a branch atom is never the start",
       Hexagon(0, 0) + std::vector{Atom(6, 0, -2)},
       Cycle(1, 6) + Bonds{{1, 7}},
       0,
       -1.2f,
       {1, 7}},
      {"ring with a substituent runs round to it",
       Hexagon(0, 0) + std::vector{Atom(6, 0, -2)},
       Cycle(1, 6) + Bonds{{1, 7}},
       0,
       1.1f,
       {1, 2, 3, 4, 5, 6, 1}},
      {"equal distances take the lower index", {Atom(6, -1, 0), Atom(6, 1, 0)}, {}, 0, 0, {1}},
  };
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.name);
    TChemGraph graph;
    graph.SetSuppressPaint(true);
    Build(*graph.Structure, c.atoms, c.bonds);
    AtListType list;
    // The return value equals the number of atoms placed in the list.
    EXPECT_EQ(graph.FindChainNexttoCursor(c.x, c.y, list), int32_t(c.expected.size()));
    EXPECT_EQ(ChainList(list), c.expected);
  }
}

TEST(PointerChain, RingOfTwoBondAtomsGivesTheRingOnce) {
  TChemGraph graph;
  graph.SetSuppressPaint(true);
  Build(*graph.Structure, Hexagon(0, 0), Cycle(1, 6));
  AtListType list;
  // The walk from atom 1 runs round to its other neighbour 6 and stops before 1.
  EXPECT_EQ(graph.FindChainNexttoCursor(0, -1, list), 6);
  EXPECT_EQ(ChainList(list), (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
}

TEST(PointerChain, NoStartAtomGivesAnEmptyList) {
  TChemGraph graph;
  graph.SetSuppressPaint(true);
  AtListType list;
  // NrAtoms is preset to 5 to check that the call resets it when there is no start atom.
  list.NrAtoms = 5;
  EXPECT_EQ(graph.FindChainNexttoCursor(0, 0, list), 0);
  EXPECT_EQ(list.NrAtoms, 0);
  // Each of cubane's carbons has three neighbours, so, as with branch atoms above, none can start
  // a chain.
  graph.Structure->CopyFrom(*testing::Cubane());
  list.NrAtoms = 5;
  EXPECT_EQ(graph.FindChainNexttoCursor(0, 0, list), 0);
  EXPECT_EQ(list.NrAtoms, 0);
}

// --- The ring next to a point ---

std::vector<int32_t> SortedRing(const RingType& Ring) {
  std::vector<int32_t> atoms;
  for (int32_t i = 1; i <= Ring.RingSize; ++i) atoms.push_back(Ring.AtList[i]);
  // Sorting makes the comparison independent of the ring's start atom and direction.
  std::sort(atoms.begin(), atoms.end());
  return atoms;
}

// Naphthalene laid out as two unit hexagons: ring A 1..6 around (0, 0), ring B 5, 7, 8, 9, 10,
// 6 around (1.732, 0); atoms 5 and 6 are shared.
void LayOutNaphthalene(TCTab& Table) {
  // CopyFrom brings in naphthalene's atoms and bonds; then only x and y of atoms 1 to 10 are
  // overwritten. The value h, 0.866, is the half-width of a unit-radius hexagon.
  Table.CopyFrom(*testing::Naphthalene());
  const float h = 0.866f;
  const float coords[10][2] = {{0, -1},    {-h, -0.5f}, {-h, 0.5f},    {0, 1},         {h, 0.5f},
                               {h, -0.5f}, {2 * h, 1},  {3 * h, 0.5f}, {3 * h, -0.5f}, {2 * h, -1}};
  for (int32_t i = 1; i <= 10; ++i) {
    Table.SetCoords(i, 1, coords[i - 1][0]);
    Table.SetCoords(i, 2, coords[i - 1][1]);
  }
}

struct RingCase {
  std::string name;
  float x, y;
  std::vector<int32_t> expected;
};

TEST(PointerRing, FusedRings) {
  // (0.7, 0.3) is about 0.76 from ring A's centre (0, 0) and 1.07 from ring B's centre (1.732, 0).
  // (1.0, 0.3) is about 1.04 from A's centre and 0.79 from B's. In each case the nearer ring is
  // expected.
  const std::vector<RingCase> cases = {
      {"shared atom, point inside ring A", 0.7f, 0.3f, {1, 2, 3, 4, 5, 6}},
      {"shared atom, point inside ring B", 1.0f, 0.3f, {5, 6, 7, 8, 9, 10}},
      {"atom of ring B only", 1.6f, 0.9f, {5, 6, 7, 8, 9, 10}},
      {"atom of ring A only", -0.1f, -1.0f, {1, 2, 3, 4, 5, 6}},
  };
  for (const RingCase& c : cases) {
    SCOPED_TRACE(c.name);
    TChemGraph graph;
    graph.SetSuppressPaint(true);
    LayOutNaphthalene(*graph.Structure);
    // Atom 3's flag is set to 9 beforehand, and the search must leave it at 0.
    graph.Structure->SetAtFlag(3, 9);
    RingType ring;
    graph.FindRingNextToCursor(c.x, c.y, ring);
    EXPECT_EQ(SortedRing(ring), c.expected);
    EXPECT_EQ(graph.Structure->GetAtFlag(3), 0);
  }
}

TEST(PointerRing, FewerThanSixAtoms) {
  // Bicyclobutane: triangles 1-2-3 and 1-3-4 sharing the bond 1-3; the nearer triangle wins.
  TChemGraph graph;
  graph.SetSuppressPaint(true);
  Build(*graph.Structure, {Atom(6, 0, 0), Atom(6, 1, -1), Atom(6, 2, 0), Atom(6, 1, 1)},
        Cycle(1, 4) + Bonds{{1, 3}});
  RingType ring;
  // A point above the shared bond 1-3 (y > 0) picks triangle 1-3-4 on atom 4's side. The mirrored
  // point below it picks 1-2-3. The outer four-membered cycle 1-2-3-4 is not chosen.
  graph.FindRingNextToCursor(0.2f, 0.3f, ring);
  EXPECT_EQ(SortedRing(ring), (std::vector<int32_t>{1, 3, 4}));
  graph.FindRingNextToCursor(0.2f, -0.3f, ring);
  EXPECT_EQ(SortedRing(ring), (std::vector<int32_t>{1, 2, 3}));
}

TEST(PointerRing, NoRingGivesAnEmptyRing) {
  TChemGraph graph;
  graph.SetSuppressPaint(true);
  RingType ring;
  // RingSize is preset to 4 to check that an empty table resets it to 0.
  ring.RingSize = 4;
  graph.FindRingNextToCursor(0, 0, ring);
  EXPECT_EQ(ring.RingSize, 0);
  // Nearest to the chain atom 7: no ring, though ring atom 1 lies close by.
  Build(*graph.Structure, Hexagon(0, 0) + std::vector{Atom(6, 0, -2)}, Cycle(1, 6) + Bonds{{1, 7}});
  ring.RingSize = 4;
  // (0, −1.6) is 0.4 from chain atom 7 at (0, −2) and 0.6 from ring atom 1 at (0, −1).
  graph.FindRingNextToCursor(0, -1.6f, ring);
  EXPECT_EQ(ring.RingSize, 0);
}

TEST(PointerRing, PointFarBeyondEveryScoreGivesAnEmptyRing) {
  TChemGraph graph;
  graph.SetSuppressPaint(true);
  LayOutNaphthalene(*graph.Structure);
  RingType ring;
  ring.RingSize = 4;
  // A point 10^9 away still resets RingSize to 0 instead of picking a ring.
  graph.FindRingNextToCursor(1e9f, 0, ring);
  EXPECT_EQ(ring.RingSize, 0);
}

TEST(PointerRing, MoreThanAHundredRingsStopsCollecting) {
  // Ten atoms each bonded to ten others: every atom lies in hundreds of four-membered rings.
  TChemGraph graph;
  graph.SetSuppressPaint(true);
  std::vector<CTElem> atoms;
  // Atoms 1 to 10 lie on y 0 and atoms 11 to 20 on y 3; the point (0, 0) lies on atom 1. Atom 1 is
  // in 45 · 9 = 405 four-membered rings (two of its ten neighbours times one of the nine other
  // top-row atoms).
  for (int i = 0; i < 20; ++i) atoms.push_back(Atom(6, float(i % 10), i < 10 ? 0.0f : 3.0f));
  Bonds bonds;
  for (int a = 1; a <= 10; ++a)
    for (int b = 11; b <= 20; ++b) bonds.push_back({a, b});
  Build(*graph.Structure, atoms, bonds);
  RingType ring;
  graph.FindRingNextToCursor(0, 0, ring);
  // Even past the collection limit, the result is a four-membered ring containing atom 1.
  ASSERT_EQ(ring.RingSize, 4);
  EXPECT_EQ(SortedRing(ring).front(), 1);
}

}  // namespace
}  // namespace bex
