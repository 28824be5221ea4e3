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

}  // namespace bex
