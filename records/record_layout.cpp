// Fresh layouts for records without a drawing, with the scaling the writers need to put the
// coordinates back into ångström.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "depict/Layout2D.h"
#include "records/RecordLayout.h"

namespace bex {

namespace {

// A folded hydrogen stands this far from its atom, as drawn hydrogens commonly do.
constexpr double kHydrogenBond = 1.0;
constexpr double kHydrogenSpread = std::numbers::pi / 3;

void PutFileAtom(TMolRecord& Record, size_t FileIndex, double X, double Y) {
  if (FileIndex < 1 || FileIndex > Record.Block.Atoms.size()) return;
  TFileAtom& atom = Record.Block.Atoms[FileIndex - 1];
  atom.Coords = {X, Y, 0.0};
  for (std::string& text : atom.CoordText) text.clear();
}

// The direction from table atom AtIx away from its laid-out neighbours.
double FreeDirection(const TCTab& Table, int32_t AtIx, const std::vector<TLayoutPoint>& Points) {
  const TLayoutPoint& at = Points[static_cast<size_t>(AtIx - 1)];
  double x = 0.0, y = 0.0;
  for (int32_t slot = 1; slot <= kMaxConn; ++slot) {
    const int32_t j = Table.GetConnTo(AtIx, slot);
    if (j < 1 || j > Table.GetNAtoms() || j == AtIx) continue;
    x += at.X - Points[static_cast<size_t>(j - 1)].X;
    y += at.Y - Points[static_cast<size_t>(j - 1)].Y;
  }
  return x == 0.0 && y == 0.0 ? 0.0 : std::atan2(y, x);
}

// Hydrogens folded away on reading come back on the free side of their atom, fanned out,
// rather than where the flat file had them.
void PlaceFoldedHydrogens(TMolRecord& Record, const std::vector<TLayoutPoint>& Points,
                          const std::vector<int32_t>& TableOfFile) {
  std::map<int32_t, std::vector<int32_t>> hydrogensOf;  // table atom -> file hydrogens
  for (const TFileBond& bond : Record.Block.Bonds)
    for (const auto& [h, heavy] : {std::pair{bond.At1, bond.At2}, {bond.At2, bond.At1}}) {
      const auto valid = [&](int32_t f) { return f >= 1 && f < int32_t(TableOfFile.size()); };
      if (valid(h) && valid(heavy) && TableOfFile[size_t(h)] == 0 &&
          TableOfFile[size_t(heavy)] != 0)
        hydrogensOf[TableOfFile[size_t(heavy)]].push_back(h);
    }
  for (const auto& [atIx, hydrogens] : hydrogensOf) {
    const TLayoutPoint& at = Points[static_cast<size_t>(atIx - 1)];
    const double free = FreeDirection(Record.Table(), atIx, Points);
    for (size_t k = 0; k < hydrogens.size(); ++k) {
      const double angle = free + kHydrogenSpread * (double(k) - double(hydrogens.size() - 1) / 2);
      PutFileAtom(Record, static_cast<size_t>(hydrogens[k]), at.X + kHydrogenBond * std::cos(angle),
                  at.Y + kHydrogenBond * std::sin(angle));
    }
  }
}

}  // namespace

bool HasCoordinates(const TMolRecord& Record) {
  if (Record.Block.Atoms.empty()) return Record.Table().GetCoordsPresent();
  return std::any_of(Record.Block.Atoms.begin(), Record.Block.Atoms.end(), [](const TFileAtom& a) {
    return std::any_of(a.Coords.begin(), a.Coords.end(), [](double c) { return c != 0.0; });
  });
}

void LayOutRecord(TMolRecord& Record) {
  const std::vector<TLayoutPoint> points = ComputeLayoutAngstrom(Record.Table());
  const TLayoutScaling scaling = StoreLayout(Record.Table(), points);
  Record.Scaling = {scaling.Scale > 0 ? scaling.Scale : 1.0, {scaling.MinX, scaling.MinY, 0.0}};
  // The file's atoms stand where the layout puts them too: a writer takes the file's coordinates
  // for an atom whose table coordinates equal those read, which an atom laid out at the origin
  // of the table's frame would otherwise get wrong.
  std::vector<int32_t> tableOfFile(Record.Block.Atoms.size() + 1, 0);
  for (size_t i = 0; i < points.size() && i < Record.FileAtoms.size(); ++i) {
    const auto file = static_cast<size_t>(Record.FileAtoms[i]);
    if (file < tableOfFile.size()) tableOfFile[file] = static_cast<int32_t>(i + 1);
    PutFileAtom(Record, file, points[i].X, points[i].Y);
  }
  PlaceFoldedHydrogens(Record, points, tableOfFile);
}

bool LayOutIfMissing(TMolRecord& Record) {
  if (HasCoordinates(Record) || Record.Table().GetNAtoms() == 0) return false;
  LayOutRecord(Record);
  return true;
}

}  // namespace bex
