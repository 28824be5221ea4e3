// A bond set as one 64-bit row of partners per atom.
#include "perception/Perception.h"
#include "perception/graph.h"

namespace bex {

namespace {
// Index 0 and anything past kMaxAtoms are outside the table, so every member ignores them.
bool InTable(int32_t At) {
  return At >= 1 && At <= kMaxAtoms;
}
}  // namespace

// The bond goes into both atoms' rows, so Has(a, b) equals Has(b, a) and adding a bond again
// changes nothing.
void TBondSet::Add(int32_t At1, int32_t At2) {
  if (!InTable(At1) || !InTable(At2)) return;
  FBits[static_cast<size_t>(At1)] |= perception::Bit(At2);
  FBits[static_cast<size_t>(At2)] |= perception::Bit(At1);
}

bool TBondSet::Has(int32_t At1, int32_t At2) const {
  return InTable(At1) && perception::InSet(FBits[static_cast<size_t>(At1)], At2);
}

uint64_t TBondSet::Of(int32_t At) const {
  return InTable(At) ? FBits[static_cast<size_t>(At)] : 0;
}

// Row 0 is scanned too, but Add never sets it.
bool TBondSet::Empty() const {
  for (uint64_t row : FBits)
    if (row != 0) return false;
  return true;
}

}  // namespace bex
