// Sets of atoms of one connection table as 64-bit masks (bit i = atom i, 1..63), shared by the
// ring perception and the complete substructure matcher. Internal to ctab/.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace bex {

using TAtomMask = uint64_t;

inline constexpr std::array<TAtomMask, 64> kAtomBits = [] {
  std::array<TAtomMask, 64> bits{};
  for (size_t i = 0; i < bits.size(); ++i) bits[i] = TAtomMask{1} << i;
  return bits;
}();

/// The mask of atom AtIx alone (0..63), from a table: a shift by a variable count takes several
/// operations on the baseline x86-64, a load one.
inline TAtomMask Bit(int32_t AtIx) {
  assert(AtIx >= 0 && AtIx < 64);
  return kAtomBits[static_cast<size_t>(AtIx & 63)];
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

/// The number of atoms in Mask. Written out because the baseline x86-64 has no population-count
/// instruction and std::popcount becomes a library call that costs more than these operations.
inline int32_t AtomCount(TAtomMask Mask) {
  Mask -= (Mask >> 1) & 0x5555555555555555ULL;
  Mask = (Mask & 0x3333333333333333ULL) + ((Mask >> 2) & 0x3333333333333333ULL);
  Mask = (Mask + (Mask >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int32_t>((Mask * 0x0101010101010101ULL) >> 56);
}

}  // namespace bex
