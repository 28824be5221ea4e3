// Fixed RGB values for the system colours, taken from a classic light desktop theme.
#include "platform/Graphics.h"

#include <array>

namespace bex {

TColor ColorToRGB(TColor Color) {
  if (!IsSystemColor(Color)) return Color & 0x00FFFFFF;
  // Index -> 0x00BBGGRR, in the order of the classic system colour indices.
  static constexpr std::array<TColor, 31> kSystemRGB = {
      0xC8D0D4, 0xA56E3A, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
      0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
      0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
      0xE1FFFF, 0xB5B5B5, 0x800000, 0xF0CAA6, 0xC0C0C0, 0xFF0000, 0xF0F0F0};
  const TColor index = Color & 0xFF;
  return index < kSystemRGB.size() ? kSystemRGB[index] : clGray;
}

}  // namespace bex
