// Sets of atoms of one connection table as 64-bit masks (bit i = atom i, 1..63), shared by the
// ring perception and the complete substructure matcher. Internal to ctab/.
#pragma once

#include <cstdint>

namespace bex {

using TAtomMask = uint64_t;

inline TAtomMask Bit(int32_t AtIx) {
  return TAtomMask{1} << AtIx;
}

inline bool HasBit(TAtomMask Mask, int32_t AtIx) {
  return (Mask >> AtIx) & 1u;
}

/// True when Mask holds at least Count atoms. Cheaper than std::popcount for the small counts
/// the searches ask about, as the baseline x86-64 has no population-count instruction.
inline bool HasAtLeast(TAtomMask Mask, int32_t Count) {
  for (; Count > 0 && Mask != 0; --Count) Mask &= Mask - 1;
  return Count <= 0;
}

}  // namespace bex
