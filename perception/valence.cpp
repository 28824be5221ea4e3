// Usual valences from the number of outer electrons.
#include "perception/valence.h"

#include <array>
#include <cstddef>
#include <utility>

namespace bex::perception {

namespace {

// Outer electrons of the main-group elements that form covalent bonds; 0 for the others.
constexpr std::array<uint8_t, 256> kOuterElectrons = [] {
  std::array<uint8_t, 256> electrons{};
  const std::pair<uint8_t, uint8_t> listed[] = {
      {1, 1},  {5, 3},  {6, 4},  {7, 5},  {8, 6},  {9, 7},  {14, 4}, {15, 5}, {16, 6},
      {17, 7}, {32, 4}, {33, 5}, {34, 6}, {35, 7}, {51, 5}, {52, 6}, {53, 7}};
  for (auto [atNum, e] : listed) electrons[atNum] = e;
  return electrons;
}();

// Elements of the third period and below may expand their octet by pairs of bonds.
bool MayExpand(int32_t AtNum) {
  return AtNum > 10 && AtNum != 17 && AtNum != 35 && AtNum != 53;
}

}  // namespace

int32_t UsualValence(int32_t AtNum, int32_t Charge) {
  if (AtNum < 0 || AtNum > 255) return 0;
  const int32_t electrons = kOuterElectrons[static_cast<std::size_t>(AtNum)] - Charge;
  if (kOuterElectrons[static_cast<std::size_t>(AtNum)] == 0 || electrons <= 0 || electrons >= 8)
    return 0;
  return electrons <= 4 ? electrons : 8 - electrons;
}

int32_t ValenceFor(int32_t AtNum, int32_t Charge, int32_t Used) {
  const int32_t lowest = UsualValence(AtNum, Charge);
  const int32_t electrons = kOuterElectrons[static_cast<std::size_t>(AtNum & 0xFF)] - Charge;
  const bool expands = MayExpand(AtNum) || (AtNum == 7 && Charge == 0);
  if (lowest == 0 || Used <= lowest || !expands) return lowest;
  for (int32_t valence = lowest + 2; valence <= electrons; valence += 2)
    if (valence >= Used) return valence;
  return lowest;
}

int32_t StoredHydrogens(const TCTab& Table, int32_t At) {
  int32_t stored = 0;
  for (int32_t k = 1; k <= kMaxConn; ++k) stored += Table.GetAtNum(Table.GetConnTo(At, k)) == 1;
  return stored;
}

}  // namespace bex::perception
