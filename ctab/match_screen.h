// The screen of the complete matcher: features of a table that every match carries over, so a
// target without one of the query's features is turned away before any search. Internal to ctab/.
#pragma once

#include <array>
#include <cstdint>

#include "ctab/BEX_cstruct.h"
#include "ctab/atom_mask.h"

namespace bex {

/// Sixteen element codes: the elements of organic molecules their own, every other element
/// sharing the last (kSharedElementCode). Features of different elements may share a code; that
/// only makes a screen let more through.
inline constexpr int32_t kElementCodes = 16;
inline constexpr uint8_t kSharedElementCode = kElementCodes - 1;
inline constexpr std::array<uint8_t, 256> kElementCode = [] {
  std::array<uint8_t, 256> codes{};
  codes.fill(kSharedElementCode);
  const uint8_t common[] = {6, 7, 8, 16, 15, 9, 17, 35, 53, 1, 5, 14, 34, 11, 0};
  static_assert(sizeof common == kSharedElementCode);
  for (uint8_t c = 0; c < sizeof common; ++c) codes[common[c]] = c;
  return codes;
}();

/// The screen features of atoms 1..N of Entries, whose neighbour masks (both sides of every
/// bond) are Neighbours.
TMatchScreen ScreenOf(const TFixedArray<CTElem, 1, kMaxAtoms>& Entries, int32_t N,
                      const std::array<TAtomMask, kMaxAtoms + 1>& Neighbours);

}  // namespace bex
