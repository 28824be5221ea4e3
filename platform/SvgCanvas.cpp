// SVG written directly: shapes on the same pixel geometry as the Cairo canvas (lines through
// pixel centres that stop before their end pixel, outlines on pixel centres), text as <text>
// placed on the baseline the Cairo canvas uses, measured with Cairo's font metrics.
#include "platform/SvgCanvas.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/Bitmap.h"
#include "platform/cairo/CairoText.h"

namespace bex {

namespace {

// Page sides are clamped to 1..16384 by the constructor, and pen widths are capped at 1000 in
// AppendStroke, the same cap the Cairo canvas applies.
constexpr int32_t kMaxSide = 16384;
constexpr double kMaxPenWidth = 1000.0;

// Appends Value with at most two decimals and no trailing zeros ("12", "12.5", "-0.25").
void AppendNumber(std::string& Text, double Value) {
  // Rounds to hundredths first, so 12.499 becomes 12.5. Adding 0.0 turns a negative zero into a
  // positive one, so -0.001 prints as "0" rather than "-0".
  const double Rounded = std::round(Value * 100.0) / 100.0;
  char Buffer[32];
  const auto End =
      std::to_chars(Buffer, Buffer + sizeof Buffer, Rounded + 0.0, std::chars_format::fixed, 2);
  std::string_view Digits(Buffer, static_cast<size_t>(End.ptr - Buffer));
  while (Digits.ends_with('0')) Digits.remove_suffix(1);
  if (Digits.ends_with('.')) Digits.remove_suffix(1);
  Text += Digits;
}

// Writes #rrggbb from the ColorToRGB value, high nibble first: a channel of 200 (0xc8) gives "c8".
void AppendColor(std::string& Text, TColor Color) {
  static constexpr char kHex[] = "0123456789abcdef";
  const TColor Rgb = ColorToRGB(Color);
  Text += '#';
  for (const uint8_t Channel : {GetRValue(Rgb), GetGValue(Rgb), GetBValue(Rgb)}) {
    Text += kHex[Channel >> 4];
    Text += kHex[Channel & 15];
  }
}

// Used both inside double-quoted attributes and in element text, which is why the double quote is
// escaped but the apostrophe is not.
void AppendEscaped(std::string& Text, std::string_view Raw) {
  for (const char C : Raw) {
    switch (C) {
      case '&':
        Text += "&amp;";
        break;
      case '<':
        Text += "&lt;";
        break;
      case '>':
        Text += "&gt;";
        break;
      case '"':
        Text += "&quot;";
        break;
      default:
        Text += C;
    }
  }
}

void AppendAttribute(std::string& Text, const char* Name, double Value) {
  Text += ' ';
  Text += Name;
  Text += "=\"";
  AppendNumber(Text, Value);
  Text += '"';
}

// Packs up to three bytes into 24 bits, padding with zeros, then emits Count+1 digits and '=' for
// the rest. "M" (0x4D) gives Group 0x4D0000 and digits 19 and 16, which produce "TQ==".
std::string Base64(std::string_view Bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string Out;
  for (size_t I = 0; I < Bytes.size(); I += 3) {
    const size_t Count = std::min<size_t>(3, Bytes.size() - I);
    uint32_t Group = 0;
    for (size_t K = 0; K < 3; ++K)
      Group = Group << 8 | (K < Count ? static_cast<uint8_t>(Bytes[I + K]) : 0u);
    for (size_t K = 0; K < 4; ++K) Out += K <= Count ? kDigits[(Group >> (18 - 6 * K)) & 63] : '=';
  }
  return Out;
}

}  // namespace

// The font metrics come from Cairo, so that text measures exactly as on a bitmap.
class TSvgCanvas::TMetrics {
 public:
  TCairoTextMeasure Measure;
};

// A width of 0 or less becomes 1, and 20000 becomes 16384.
TSvgCanvas::TSvgCanvas(int32_t Width, int32_t Height)
    : FMetrics(std::make_unique<TMetrics>()),
      FWidth(std::clamp(Width, 1, kMaxSide)),
      FHeight(std::clamp(Height, 1, kMaxSide)) {}

TSvgCanvas::~TSvgCanvas() = default;

// Closes the open path first, so lines drawn last still appear. This is why Document is not const.
// Width and height equal the viewBox, so one user unit is one pixel.
std::string TSvgCanvas::Document() {
  EndPath();
  std::string Text = R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" xml:space="preserve" version="1.1")";
  AppendAttribute(Text, "width", FWidth);
  AppendAttribute(Text, "height", FHeight);
  Text += " viewBox=\"0 0 ";
  AppendNumber(Text, FWidth);
  Text += ' ';
  AppendNumber(Text, FHeight);
  Text += "\">\n";
  return Text + FBody + "</svg>\n";
}

bool TSvgCanvas::WriteTo(std::ostream& Out) {
  const std::string Text = Document();
  return static_cast<bool>(Out.write(Text.data(), static_cast<std::streamsize>(Text.size())));
}

// Drops the open path too; otherwise the next Document would emit lines from the previous picture.
void TSvgCanvas::Clear() {
  FBody.clear();
  FPath.clear();
}

// The pen as SVG stroke attributes, dashes scaled by the width as on the Cairo canvas.
void TSvgCanvas::AppendStroke() {
  // With no open path (as from Rectangle), the current pen is used. From EndPath, it is the pen
  // the path's lines were drawn with, since the pen may have changed since then.
  const TPen& Pen = FPath.empty() ? GetPen() : FPathPen;
  const double Width = std::clamp<double>(Pen.GetWidth(), 1.0, kMaxPenWidth);
  FBody += " fill=\"none\" stroke=\"";
  AppendColor(FBody, Pen.GetColor());
  FBody += '"';
  // A width of 1 is SVG's default, so it is left out. A pen width of 0 is clamped to 1. A dashed
  // pen of width 2 gives "10 6".
  if (Width != 1.0) AppendAttribute(FBody, "stroke-width", Width);
  if (Pen.GetStyle() == psDash) {
    FBody += " stroke-dasharray=\"";
    AppendNumber(FBody, 5 * Width);
    FBody += ' ';
    AppendNumber(FBody, 3 * Width);
    FBody += '"';
  }
}

// The stroke must be appended before FPath is cleared, because AppendStroke picks FPathPen only
// while the path is non-empty.
void TSvgCanvas::EndPath() {
  if (FPath.empty()) return;
  FBody += "<path d=\"";
  FBody += FPath;
  FBody += '"';
  AppendStroke();
  FBody += "/>\n";
  FPath.clear();
}

void TSvgCanvas::DrawLine(TPoint From, TPoint To) {
  const double X1 = From.X, Y1 = From.Y, X2 = To.X, Y2 = To.Y;
  const double Major = std::max(std::abs(X2 - X1), std::abs(Y2 - Y1));
  // Equal endpoints draw nothing, matching the Cairo canvas.
  if (Major == 0.0) return;
  // A pen change closes the current path, so each path element carries the pen of all its lines.
  if (!FPath.empty() && !(GetPen() == FPathPen)) EndPath();
  FPathPen = GetPen();
  // Shifts back half a step along the major axis. (0,0)->(4,0) gives Major 4 and BackX 0.5, so the
  // path is M0 0.5L4 0.5, covering pixels 0..3. Reversed, it is M5 0.5L1 0.5, covering pixels
  // 4..1.
  const double BackX = (X2 - X1) / Major / 2.0, BackY = (Y2 - Y1) / Major / 2.0;
  // Each line is its own M subpath, so disjoint lines share one element.
  FPath += FPath.empty() ? "M" : " M";
  AppendNumber(FPath, X1 + 0.5 - BackX);
  FPath += ' ';
  AppendNumber(FPath, Y1 + 0.5 - BackY);
  FPath += 'L';
  AppendNumber(FPath, X2 + 0.5 - BackX);
  FPath += ' ';
  AppendNumber(FPath, Y2 + 0.5 - BackY);
}

void TSvgCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  const double Left = std::min(X1, X2), Right = std::max(X1, X2);
  const double Top = std::min(Y1, Y2), Bottom = std::max(Y1, Y2);
  // Normalised corners; a zero width or height draws nothing.
  if (Left == Right || Top == Bottom) return;
  // Closing the path first keeps the document order the same as the drawing order.
  EndPath();
  const auto Box = [this](double X, double Y, double W, double H) {
    FBody += "<rect";
    AppendAttribute(FBody, "x", X);
    AppendAttribute(FBody, "y", Y);
    AppendAttribute(FBody, "width", W);
    AppendAttribute(FBody, "height", H);
  };
  if (GetBrush().GetStyle() == bsSolid) {
    Box(Left, Top, Right - Left, Bottom - Top);
    FBody += " fill=\"";
    AppendColor(FBody, GetBrush().GetColor());
    FBody += "\"/>\n";
  }
  // The fill covers the whole box, and the outline lies on the centres of the border pixels. For
  // (0,0,10,5), the fill is 0 0 10 5 and the outline is 0.5 0.5 9 4.
  Box(Left + 0.5, Top + 0.5, Right - Left - 1.0, Bottom - Top - 1.0);
  AppendStroke();
  FBody += "/>\n";
}

