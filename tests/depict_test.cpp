// The 2D layout of tables without coordinates: geometry of hand-built molecules, determinism,
// the table's coordinate conventions, and robustness on random and read tables.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "ctab_molecules.h"
#include "ctab_testing.h"
#include "depict/Layout2D.h"
#include "records/RecordLayout.h"
#include "records/RecordReader.h"
#include "records/RecordWriter.h"

namespace bex {
namespace {

using namespace bex::testing;

double Distance(const TLayoutPoint& A, const TLayoutPoint& B) {
  return std::hypot(A.X - B.X, A.Y - B.Y);
}

double ClosestPair(const std::vector<TLayoutPoint>& Points) {
  double closest = 1e9;
  for (size_t i = 0; i < Points.size(); ++i)
    for (size_t k = i + 1; k < Points.size(); ++k)
      closest = std::min(closest, Distance(Points[i], Points[k]));
  return closest;
}

// Calls Visit(i, j) for every bond i < j of the table (1-based).
void ForEachBond(const TCTab& Table, const std::function<void(int32_t, int32_t)>& Visit) {
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i)
    for (int32_t j = i + 1; j <= Table.GetNAtoms(); ++j)
      if (Table.CheckConnect(i, j) != 0) Visit(i, j);
}

/// A 2-methylpentane-like tree of 63 atoms: a backbone with a methyl on every other atom.
std::unique_ptr<TCTab> CombOf63() {
  Bonds bonds = Chain(1, 42);
  for (int i = 0; i < 21; ++i) bonds.push_back({2 * i + 1, 43 + i});
  return Molecule(Atoms(63), bonds);
}

/// Three naphthalenes, a spiro ring pair and chains joined into one piece of 63 atoms.
std::unique_ptr<TCTab> LargeMixedOf63() {
  Bonds bonds = Cycle(1, 6) + Bonds{{5, 7}, {10, 6}} + Chain(7, 10);
  bonds =
      bonds + Cycle(11, 6) + Bonds{{15, 17}, {20, 16}} + Chain(17, 20) + Bonds{{1, 21}, {21, 11}};
  bonds =
      bonds + Cycle(22, 6) + Bonds{{22, 28}, {32, 22}} + Chain(28, 32) + Bonds{{14, 33}, {33, 26}};
  bonds = bonds + Chain(34, 63) + Bonds{{3, 34}, {40, 50}};
  return Molecule(Atoms(63), bonds);
}

struct Case {
  const char* Name;
  std::function<std::unique_ptr<TCTab>()> Make;
  double BondTolerance;  // how far any bond may be off one bond length
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"benzene", [] { return Molecule(Atoms(6), Cycle(1, 6, btAromatic)); }, 0.01},
      {"naphthalene", [] { return Naphthalene(); }, 0.01},
      {"cyclohexane", [] { return Molecule(Atoms(6), Cycle(1, 6)); }, 0.01},
      {"spiro[4.5]decane", [] { return SpiroDecane(); }, 0.01},
      {"norbornane",
       [] {
         return Molecule(Atoms(7), Cycle(1, 6) + Bonds{{1, 7}, {7, 4}});
       },
       0.35},
      {"cubane", [] { return Cubane(); }, 0.35},
      {"prismane", [] { return Prismane(); }, 0.45},
      {"decane", [] { return Molecule(Atoms(10), Chain(1, 10)); }, 0.01},
      {"hexyne",
       [] {
         return Molecule(Atoms(6), Chain(1, 6) + Bonds{{3, 4, btTriple}});
       },
       0.01},
      {"neopentane",
       [] {
         return Molecule(Atoms(5), Bonds{{1, 2}, {1, 3}, {1, 4}, {1, 5}});
       },
       0.01},
      {"toluene and water",
       [] {
         return Molecule(Atoms(7) + Elements{8}, Cycle(1, 6, btAromatic) + Bonds{{1, 7}});
       },
       0.01},
      {"biphenyl",
       [] {
         return Molecule(Atoms(12), Cycle(1, 6) + Cycle(7, 6) + Bonds{{1, 7}});
       },
       0.01},
      {"chain of 63", [] { return Molecule(Atoms(63), Chain(1, 63)); }, 0.01},
      {"comb of 63", CombOf63, 0.2},
      {"mixed 63", LargeMixedOf63, 0.35},
      {"ring of 30", [] { return Molecule(Atoms(30), Cycle(1, 30)); }, 0.01},
      {"63 ions", [] { return Molecule(Atoms(63, 11), {}); }, 0.0},
  };
  return cases;
}

TEST(DepictTest, AtomsStayApartAndBondsKeepTheirLength) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.Name);
    const auto table = c.Make();
    const std::vector<TLayoutPoint> points = ComputeLayout(*table);
    ASSERT_EQ(points.size(), static_cast<size_t>(table->GetNAtoms()));
    EXPECT_GE(ClosestPair(points), 0.4);
    ForEachBond(*table, [&](int32_t i, int32_t j) {
      EXPECT_NEAR(Distance(points[size_t(i - 1)], points[size_t(j - 1)]), 1.0, c.BondTolerance)
          << "bond " << i << "-" << j;
    });
  }
}

