// Rounding and the shared linear congruential generator (32-bit state, multiplier 134775813).
#include "platform/SysUtils.h"

#include <chrono>
#include <cmath>

namespace bex {

uint32_t RandSeed = 0;

int64_t Round(double Value) {
  // Saturate instead of overflowing: coordinates from a damaged file may be huge or NaN.
  constexpr double limit = 9.2e18;
  if (std::isnan(Value)) return 0;
  if (Value >= limit) return static_cast<int64_t>(limit);
  if (Value <= -limit) return -static_cast<int64_t>(limit);
  return static_cast<int64_t>(std::nearbyint(Value));
}

static uint32_t NextRandom() {
  RandSeed = RandSeed * 134775813u + 1u;
  return RandSeed;
}

int32_t Random(int32_t Range) {
  if (Range <= 0) return 0;
  const uint64_t scaled = static_cast<uint64_t>(NextRandom()) * static_cast<uint32_t>(Range);
  return static_cast<int32_t>(scaled >> 32);
}

double Random() {
  return NextRandom() / 4294967296.0;
}

void Randomize() {
  RandSeed = static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace bex