int32_t TSvgCanvas::TextWidth(const std::string& Text) const {
  if (Text.empty()) return 0;
  // Cairo's advance, rounded to whole pixels as on the Cairo canvas.
  return static_cast<int32_t>(std::lround(FMetrics->Measure.Advance(GetFont(), ValidUtf8(Text))));
}

// The text is ignored: the height is the font's ascent plus descent.
int32_t TSvgCanvas::TextHeight(const std::string&) const {
  const cairo_font_extents_t Extents = FMetrics->Measure.Extents(GetFont());
  return static_cast<int32_t>(std::lround(Extents.ascent + Extents.descent));
}

void TSvgCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
  const std::string Valid = ValidUtf8(Text);
  if (Valid.empty()) return;
  EndPath();
  const TFont& Font = GetFont();
  // The solid brush paints a background box the size TextWidth and TextHeight report.
  if (GetBrush().GetStyle() == bsSolid) {
    FBody += "<rect";
    AppendAttribute(FBody, "x", X);
    AppendAttribute(FBody, "y", Y);
    AppendAttribute(FBody, "width", TextWidth(Valid));
    AppendAttribute(FBody, "height", TextHeight(Valid));
    FBody += " fill=\"";
    AppendColor(FBody, GetBrush().GetColor());
    FBody += "\"/>\n";
  }
  FBody += "<text";
  AppendAttribute(FBody, "x", X);
  // SVG places text by its baseline, so y is the top plus the rounded ascent: Y 10 with ascent
  // 11.6 gives 22.
  AppendAttribute(FBody, "y", Y + std::round(FMetrics->Measure.Extents(Font).ascent));
  FBody += " font-family=\"";
  AppendEscaped(FBody, FamilyFor(Font.GetName()));
  FBody += '"';
  AppendAttribute(FBody, "font-size", FontPixels(Font));
  if (Font.GetStyle().Contains(fsBold)) FBody += " font-weight=\"bold\"";
  if (Font.GetStyle().Contains(fsItalic)) FBody += " font-style=\"italic\"";
  FBody += " fill=\"";
  AppendColor(FBody, Font.GetColor());
  FBody += "\">";
  // The document's xml:space="preserve" keeps runs of spaces in this content.
  AppendEscaped(FBody, Valid);
  FBody += "</text>\n";
}

