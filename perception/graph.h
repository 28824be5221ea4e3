// The neighbours of every atom of a table in a compact form, each bond seen from both ends even
// where the table entered it on one side only, for the perception algorithms.
#pragma once

#include <array>
#include <cstdint>

#include "ctab/BEX_cstruct.h"

namespace bex::perception {

struct TNeighbours {
  int32_t Count = 0;
  std::array<uint8_t, kMaxConn> Atom{};
  std::array<uint8_t, kMaxConn> Type{};
};

class TGraph {
 public:
  TGraph() = default;
  explicit TGraph(const TCTab& Table);

  int32_t Size() const { return FN; }
  const TNeighbours& operator[](int32_t At) const { return FAtoms[static_cast<size_t>(At)]; }
  // The bond type At1-At2, btNone when not bonded.
  uint8_t BondType(int32_t At1, int32_t At2) const;
  // The sum of bond orders, an aromatic code counting as Aromatic.
  int32_t BondOrderSum(int32_t At, int32_t Aromatic = 1) const;

 private:
  void Enter(int32_t From, int32_t To, uint8_t Type);

  int32_t FN = 0;
  std::array<TNeighbours, kMaxAtoms + 1> FAtoms{};
};

// True when bit At of Set is set.
inline bool InSet(uint64_t Set, int32_t At) {
  return At >= 0 && At < 64 && ((Set >> At) & 1u);
}
inline uint64_t Bit(int32_t At) {
  return uint64_t{1} << At;
}

}  // namespace bex::perception
