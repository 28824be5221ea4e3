// The Cairo backend of TCanvas, shared by bitmaps and vector images. Internal to the platform
// layer: no public header includes this file.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/Canvas.h"

namespace bex {

struct TCairoDeleter {
  void operator()(cairo_t* Context) const { cairo_destroy(Context); }
  void operator()(cairo_surface_t* Surface) const { cairo_surface_destroy(Surface); }
  void operator()(cairo_font_face_t* Face) const { cairo_font_face_destroy(Face); }
};
using TCairoContext = std::unique_ptr<cairo_t, TCairoDeleter>;
using TCairoSurface = std::unique_ptr<cairo_surface_t, TCairoDeleter>;
using TCairoFontFace = std::unique_ptr<cairo_font_face_t, TCairoDeleter>;

/// A canvas drawing on a Cairo surface. On an image surface lines are drawn without
/// antialiasing, so that one-pixel lines are crisp; text is always antialiased.
class TCairoCanvas final : public TCanvas {
 public:
  explicit TCairoCanvas(TCairoSurface Surface);

  /// Draws from now on onto Surface; font, pen, brush, copy mode and pen position stay.
  void SetSurface(TCairoSurface Surface);
  cairo_surface_t* GetSurface() const { return FSurface.get(); }
  /// Fills the whole surface with Color, leaving the canvas settings alone.
  void Fill(TColor Color);

  void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) override;
  void TextOut(int32_t X, int32_t Y, const std::string& Text) override;
  int32_t TextWidth(const std::string& Text) const override;
  int32_t TextHeight(const std::string& Text) const override;
  void CopyRect(const TRect& Dest, const TBitmap& Source, const TRect& SourceRect) override;

 protected:
  void DrawLine(TPoint From, TPoint To) override;

 private:
  void SetColor(TColor Color) const;
  void StrokeWithPen() const;
  /// Puts the canvas font on the Cairo context and returns its extents.
  cairo_font_extents_t ApplyFont() const;
  /// The advance width in pixels of text that is valid UTF-8, in the canvas font.
  int32_t AdvanceOf(const std::string& ValidText) const;

  TCairoSurface FSurface;
  TCairoContext FContext;
  // The Cairo face of the last font used, kept while its name and style stay the same.
  mutable TCairoFontFace FFace;
  mutable std::string FFaceName;
  mutable TFontStyles FFaceStyle;
};

}  // namespace bex
