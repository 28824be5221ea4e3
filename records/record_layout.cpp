// Fresh layouts for records without a drawing, with the scaling the writers need to put the
// coordinates back into ångström.
#include <algorithm>

#include "depict/Layout2D.h"
#include "records/RecordLayout.h"

namespace bex {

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
  for (size_t i = 0; i < points.size() && i < Record.FileAtoms.size(); ++i) {
    const auto file = static_cast<size_t>(Record.FileAtoms[i]);
    if (file < 1 || file > Record.Block.Atoms.size()) continue;
    TFileAtom& atom = Record.Block.Atoms[file - 1];
    atom.Coords = {points[i].X, points[i].Y, 0.0};
    for (std::string& text : atom.CoordText) text.clear();
  }
}

bool LayOutIfMissing(TMolRecord& Record) {
  if (HasCoordinates(Record) || Record.Table().GetNAtoms() == 0) return false;
  LayOutRecord(Record);
  return true;
}

}  // namespace bex
