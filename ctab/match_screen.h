// The screen of the complete matcher: features of a table that every match carries over, so a
// target without one of the query's features is turned away before any search. Internal to ctab/.
#pragma once

#include <array>

#include "ctab/BEX_cstruct.h"
#include "ctab/atom_mask.h"

namespace bex {

/// The screen features of atoms 1..N of Entries, whose neighbour masks (both sides of every
/// bond) are Neighbours.
TMatchScreen ScreenOf(const TFixedArray<CTElem, 1, kMaxAtoms>& Entries, int32_t N,
                      const std::array<TAtomMask, kMaxAtoms + 1>& Neighbours);

}  // namespace bex
