// Drawings for records that came without one (line notations, molfiles with every coordinate 0,
// structures built in code).
#pragma once

#include "records/MolRecord.h"

namespace bex {

/// True when the record's structure came with a drawing: some atom of the file (hydrogens
/// folded away included) has a coordinate other than 0; for a record not read from an MDL
/// block, some atom of the table has.
bool HasCoordinates(const TMolRecord& Record);

/// Gives the record's structure a fresh 2D layout (Compute2DCoords): the table gets display
/// coordinates and the record the scaling that takes them back to ångström, so the writers
/// write bonds 1.5 Å long.
void LayOutRecord(TMolRecord& Record);

/// LayOutRecord for a record without coordinates; true when it laid the record out.
bool LayOutIfMissing(TMolRecord& Record);

}  // namespace bex
