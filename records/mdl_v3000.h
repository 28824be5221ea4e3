// The V3000 form of the molfile part: the CTAB block with its ATOM and BOND blocks read into a
// TMolBlock and written from one; other blocks inside the CTAB are kept as they stand.
// Internal to the library.
#pragma once

#include <string>
#include <vector>

#include "records/mdl_block.h"

namespace bex::records {

/// Reads a V3000 CTAB from its counts line (at CountsIndex) to "M  END" into Block; returns the
/// index of the line after "M  END". Throws TRecordError naming what is not supported.
size_t ReadV3000(const TRecordLines& Text, size_t CountsIndex, TMolBlock& Block);
/// The counts line and the CTAB of Block in V3000 form, "M  END" included.
std::string WriteV3000(const TMolBlock& Block, std::vector<std::string>& Warnings);

}  // namespace bex::records
