// Text on Cairo, shared by the canvases: the free fonts that stand in for Windows family names,
// UTF-8 cleaned so that Cairo accepts it, font faces by name and style, and text measured in
// pixels. Internal to the platform layer.
#pragma once

#include <cairo.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Canvas.h"

namespace bex {

/// Pixels per point at 96 pixels per inch.
inline constexpr double kPixelsPerPoint = 96.0 / 72.0;
/// The largest font size drawn, in pixels.
inline constexpr double kMaxFontPixels = 2000.0;

/// The free family that stands in for a Windows family name ("Arial" -> "Liberation Sans");
/// any other name as it is.
std::string FamilyFor(const std::string& Name);
/// Text with every byte that is not part of an acceptable character replaced by '?'; Cairo
/// refuses the whole text otherwise and stops drawing altogether.
std::string ValidUtf8(std::string_view Text);
/// The font's size in pixels as drawn.
double FontPixels(const TFont& Font);
/// A Cairo toy font face for the font's family (after FamilyFor) and style.
cairo_font_face_t* NewFontFace(const TFont& Font);

/// Measures text as the Cairo canvases draw it, on a scratch surface of its own. Advances of
/// ASCII characters are kept per font, so measuring many labels in few fonts stays cheap.
class TCairoTextMeasure {
 public:
  TCairoTextMeasure();
  ~TCairoTextMeasure();
  TCairoTextMeasure(const TCairoTextMeasure&) = delete;
  TCairoTextMeasure& operator=(const TCairoTextMeasure&) = delete;

  /// Ascent and descent of the font in pixels, unrounded.
  cairo_font_extents_t Extents(const TFont& Font);
  /// The advance width of valid UTF-8 text in pixels, unrounded.
  double Advance(const TFont& Font, const std::string& ValidText);

 private:
  struct TFontEntry;
  TFontEntry& Use(const TFont& Font);

  struct TState;
  std::unique_ptr<TState> FState;
};

}  // namespace bex
