// Geometry of the formula picture: the font sizes and height it takes from a font, where the
// drawn strip lands in the control for each alignment, and writing the laid-out texts.
// Internal to the formula folder.
#pragma once

#include <cstdint>
#include <vector>

#include "formula/BEX_cform.h"
#include "platform/Canvas.h"

namespace bex {

/// The font size of counts and mass numbers for symbols of font size Size.
int32_t SmallFontSize(int32_t Size);

/// The picture height for Canvas's font: twice the line height of its small size. The canvas
/// font is left as it was.
int32_t FormulaHeight(TCanvas& Canvas);

/// Where the strip of texts is cut (Source, on the strip) and put (Dest, on the picture).
struct TStripPlacement {
  TRect Source;
  TRect Dest;
  friend bool operator==(const TStripPlacement&, const TStripPlacement&) = default;
};

/// The placement of a strip whose texts end at column End in a picture Width x Height: a strip
/// wider than the picture is cut to its beginning, middle or end; rows from 1 down are copied.
TStripPlacement PlaceStrip(TAlignment Alignment, int32_t End, int32_t Width, int32_t Height);

/// Writes each text at its place in its size; the canvas font size is restored afterwards.
void WriteTexts(TCanvas& Canvas, const std::vector<TFormulaText>& Texts);

}  // namespace bex
