// The abstract drawing surface of the visual components: font, pen and brush settings and the
// few drawing operations they use. Backends (raster, vector, recording) implement it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Graphics.h"
#include "platform/Set.h"

namespace bex {

class TBitmap;

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

/// A rectangle of pixels Left..Right-1 by Top..Bottom-1.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  constexpr int32_t Width() const { return Right - Left; }
  constexpr int32_t Height() const { return Bottom - Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

enum TFontStyle : uint8_t { fsBold, fsItalic };
using TFontStyles = TSet<TFontStyle>;

/// A font by family name, size in points (96 pixels per inch), style and colour. Windows family
/// names such as "Courier New", "Arial" and "Times New Roman" are drawn with their
/// metric-compatible free equivalents. A new font is Tahoma, 8 points, in the window-text colour.
class TFont {
 public:
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  int32_t GetSize() const { return FSize; }
  void SetSize(int32_t Value) { FSize = Value; }
  TFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TFontStyles Value) { FStyle = Value; }
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  friend bool operator==(const TFont&, const TFont&) = default;

 private:
  std::string FName = "Tahoma";
  int32_t FSize = 8;
  TFontStyles FStyle;
  TColor FColor = clWindowText;
};

enum TPenMode : uint8_t { pmCopy };
enum TPenStyle : uint8_t { psSolid, psDash };

class TPen {
 public:
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TPenMode GetMode() const { return FMode; }
  void SetMode(TPenMode Value) { FMode = Value; }
  TPenStyle GetStyle() const { return FStyle; }
  void SetStyle(TPenStyle Value) { FStyle = Value; }
  /// Line width in pixels; widths below 1 draw as 1.
  int32_t GetWidth() const { return FWidth; }
  void SetWidth(int32_t Value) { FWidth = Value; }
  friend bool operator==(const TPen&, const TPen&) = default;

 private:
  TColor FColor = clBlack;
  TPenMode FMode = pmCopy;
  TPenStyle FStyle = psSolid;
  int32_t FWidth = 1;
};

enum TBrushStyle : uint8_t { bsSolid, bsClear };

class TBrush {
 public:
  TColor GetColor() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TBrushStyle GetStyle() const { return FStyle; }
  void SetStyle(TBrushStyle Value) { FStyle = Value; }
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

  TFont& GetFont() { return FFont; }
  const TFont& GetFont() const { return FFont; }
  TPen& GetPen() { return FPen; }
  const TPen& GetPen() const { return FPen; }
  TBrush& GetBrush() { return FBrush; }
  const TBrush& GetBrush() const { return FBrush; }
  /// The copy mode of CopyRect and Draw.
  TCopyMode GetCopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode Value) { FCopyMode = Value; }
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