TEST(DepictTest, SameTableGivesTheSameLayout) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.Name);
    const auto table = c.Make();
    const std::vector<TLayoutPoint> first = ComputeLayout(*table), second = ComputeLayout(*table);
    for (size_t i = 0; i < first.size(); ++i) {
      EXPECT_EQ(first[i].X, second[i].X);
      EXPECT_EQ(first[i].Y, second[i].Y);
    }
  }
}

TEST(DepictTest, RingsAreRegularPolygons) {
  const auto table = Naphthalene();
  const std::vector<TLayoutPoint> p = ComputeLayout(*table);
  // Every ring atom sees its two ring neighbours at 120 degrees: 1,3 distance sqrt(3).
  for (auto [a, b] : {std::pair{1, 3}, {2, 4}, {4, 6}, {5, 8}, {7, 9}, {8, 10}})
    EXPECT_NEAR(Distance(p[size_t(a - 1)], p[size_t(b - 1)]), std::sqrt(3.0), 1e-6);
  // The fused rings lie on opposite sides of the shared bond: their centres are sqrt(3) apart.
  TLayoutPoint c1, c2;
  for (int i = 0; i < 6; ++i) {
    c1 = {c1.X + p[size_t(i)].X / 6, c1.Y + p[size_t(i)].Y / 6};
  }
  for (int i : {4, 5, 6, 7, 8, 9}) c2 = {c2.X + p[size_t(i)].X / 6, c2.Y + p[size_t(i)].Y / 6};
  EXPECT_NEAR(Distance(c1, c2), std::sqrt(3.0), 1e-6);
}

TEST(DepictTest, ChainsZigzag) {
  const auto table = Molecule(Atoms(8), Chain(1, 8));
  const std::vector<TLayoutPoint> p = ComputeLayout(*table);
  for (size_t i = 0; i + 2 < p.size(); ++i)
    EXPECT_NEAR(Distance(p[i], p[i + 2]), std::sqrt(3.0), 1e-6);
  // Zigzag, not a curl: atoms i and i+3 stand trans, sqrt(7) bond lengths apart (2 when cis).
  for (size_t i = 0; i + 3 < p.size(); ++i)
    EXPECT_NEAR(Distance(p[i], p[i + 3]), std::sqrt(7.0), 1e-6);
}

TEST(DepictTest, TripleBondsAreStraight) {
  const auto table = Molecule(Atoms(4), Chain(1, 4) + Bonds{{2, 3, btTriple}});
  const std::vector<TLayoutPoint> p = ComputeLayout(*table);
  EXPECT_NEAR(Distance(p[0], p[3]), 3.0, 1e-6);
}

TEST(DepictTest, PiecesStandSideBySide) {
  const auto table = Molecule(Atoms(12), Cycle(1, 6) + Cycle(7, 6));
  const std::vector<TLayoutPoint> p = ComputeLayout(*table);
  double rightOfFirst = -1e9, leftOfSecond = 1e9;
  for (size_t i = 0; i < 6; ++i) rightOfFirst = std::max(rightOfFirst, p[i].X);
  for (size_t i = 6; i < 12; ++i) leftOfSecond = std::min(leftOfSecond, p[i].X);
  EXPECT_GE(leftOfSecond - rightOfFirst, 1.0);
}

TEST(DepictTest, TableGetsDisplayCoordinatesLikeAReadMolfile) {
  const auto table = Naphthalene();
  NotifyCounter counter(*table);
  Compute2DCoords(*table);
  EXPECT_EQ(counter.count, 1);
  EXPECT_TRUE(table->GetCoordsPresent());
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (int32_t i = 1; i <= table->GetNAtoms(); ++i) {
    minX = std::min<double>(minX, table->GetCoords(i, 1));
    maxX = std::max<double>(maxX, table->GetCoords(i, 1));
    minY = std::min<double>(minY, table->GetCoords(i, 2));
    maxY = std::max<double>(maxY, table->GetCoords(i, 2));
    EXPECT_EQ(table->GetCoords(i, 3), 0.0f);
  }
  // The readers start every axis at 0 and stretch x to 800 or y to 600, whichever is larger.
  EXPECT_EQ(minX, 0.0);
  EXPECT_EQ(minY, 0.0);
  EXPECT_TRUE(maxX == 800.0 || maxY == 600.0) << maxX << " x " << maxY;
}

TEST(DepictTest, EmptyAndSingleAtomTables) {
  TCTab empty;
  EXPECT_TRUE(ComputeLayout(empty).empty());
  Compute2DCoords(empty);
  EXPECT_EQ(empty.GetNAtoms(), 0);
  const auto single = Molecule(Atoms(1), {});
  Compute2DCoords(*single);
  EXPECT_EQ(single->GetCoords(1, 1), 0.0f);
}

