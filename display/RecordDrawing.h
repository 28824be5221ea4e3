// Showing a structure record in the structure control: its table, the stereo of its bonds and
// the direction of its y axis, which the table itself does not keep.
#pragma once

#include "display/BEX_ChemGrph.h"
#include "records/MolRecord.h"

namespace bex {

/// The wedge, hash and either codes of the table's single bonds as the record would write them
/// (the file's, or those set on the record), in table atom numbers, narrow end first.
TBondStereoMap RecordBondStereo(const TMolRecord& Record);

/// True when the file the record came from has its y axis pointing up (the MDL formats, and
/// SMILES, whose records are laid out as MDL drawings are).
bool RecordHasUpwardY(const TMolRecord& Record);

/// Puts a copy of the record's table and its stereo bonds into Graph. With FollowFileAxis, y is
/// drawn upward for a file whose y axis points up and downward otherwise; without it, y is
/// drawn downward (the table's own picture).
void ShowRecordIn(TChemGraph& Graph, const TMolRecord& Record, bool FollowFileAxis);

}  // namespace bex