void TSvgCanvas::CopyRect(const TRect& Dest, const TBitmap& Source, const TRect& SourceRect) {
  if (Dest.Width() <= 0 || Dest.Height() <= 0 || SourceRect.Width() <= 0 ||
      SourceRect.Height() <= 0)
    return;
  EndPath();
  // Copies just the source part into a bitmap of exactly that size, then stores it as the bytes
  // SaveToStream writes, declared as PNG.
  TBitmap Part(SourceRect.Width(), SourceRect.Height());
  Part.GetCanvas().CopyRect({0, 0, SourceRect.Width(), SourceRect.Height()}, Source, SourceRect);
  std::ostringstream Png;
  // When saving fails, nothing is added. The path was already closed, which has no visible effect.
  if (!Part.SaveToStream(Png)) return;
  FBody += "<image";
  AppendAttribute(FBody, "x", Dest.Left);
  AppendAttribute(FBody, "y", Dest.Top);
  AppendAttribute(FBody, "width", Dest.Width());
  AppendAttribute(FBody, "height", Dest.Height());
  // With "none", the image stretches to Dest in both directions, as the Cairo canvas scales.
  FBody += " preserveAspectRatio=\"none\" href=\"data:image/png;base64,";
  FBody += Base64(Png.str());
  FBody += "\"/>\n";
}

}  // namespace bex