bool AllFinite(const std::vector<TLayoutPoint>& Points) {
  return std::all_of(Points.begin(), Points.end(), [](const TLayoutPoint& p) {
    return std::isfinite(p.X) && std::isfinite(p.Y);
  });
}

// Random tables: any number of atoms, neighbour lists written on one side only, up to ten
// neighbours an atom, indices beyond the atom count, bonds to the atom itself.
TEST(DepictTest, RandomTablesNeverFail) {
  std::mt19937 random(17);
  for (int round = 0; round < 100; ++round) {
    TCTab table;
    const int32_t atoms = 1 + static_cast<int32_t>(random() % kMaxAtoms);
    table.SetNAtoms(atoms);
    for (int32_t i = 1; i <= atoms; ++i) {
      table.SetAtNum(i, 6);
      const int32_t bonds = static_cast<int32_t>(random() % (round % 3 == 0 ? 11 : 4));
      for (int32_t slot = 1; slot <= bonds; ++slot) {
        table.SetConnTo(i, slot, static_cast<uint8_t>(1 + random() % kMaxAtoms));
        table.SetTypConn(i, slot, static_cast<uint8_t>(random() % 5));
      }
    }
    SCOPED_TRACE(round);
    const std::vector<TLayoutPoint> points = ComputeLayout(table);
    ASSERT_EQ(points.size(), static_cast<size_t>(atoms));
    EXPECT_TRUE(AllFinite(points));
    Compute2DCoords(table);
  }
}

// Every structure the tests and examples read, laid out again without its coordinates.
TEST(DepictTest, ReadStructuresLayOutCleanly) {
  namespace fs = std::filesystem;
  int laidOut = 0;
  for (const char* root : {CHEMDESK_TEST_DATA, CHEMDESK_EXAMPLES})
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".mol" && ext != ".sdf" && ext != ".ctx" && ext != ".ctabg") continue;
      SCOPED_TRACE(entry.path().string());
      try {
        TRecordReader reader(entry.path().string());
        TMolRecord record;
        while (reader.Next(record)) {
          if (!record.Ok) continue;
          record.Table().SetCoordsPresent(false);
          EXPECT_TRUE(AllFinite(ComputeLayout(record.Table())));
          Compute2DCoords(record.Table());
          ++laidOut;
        }
      } catch (const std::exception&) {
        // Files the readers refuse are the readers' tests; nothing to lay out.
      }
    }
  EXPECT_GT(laidOut, 3);
}

// 4-methylbenzenethiol with every coordinate 0: its methyl lands on the corner of the layout's
// frame, where the table coordinates are 0 as read.
constexpr const char* kFlatThiol = R"(
  test

  8  8  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0
    0.0000    0.0000    0.0000 C   0  0
    0.0000    0.0000    0.0000 C   0  0
    0.0000    0.0000    0.0000 C   0  0
    0.0000    0.0000    0.0000 C   0  0
    0.0000    0.0000    0.0000 S   0  0
    0.0000    0.0000    0.0000 C   0  0
    0.0000    0.0000    0.0000 C   0  0
  1  2  1  0
  2  3  2  0
  8  2  1  0
  3  4  1  0
  4  5  2  0
  5  6  1  0
  5  7  1  0
  7  8  2  0
M  END
)";

TMolRecord ReadOne(const std::string& Text) {
  std::istringstream in(Text);
  TRecordReader reader(in, {}, "test.mol");
  TMolRecord record;
  EXPECT_TRUE(reader.Next(record));
  EXPECT_TRUE(record.Ok) << record.Error;
  return record;
}

std::string Written(const TMolRecord& Record) {
  std::ostringstream out;
  TWriteOptions options;
  options.Format = TRecordFormat::Molfile;
  TRecordWriter writer(out, options);
  writer.Write(Record);
  return out.str();
}

TEST(DepictTest, RecordsWithoutCoordinatesAreWrittenLaidOut) {
  TMolRecord record = ReadOne(kFlatThiol);
  EXPECT_FALSE(HasCoordinates(record));
  ASSERT_TRUE(LayOutIfMissing(record));
  const TMolRecord written = ReadOne(Written(record));
  EXPECT_TRUE(HasCoordinates(written));
  const std::vector<TFileAtom>& atoms = written.Block.Atoms;
  for (const TFileBond& bond : written.Block.Bonds) {
    const TFileAtom& a = atoms[size_t(bond.At1 - 1)];
    const TFileAtom& b = atoms[size_t(bond.At2 - 1)];
    EXPECT_NEAR(std::hypot(a.Coords[0] - b.Coords[0], a.Coords[1] - b.Coords[1]),
                kStandardBondLength, 0.01)
        << "bond " << bond.At1 << "-" << bond.At2;
  }
  // A drawn record keeps its drawing.
  TMolRecord drawn = ReadOne(Written(record));
  EXPECT_FALSE(LayOutIfMissing(drawn));
  EXPECT_EQ(Written(drawn), Written(record));
}

}  // namespace
}  // namespace bex
