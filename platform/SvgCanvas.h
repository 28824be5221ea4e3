// A canvas that writes SVG itself: lines and rectangles as SVG shapes, text as <text> elements
// in the font's family and size, so a picture is small and quick to make. Text is measured with
// the same font metrics as the bitmaps, so a drawing lays out as it does in a PNG.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "platform/Canvas.h"

namespace bex {

/// An SVG document of Width x Height pixels (each side 1..16384) drawn through the canvas
/// operations. Consecutive lines of one pen become one path.
class TSvgCanvas final : public TCanvas {
 public:
  /// An empty page of Width x Height pixels, each side taken between 1 and 16384.
  TSvgCanvas(int32_t Width, int32_t Height);
  ~TSvgCanvas() override;

  /// The whole document as drawn so far.
  std::string Document();
  /// Writes the document to Out; false when the stream fails.
  bool WriteTo(std::ostream& Out);
  /// Forgets everything drawn, keeping the page size and the canvas settings, so one canvas can
  /// draw many pictures.
  void Clear();

  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
  void TextOut(int32_t X, int32_t Y, const std::string& Text) override;
  int32_t TextWidth(const std::string& Text) const override;
  int32_t TextHeight(const std::string& Text) const override;
  /// Embeds the copied part of the bitmap as a PNG image.
  void CopyRect(const TRect& Dest, const TBitmap& Source, const TRect& SourceRect) override;

 protected:
  void DrawLine(TPoint From, TPoint To) override;

 private:
  void EndPath();
  void AppendStroke();

  class TMetrics;
  std::unique_ptr<TMetrics> FMetrics;
  int32_t FWidth, FHeight;
  std::string FBody;  // the elements drawn so far
  std::string FPath;  // the open path of the lines drawn with FPathPen
  TPen FPathPen;
};

}  // namespace bex
