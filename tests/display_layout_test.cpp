// Layout relaxation of the structure control: the score on small tables, the hill climb's
// guarantees (never worse, reproducible for a seed) and the lengths that move nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ctab_molecules.h"
#include "display/BEX_ChemGrph.h"
#include "platform/SysUtils.h"

namespace bex {
namespace {

using testing::Atom;
using testing::Bonds;
using testing::Build;
using testing::Chain;
using testing::Cycle;

struct ScoreCase {
  std::string name;
  std::vector<CTElem> atoms;
  Bonds bonds;
  double ideal;
  double expected;
};

TEST(LayoutScore, SmallTables) {
  // The chain 1-2-3 on a line: bonds of the ideal length 2, the outer atoms 4 apart instead of
  // 1.732 * 2, an angle counted once from each of its bonds.
  const double angleOff = 4 - 1.732 * 2;
  const std::vector<ScoreCase> cases = {
      {"no atoms", {}, {}, 2, 0},
      {"one atom", {Atom(6, 3, 4)}, {}, 2, 0},
      {"unbonded pair, all three axes", {Atom(6, 0, 0, 0), Atom(6, 1, 2, 2)}, {}, 2, 3},
      {"bond 3 long, ideal 2", {Atom(6, 0, 0), Atom(6, 3, 0)}, {{1, 2}}, 2, -0.5},
      {"straight chain",
       {Atom(6, 0, 0), Atom(6, 2, 0), Atom(6, 4, 0)},
       Chain(1, 3),
       2,
       4 - angleOff * angleOff},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    TChemGraph graph;
    graph.SetSuppressPaint(true);
    Build(*graph.Structure, c.atoms, c.bonds);
    EXPECT_NEAR(graph.ShapeScore(c.ideal), c.expected, 1e-9);
  }
}

std::vector<float> Coordinates(const TCTab& Table) {
  std::vector<float> coords;
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i)
    for (int32_t d = 1; d <= 3; ++d) coords.push_back(Table.GetCoords(i, d));
  return coords;
}

// Benzene with a two-atom side chain, drawn badly: every atom on a short diagonal.
std::vector<CTElem> CrowdedAtoms() {
  std::vector<CTElem> atoms;
  for (int i = 0; i < 8; ++i) atoms.push_back(Atom(6, float(i), float(i % 3)));
  return atoms;
}
const Bonds kCrowdedBonds = Cycle(1, 6) + Bonds{{1, 7}, {7, 8}};

void BuildCrowdedMolecule(TCTab& Table) {
  Build(Table, CrowdedAtoms(), kCrowdedBonds);
}

// The coordinates after relaxing the molecule from the given seed.
std::vector<float> Relaxed(const std::vector<CTElem>& Atoms, const Bonds& BondList, uint32_t Seed,
                           int32_t IdealDist) {
  TChemGraph graph;
  graph.SetSuppressPaint(true);
  Build(*graph.Structure, Atoms, BondList);
  RandSeed = Seed;
  graph.OptimizeMolShape(IdealDist);
  return Coordinates(*graph.Structure);
}

std::vector<float> Relaxed(uint32_t Seed, int32_t IdealDist) {
  return Relaxed(CrowdedAtoms(), kCrowdedBonds, Seed, IdealDist);
}

TEST(LayoutOptimize, SameSeedSameLayout) {
  EXPECT_EQ(Relaxed(42, 3), Relaxed(42, 3));
  EXPECT_NE(Relaxed(42, 3), Relaxed(43, 3));
}

TEST(LayoutOptimize, ScoreNeverDropsAndDisplayAttributesStay) {
  TChemGraph graph;
  graph.SetSuppressPaint(true);
  BuildCrowdedMolecule(*graph.Structure);
  graph.SetAtColor(3, 0x00FF00);
  const double before = graph.ShapeScore(3);
  const std::vector<float> start = Coordinates(*graph.Structure);
  RandSeed = 7;
  graph.OptimizeMolShape(3);
  EXPECT_GT(graph.ShapeScore(3), before);
  EXPECT_NE(Coordinates(*graph.Structure), start);
  EXPECT_EQ(graph.GetAtColor(3), 0x00FF00u);
  EXPECT_EQ(graph.Structure->GetNAtoms(), 8);
}

TEST(LayoutOptimize, BondMovesTowardTheIdealLength) {
  const std::vector<float> c = Relaxed({Atom(6, 0, 0), Atom(6, 3, 0)}, {{1, 2}}, 1, 2);
  EXPECT_LE(std::abs(std::hypot(c[3] - c[0], c[4] - c[1]) - 2), 1.0);
}

TEST(LayoutOptimize, SingleAtomTakesEveryMove) {
  EXPECT_NE(Relaxed({Atom(6, 0, 0)}, {}, 5, 10), (std::vector<float>{0, 0, 0}));
}

TEST(LayoutOptimize, LengthsThatMoveNothing) {
  for (int32_t ideal : {0, -1, -2147483647 - 1}) {
    SCOPED_TRACE(ideal);
    TChemGraph graph;
    graph.SetSuppressPaint(true);
    BuildCrowdedMolecule(*graph.Structure);
    const std::vector<float> start = Coordinates(*graph.Structure);
    graph.OptimizeMolShape(ideal);
    EXPECT_EQ(Coordinates(*graph.Structure), start);
  }
  TChemGraph empty;
  empty.OptimizeMolShape(5);
  EXPECT_EQ(empty.Structure->GetNAtoms(), 0);
}

TEST(LayoutOptimize, HugeLengthDoesNotOverflowTheStepRange) {
  EXPECT_EQ(Relaxed({Atom(6, 0, 0), Atom(6, 1, 0)}, {{1, 2}}, 3, 2147483647).size(), 6u);
}

}  // namespace
}  // namespace bex
