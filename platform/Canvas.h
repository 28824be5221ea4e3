// The abstract drawing surface of the visual components: font, pen and brush settings and the
// few drawing operations they use. Backends (raster, vector, recording) implement it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Graphics.h"
#include "platform/Set.h"

namespace bex {

class TBitmap;

/// A pixel position; y grows downward.
struct TPoint {
  int32_t X = 0;  ///< column
  int32_t Y = 0;  ///< row
  /// True when both coordinates agree.
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

/// A rectangle of pixels Left..Right-1 by Top..Bottom-1.
struct TRect {
  int32_t Left = 0;    ///< first column
  int32_t Top = 0;     ///< first row
  int32_t Right = 0;   ///< column after the last
  int32_t Bottom = 0;  ///< row after the last
  /// Right - Left and Bottom - Top; negative for a reversed rectangle.
  ///@{
  constexpr int32_t Width() const { return Right - Left; }
  constexpr int32_t Height() const { return Bottom - Top; }
  ///@}
  /// True when all four sides agree.
  friend bool operator==(const TRect&, const TRect&) = default;
};

/// A style a font may have.
enum TFontStyle : uint8_t { fsBold, fsItalic };
/// The styles of a font; empty for regular type.
using TFontStyles = TSet<TFontStyle>;

/// A font by family name, size in points (96 pixels per inch), style and colour. Windows family
/// names such as "Courier New", "Arial" and "Times New Roman" are drawn with their
/// metric-compatible free equivalents. A new font is Tahoma, 8 points, in the window-text colour.
class TFont {
 public:
  /// The family name.
  ///@{
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  ///@}
  /// The size in points.
  ///@{
  int32_t GetSize() const { return FSize; }
  void SetSize(int32_t Value) { FSize = Value; }
  ///@}
  /// Bold and italic.
  ///@{
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles Value) { FStyle = Value; }
  ///@}
  /// The text colour.
  ///@{
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  ///@}
  /// True when name, size, style and colour agree.
  friend bool operator==(const TFont&, const TFont&) = default;

 private:
  std::string FName = "Tahoma";
  int32_t FSize = 8;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
};

/// How the pen combines with the pixels below: it replaces them.
enum TPenMode : uint8_t { pmCopy };
/// Solid lines, or dashes of 5 pixels drawn and 3 left out.
enum TPenStyle : uint8_t { psSolid, psDash };

/// What lines and outlines are drawn with. A new pen is black, solid and one pixel wide.
class TPen {
 public:
  /// The line colour.
  ///@{
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  ///@}
  /// The pen mode.
  ///@{
  TPenMode GetMode() const { return FMode; }
  void SetMode(TPenMode Value) { FMode = Value; }
  ///@}
  /// Solid or dashed.
  ///@{
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle Value) { FStyle = Value; }
  ///@}
  /// Line width in pixels; widths below 1 draw as 1.
  ///@{
  int32_t GetWidth() const { return FWidth; }
  void SetWidth(int32_t Value) { FWidth = Value; }
  ///@}
  /// True when colour, mode, style and width agree.
  friend bool operator==(const TPen&, const TPen&) = default;

 private:
  TColor FColor = clBlack;
  TPenMode FMode = pmCopy;
  TPenStyle FStyle = psSolid;
  int32_t FWidth = 1;
};

/// Whether the brush fills, or leaves what lies below.
enum TBrushStyle : uint8_t { bsSolid, bsClear };

/// What rectangles and text boxes are filled with. A new brush is solid white.
class TBrush {
 public:
  /// The fill colour.
  ///@{
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  ///@}
  /// Solid or clear.
  ///@{
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle Value) { FStyle = Value; }
  ///@}
  /// True when colour and style agree.
  friend bool operator==(const TBrush&, const TBrush&) = default;

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
};

/// How copied pixels combine with the destination: replace it, or per colour channel
/// source AND destination, source OR destination.
enum TCopyMode : uint8_t { cmSrcCopy, cmSrcAnd, cmSrcPaint };

/// A drawing surface. Coordinates are pixels with y growing downward; a pixel's centre lies
/// half a pixel right of and below its coordinates.
class TCanvas {
 public:
  TCanvas() = default;
  virtual ~TCanvas() = default;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  /// The font of TextOut, TextWidth and TextHeight.
  ///@{
  TFont& GetFont() { return FFont; }
  const TFont& GetFont() const { return FFont; }
  ///@}
  /// The pen of LineTo and of rectangle outlines.
  ///@{
  TPen& GetPen() { return FPen; }
  const TPen& GetPen() const { return FPen; }
  ///@}
  /// The brush that fills rectangles and text boxes.
  ///@{
  TBrush& GetBrush() { return FBrush; }
  const TBrush& GetBrush() const { return FBrush; }
  ///@}
  /// The copy mode of CopyRect and Draw.
  ///@{
  TCopyMode GetCopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
  ///@}
  /// Where the next LineTo starts.
  TPoint GetPenPos() const { return FPenPos; }

  /// Makes (X, Y) the pen position without drawing.
  virtual void MoveTo(int32_t X, int32_t Y) { FPenPos = {X, Y}; }
  /// Draws with the pen from the pen position up to, not including, pixel (X, Y), which
  /// becomes the pen position.
  void LineTo(int32_t X, int32_t Y);
  /// Fills pixels X1..X2-1 by Y1..Y2-1 with the brush (unless it is clear) and outlines them
  /// with the pen; reversed corners are swapped, an empty rectangle draws nothing.
  virtual void Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) = 0;
  /// Writes UTF-8 Text in the font with its top-left corner at (X, Y), first filling its box
  /// with the brush colour when the brush is solid. The pen position is left alone.
  virtual void TextOut(int32_t X, int32_t Y, const std::string& Text) = 0;
  /// The advance width of Text in the current font, in pixels; 0 for an empty text.
  virtual int32_t TextWidth(const std::string& Text) const = 0;
  /// The line height (ascent plus descent) of the current font in pixels.
  virtual int32_t TextHeight(const std::string& Text) const = 0;
  /// Copies the whole of Source with its top-left corner at (X, Y), in the copy mode.
  virtual void Draw(int32_t X, int32_t Y, const TBitmap& Source);
  /// Copies SourceRect of Source onto Dest in the copy mode, stretching it when the sizes
  /// differ; a rectangle without positive width and height copies nothing.
  virtual void CopyRect(const TRect& Dest, const TBitmap& Source, const TRect& SourceRect) = 0;

 protected:
  /// Draws the line of LineTo; a line whose ends are equal covers no pixel.
  virtual void DrawLine(TPoint From, TPoint To) = 0;

 private:
  TFont FFont;
  TPen FPen;
  TBrush FBrush;
  TCopyMode FCopyMode = cmSrcCopy;
  TPoint FPenPos;
};

}  // namespace bex
