// Small molecules built by hand for the ring and chemistry tests: rings and chains of bonds,
// lists of elements, and the ring systems both test files use.
#pragma once

#include <memory>
#include <vector>

#include "ctab/BEX_cstruct.h"
#include "ctab_testing.h"

namespace bex::testing {

using Bonds = std::vector<BondSpec>;
using Elements = std::vector<uint8_t>;

/// The bonds of a ring First, First+1, ..., First+Size-1, back to First.
inline Bonds Cycle(int First, int Size, uint8_t Type = btSingle) {
  Bonds ring;
  for (int i = 0; i < Size; ++i) ring.push_back({First + i, First + (i + 1) % Size, Type});
  return ring;
}

/// The bonds of a chain First - First+1 - ... - Last.
inline Bonds Chain(int First, int Last, uint8_t Type = btSingle) {
  Bonds chain;
  for (int i = First; i < Last; ++i) chain.push_back({i, i + 1, Type});
  return chain;
}

inline Bonds operator+(Bonds Left, const Bonds& Right) {
  Left.insert(Left.end(), Right.begin(), Right.end());
  return Left;
}

/// Count atoms of one element.
inline Elements Atoms(int Count, uint8_t AtNum = 6) {
  return Elements(static_cast<size_t>(Count), AtNum);
}

inline Elements operator+(Elements Left, const Elements& Right) {
  Left.insert(Left.end(), Right.begin(), Right.end());
  return Left;
}

/// A new table holding the atoms (mass numbers left 0) and the bonds on both sides.
inline std::unique_ptr<TCTab> Molecule(const Elements& AtNums, const Bonds& BondList) {
  auto table = std::make_unique<TCTab>();
  Build(*table, AtNums, BondList);
  return table;
}

// Ring systems shared by the ring and chemistry tests.

/// Rings 1..6 and 5,6,7..10; atoms 5 and 6 are the fusion atoms.
inline std::unique_ptr<TCTab> Naphthalene(uint8_t Type = btSingle) {
  return Molecule(Atoms(10),
                  Cycle(1, 6, Type) + Bonds{{5, 7, Type}, {10, 6, Type}} + Chain(7, 10, Type));
}

/// Cyclohexane 1..6 sharing atom 1 with the five-ring 1,7,8,9,10.
inline std::unique_ptr<TCTab> SpiroDecane() {
  return Molecule(Atoms(10), Cycle(1, 6) + Bonds{{1, 7}, {10, 1}} + Chain(7, 10));
}

/// Two squares 1..4 and 5..8 joined corner to corner.
inline std::unique_ptr<TCTab> Cubane() {
  return Molecule(Atoms(8), Cycle(1, 4) + Cycle(5, 4) + Bonds{{1, 5}, {2, 6}, {3, 7}, {4, 8}});
}

/// Two triangles 1..3 and 4..6 joined corner to corner.
inline std::unique_ptr<TCTab> Prismane() {
  return Molecule(Atoms(6), Cycle(1, 3) + Cycle(4, 3) + Bonds{{1, 4}, {2, 5}, {3, 6}});
}

}  // namespace bex::testing
