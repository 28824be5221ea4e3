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
  const TLayoutScaling scaling = Compute2DCoords(Record.Table());
  Record.Scaling = {scaling.Scale > 0 ? scaling.Scale : 1.0, {scaling.MinX, scaling.MinY, 0.0}};
}

bool LayOutIfMissing(TMolRecord& Record) {
  if (HasCoordinates(Record) || Record.Table().GetNAtoms() == 0) return false;
  LayOutRecord(Record);
  return true;
}

}  // namespace bex
