// Drawing with Cairo: the pixel conventions of the canvas (lines that stop before their end
// pixel, outlines on pixel centres), fonts through fontconfig and bitmap copies with copy modes.
#include "platform/cairo/CairoCanvas.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string_view>

#include "platform/Bitmap.h"
#include "platform/cairo/CairoText.h"

namespace bex {

namespace {

// Cairo keeps coordinates in 24.8 fixed point; larger ones would wrap around.
constexpr double kCoordinateLimit = 4'000'000.0;
constexpr double kMaxPenWidth = 1000.0;
// Dash and gap of the dashed pen, in multiples of the pen width.
constexpr std::array<double, 2> kDashPattern = {5.0, 3.0};

double Px(int32_t Value) {
  return std::clamp<double>(Value, -kCoordinateLimit, kCoordinateLimit);
}

cairo_operator_t OperatorFor(TCopyMode Mode) {
  // For opaque pixels MULTIPLY is exactly AND with a black-and-white mask, and ADD is exactly
  // OR wherever one side is black; on antialiased edges they blend where bit logic would not.
  switch (Mode) {
    case cmSrcAnd:
      return CAIRO_OPERATOR_MULTIPLY;
    case cmSrcPaint:
      return CAIRO_OPERATOR_ADD;
    case cmSrcCopy:
      break;
  }
  return CAIRO_OPERATOR_OVER;
}

}  // namespace

#ifdef CHEMDESK_SANITIZE
// Fontconfig, under Cairo's text, keeps caches it never frees; without this LeakSanitizer would
// fail every sanitized program that draws text.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
// Nor should it list those expected suppressions on stderr at exit, which belongs to the
// program's own messages.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

TCairoCanvas::TCairoCanvas(TCairoSurface Surface) {
  SetSurface(std::move(Surface));
}

void TCairoCanvas::SetSurface(TCairoSurface Surface) {
  FSurface = std::move(Surface);
  FContext.reset(cairo_create(FSurface.get()));
  cairo_t* Context = FContext.get();
  if (cairo_surface_get_type(FSurface.get()) == CAIRO_SURFACE_TYPE_IMAGE) {
    cairo_set_antialias(Context, CAIRO_ANTIALIAS_NONE);
  }
  // Whole-pixel glyph advances, so that text widths are the same on every surface.
  cairo_font_options_t* Options = cairo_font_options_create();
  cairo_font_options_set_antialias(Options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(Options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(Options, CAIRO_HINT_METRICS_ON);
  cairo_set_font_options(Context, Options);
  cairo_font_options_destroy(Options);
}

void TCairoCanvas::Fill(TColor Color) {
  cairo_t* Context = FContext.get();
  cairo_save(Context);
  cairo_set_operator(Context, CAIRO_OPERATOR_SOURCE);
  SetColor(Color);
  cairo_paint(Context);
  cairo_restore(Context);
}

void TCairoCanvas::SetColor(TColor Color) const {
  const TColor Rgb = ColorToRGB(Color);
  cairo_set_source_rgb(FContext.get(), GetRValue(Rgb) / 255.0, GetGValue(Rgb) / 255.0,
                       GetBValue(Rgb) / 255.0);
}

void TCairoCanvas::StrokeWithPen() const {
  cairo_t* Context = FContext.get();
  const TPen& Pen = GetPen();
  const double Width = std::clamp<double>(Pen.GetWidth(), 1.0, kMaxPenWidth);
  cairo_set_line_width(Context, Width);
  if (Pen.GetStyle() == psDash) {
    const std::array<double, 2> Dashes = {kDashPattern[0] * Width, kDashPattern[1] * Width};
    cairo_set_dash(Context, Dashes.data(), Dashes.size(), 0.0);
  } else {
    cairo_set_dash(Context, nullptr, 0, 0.0);
  }
  SetColor(Pen.GetColor());
  cairo_stroke(Context);
}

void TCairoCanvas::DrawLine(TPoint From, TPoint To) {
  const double X1 = Px(From.X), Y1 = Px(From.Y), X2 = Px(To.X), Y2 = Px(To.Y);
  const double Major = std::max(std::abs(X2 - X1), std::abs(Y2 - Y1));
  if (Major == 0.0) return;
  // Through the pixel centres, moved back half a step along the major axis: the stroke then
  // covers the start pixel and ends just before the end pixel, in either direction.
  const double BackX = (X2 - X1) / Major / 2.0, BackY = (Y2 - Y1) / Major / 2.0;
  cairo_t* Context = FContext.get();
  cairo_new_path(Context);
  cairo_move_to(Context, X1 + 0.5 - BackX, Y1 + 0.5 - BackY);
  cairo_line_to(Context, X2 + 0.5 - BackX, Y2 + 0.5 - BackY);
  StrokeWithPen();
}

void TCairoCanvas::Rectangle(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  const double Left = Px(std::min(X1, X2)), Right = Px(std::max(X1, X2));
  const double Top = Px(std::min(Y1, Y2)), Bottom = Px(std::max(Y1, Y2));
  if (Left == Right || Top == Bottom) return;
  cairo_t* Context = FContext.get();
  cairo_new_path(Context);
  if (GetBrush().GetStyle() == bsSolid) {
    cairo_rectangle(Context, Left, Top, Right - Left, Bottom - Top);
    SetColor(GetBrush().GetColor());
    cairo_fill(Context);
  }
  cairo_rectangle(Context, Left + 0.5, Top + 0.5, Right - Left - 1.0, Bottom - Top - 1.0);
  StrokeWithPen();
}

cairo_font_extents_t TCairoCanvas::ApplyFont() const {
  const TFont& Font = GetFont();
  if (!FFace || Font.GetName() != FFaceName || Font.GetStyle() != FFaceStyle) {
    FFace.reset(NewFontFace(Font));
    FFaceName = Font.GetName();
    FFaceStyle = Font.GetStyle();
  }
  cairo_t* Context = FContext.get();
  cairo_set_font_face(Context, FFace.get());
  cairo_set_font_size(Context, FontPixels(Font));
  cairo_font_extents_t Extents{};
  cairo_font_extents(Context, &Extents);
  return Extents;
}

int32_t TCairoCanvas::AdvanceOf(const std::string& ValidText) const {
  if (ValidText.empty()) return 0;
  ApplyFont();
  cairo_text_extents_t Extents{};
  cairo_text_extents(FContext.get(), ValidText.c_str(), &Extents);
  return static_cast<int32_t>(std::lround(Extents.x_advance));
}

int32_t TCairoCanvas::TextWidth(const std::string& Text) const {
  return AdvanceOf(ValidUtf8(Text));
}

int32_t TCairoCanvas::TextHeight(const std::string&) const {
  const cairo_font_extents_t Extents = ApplyFont();
  return static_cast<int32_t>(std::lround(Extents.ascent + Extents.descent));
}

void TCairoCanvas::TextOut(int32_t X, int32_t Y, const std::string& Text) {
  const std::string Valid = ValidUtf8(Text);
  if (Valid.empty()) return;
  cairo_t* Context = FContext.get();
  cairo_new_path(Context);
  if (GetBrush().GetStyle() == bsSolid) {
    cairo_rectangle(Context, Px(X), Px(Y), AdvanceOf(Valid), TextHeight(Valid));
    SetColor(GetBrush().GetColor());
    cairo_fill(Context);
  }
  const cairo_font_extents_t Extents = ApplyFont();
  SetColor(GetFont().GetColor());
  cairo_move_to(Context, Px(X), Px(Y) + std::round(Extents.ascent));
  cairo_show_text(Context, Valid.c_str());
  cairo_new_path(Context);
}

void TCairoCanvas::CopyRect(const TRect& Dest, const TBitmap& Source, const TRect& SourceRect) {
  const double DestLeft = Px(Dest.Left), DestTop = Px(Dest.Top);
  const double DestWidth = Px(Dest.Right) - DestLeft, DestHeight = Px(Dest.Bottom) - DestTop;
  const double SourceLeft = Px(SourceRect.Left), SourceTop = Px(SourceRect.Top);
  const double SourceWidth = Px(SourceRect.Right) - SourceLeft;
  const double SourceHeight = Px(SourceRect.Bottom) - SourceTop;
  if (DestWidth <= 0 || DestHeight <= 0 || SourceWidth <= 0 || SourceHeight <= 0) return;
  cairo_t* Context = FContext.get();
  cairo_save(Context);
  cairo_new_path(Context);
  cairo_rectangle(Context, DestLeft, DestTop, DestWidth, DestHeight);
  cairo_clip(Context);
  cairo_translate(Context, DestLeft, DestTop);
  cairo_scale(Context, DestWidth / SourceWidth, DestHeight / SourceHeight);
  cairo_set_source_surface(Context, Source.FCanvas->GetSurface(), -SourceLeft, -SourceTop);
  cairo_pattern_set_filter(cairo_get_source(Context), CAIRO_FILTER_NEAREST);
  cairo_set_operator(Context, OperatorFor(GetCopyMode()));
  cairo_paint(Context);
  cairo_restore(Context);
}

}  // namespace bex
