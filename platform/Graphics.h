// Colour values as the components store them: 0x00BBGGRR for an RGB colour, 0xFF0000nn for
// the system colour with index nn, which the drawing backends resolve to fixed RGB values.
#pragma once

#include <cstdint>

namespace bex {

/// A colour: 0x00BBGGRR, or a system colour 0xFF0000nn.
using TColor = uint32_t;

/// RGB colours.
///@{
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clWhite = 0xFFFFFF;
///@}

/// The tag of system colours, and the system colours the components use.
///@{
inline constexpr TColor clSystemColor = 0xFF000000;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
///@}

/// True for a system colour (top byte 0xFF).
constexpr bool IsSystemColor(TColor Color) {
  return (Color & 0xFF000000u) == clSystemColor;
}

/// The RGB value (0x00BBGGRR) of Color; system colours map to a fixed light desktop theme,
/// unknown system indices to mid grey.
TColor ColorToRGB(TColor Color);

/// The red, green and blue parts of an RGB colour, each 0..255.
///@{
constexpr uint8_t GetRValue(TColor Color) {
  return Color & 0xFF;
}
constexpr uint8_t GetGValue(TColor Color) {
  return (Color >> 8) & 0xFF;
}
constexpr uint8_t GetBValue(TColor Color) {
  return (Color >> 16) & 0xFF;
}
///@}

}  // namespace bex
