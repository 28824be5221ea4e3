// Screen features: bonded element pairs and element paths of two bonds as 256-bit sets. A match
// maps each query bond onto a target bond between the same elements and each path onto a path, so a
// query feature the target lacks rules it out. The sets are built in one pass over the neighbour
// slots and masks: every target pays for them.
#include "ctab/match_screen.h"

#include <bit>
#include <cstdint>

namespace bex {

namespace {

// The index of the unordered code pair {A, B} among the 136 pairs.
uint32_t PairIndex(uint32_t A, uint32_t B) {
  if (A > B) std::swap(A, B);
  return A * 16 - A * (A + 1) / 2 + B;
}

void Set(std::array<uint64_t, 4>& Bits, uint32_t Index) {
  Index &= 255;
  Bits[Index >> 6] |= uint64_t{1} << (Index & 63);
}

bool Holds(const std::array<uint64_t, 4>& Set, const std::array<uint64_t, 4>& Subset) {
  return ((Subset[0] & ~Set[0]) | (Subset[1] & ~Set[1]) | (Subset[2] & ~Set[2]) |
          (Subset[3] & ~Set[3])) == 0;
}

}  // namespace

bool TMatchScreen::Covers(const TMatchScreen& Query) const {
  return Holds(Pairs, Query.Pairs) && Holds(Paths, Query.Paths);
}

// Paths leave hydrogen atoms out, in query and target alike: explicit hydrogens would make
// most of them, at little use to the screen.
TMatchScreen ScreenOf(const TFixedArray<CTElem, 1, kMaxAtoms>& Entries, int32_t N,
                      const std::array<TAtomMask, kMaxAtoms + 1>& Neighbours) {
  TMatchScreen screen;
  std::array<uint8_t, kMaxAtoms + 1> code{};
  TAtomMask heavy = 0;
  for (int32_t a = 1; a <= N; ++a) {
    code[static_cast<size_t>(a)] = kElementCode[Entries[a].AtNum];
    if (Entries[a].AtNum != 1) heavy |= Bit(a);
  }
  for (int32_t a = 1; a <= N; ++a) {
    const uint32_t own = code[static_cast<size_t>(a)];
    const TAtomMask neighbours = Neighbours[static_cast<size_t>(a)];
    const TAtomMask above = ~((TAtomMask{2} << a) - 1);  // atoms a + 1 .. 63
    for (TAtomMask later = neighbours & above; later != 0; later &= later - 1)
      Set(screen.Pairs, PairIndex(own, code[static_cast<size_t>(std::countr_zero(later))]));
    if (!HasBit(heavy, a)) continue;
    for (TAtomMask first = neighbours & heavy; first != 0; first &= first - 1) {
      const uint32_t end = code[static_cast<size_t>(std::countr_zero(first))];
      for (TAtomMask second = first & (first - 1); second != 0; second &= second - 1)
        Set(screen.Paths,
            own * 136 + PairIndex(end, code[static_cast<size_t>(std::countr_zero(second))]));
    }
  }
  return screen;
}

}  // namespace bex
