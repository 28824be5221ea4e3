// Pictures from the command-line tool: the options they share (sizes, colours, fonts, display
// modes) parsed from their texts, and image files written as PNG, SVG or PDF by extension.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "display/BEX_ChemGrph.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"

namespace chemdesk_cli {

// SVG is written by chemdesk's own canvas (text as <text> elements) unless Cairo's is asked
// for (text as glyph outlines, the same look everywhere, larger and slower).
enum class PictureFormat { kPng, kSvg, kCairoSvg, kPdf };

/// The format the output name's extension names (.png, .svg, .pdf; Cairo's SVG for .svg with
/// CairoSvg); throws CommandFailure (usage) for any other name.
PictureFormat PictureFormatFromName(const std::string& Path, bool CairoSvg = false);

struct PictureSize {
  int32_t width = 0;
  int32_t height = 0;
};
/// "300x200" with each side 1..16384; throws CommandFailure (usage) otherwise.
PictureSize ParsePictureSize(const std::string& Text, const std::string& What);
/// "#RRGGBB" or a colour name (black, white, red, ...); throws CommandFailure (usage) otherwise.
bex::TColor ParseColor(const std::string& Text, const std::string& What);
/// "NAME:SIZE" (size 1..200 points) onto Font; throws CommandFailure (usage) otherwise.
void ParseFont(const std::string& Text, bex::TFont& Font);
/// skeleton, hetero, all or numbers; throws CommandFailure (usage) otherwise.
bex::TCGDispMode ParseDisplayMode(const std::string& Text);

/// Writes the PNG of Bitmap to Path, which appears only when complete; throws CommandFailure
/// when it cannot be written.
void SavePng(const bex::TBitmap& Bitmap, const std::string& Path);
/// Makes a vector page of Size in Format (SVG or PDF), lets Draw draw on its canvas and writes
/// it to Path, which appears only when complete; throws CommandFailure when it cannot be
/// written.
void SaveVectorPicture(const std::string& Path, PictureFormat Format, PictureSize Size,
                       const std::function<void(bex::TCanvas&)>& Draw);

}  // namespace chemdesk_cli
