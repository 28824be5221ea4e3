// The range every drawn pixel is kept to: half the int32 range, so that the difference of two
// pixels cannot overflow, whatever the coordinates, transform or clip rectangle. Internal to
// display/.
#pragma once

#include <algorithm>
#include <cstdint>

namespace bex {

inline constexpr int64_t kPixelLimit = INT32_MAX / 2;

inline int32_t ToPixelRange(int64_t Pixel) {
  return static_cast<int32_t>(std::clamp<int64_t>(Pixel, -kPixelLimit, kPixelLimit));
}

}  // namespace bex
