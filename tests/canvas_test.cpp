// Tests of the drawing layer: pixel conventions of bitmaps, copy modes, text, PNG output, SVG and
// PDF documents, the recording canvas, and the graphic-control base with its surface and mouse.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "bitmap_probe.h"
#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/RecordingCanvas.h"
#include "platform/SvgCanvas.h"
#include "platform/VectorImage.h"

namespace bex {
namespace {

using test::CountPixels;
using test::InkBox;

constexpr TColor kInk = clRed;
constexpr TColor kYellow = 0x00FFFF;

// Right and bottom are exclusive in Rectangle, so a 1 x 1 rectangle with pen and brush in the same
// colour covers exactly the pixel (X, Y).
void SetPixel(TCanvas& Canvas, int32_t X, int32_t Y, TColor Color) {
  Canvas.GetPen().SetColor(Color);
  Canvas.GetBrush().SetColor(Color);
  Canvas.GetBrush().SetStyle(bsSolid);
  Canvas.Rectangle(X, Y, X + 1, Y + 1);
}

// Reads the whole file in binary; a missing file yields an empty string.
std::string ReadFile(const std::string& FileName) {
  std::ifstream In(FileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// --- lines ---------------------------------------------------------------------------------

struct LineCase {
  const char* Name;
  TPoint From;
  TPoint To;
};

TEST(BitmapLineTest, CoversStartAndStopsBeforeEndPixel) {
  const LineCase Cases[] = {
      {"right", {2, 5}, {9, 5}},     {"left", {9, 5}, {2, 5}},     {"down", {4, 1}, {4, 8}},
      {"up", {4, 8}, {4, 1}},        {"diagonal", {1, 1}, {7, 7}}, {"antidiagonal", {7, 1}, {1, 7}},
      {"one pixel", {3, 3}, {4, 3}},
  };
  for (const LineCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TBitmap Bitmap(12, 12);
    TCanvas& Canvas = Bitmap.GetCanvas();
    Canvas.GetPen().SetColor(kInk);
    Canvas.MoveTo(Case.From.X, Case.From.Y);
    Canvas.LineTo(Case.To.X, Case.To.Y);
    const int32_t DX = Case.To.X - Case.From.X, DY = Case.To.Y - Case.From.Y;
    const int32_t Steps = std::max(std::abs(DX), std::abs(DY));
    // All cases are horizontal, vertical or at 45 degrees, so the integer interpolation hits exact
    // pixels. Example: diagonal (1,1) to (7,7) has Steps 6, and step 3 is (4,4).
    for (int32_t I = 0; I < Steps; ++I) {
      EXPECT_EQ(Bitmap.GetPixel(Case.From.X + I * DX / Steps, Case.From.Y + I * DY / Steps), kInk)
          << "step " << I;
    }
    // A new bitmap is white, so the end pixel must keep that colour.
    EXPECT_EQ(Bitmap.GetPixel(Case.To.X, Case.To.Y), clWhite);
    EXPECT_EQ(CountPixels(Bitmap, kInk), Steps) << "a one-pixel line is one pixel wide";
    // LineTo moves the pen position to its end point, which is what chained lines rely on.
    EXPECT_EQ(Canvas.GetPenPos(), Case.To);
  }
}

TEST(BitmapLineTest, ShallowLineHasInkInEveryColumnBeforeTheEnd) {
  TBitmap Bitmap(12, 6);
  Bitmap.GetCanvas().GetPen().SetColor(kInk);
  Bitmap.GetCanvas().MoveTo(0, 0);
  Bitmap.GetCanvas().LineTo(10, 3);
  for (int32_t X = 0; X <= 10; ++X) {
    int InColumn = 0;
    for (int32_t Y = 0; Y < 6; ++Y) InColumn += Bitmap.GetPixel(X, Y) == kInk;
    // The line (0,0) to (10,3) must put ink in columns 0 to 9 and none in column 10, its excluded
    // end column.
    EXPECT_EQ(InColumn > 0, X < 10) << "column " << X;
  }
  EXPECT_EQ(Bitmap.GetPixel(0, 0), kInk);
}

TEST(BitmapLineTest, LineToItsOwnStartDrawsNothing) {
  TBitmap Bitmap(8, 8);
  Bitmap.GetCanvas().GetPen().SetColor(kInk);
  Bitmap.GetCanvas().MoveTo(3, 3);
  Bitmap.GetCanvas().LineTo(3, 3);
  EXPECT_EQ(CountPixels(Bitmap, kInk), 0);
}

TEST(BitmapLineTest, DashedPenLeavesGapsSolidPenDoesNot) {
  for (const TPenStyle Style : {psDash, psSolid}) {
    TBitmap Bitmap(40, 3);
    TCanvas& Canvas = Bitmap.GetCanvas();
    Canvas.GetPen().SetColor(kInk);
    Canvas.GetPen().SetStyle(Style);
    Canvas.MoveTo(0, 1);
    Canvas.LineTo(40, 1);
    const int Inked = CountPixels(Bitmap, kInk);
    if (Style == psDash) {
      // The line covers 40 pixels; these bounds only require both dashes and gaps, not a
      // particular dash pattern.
      EXPECT_GT(Inked, 10);
      EXPECT_LT(Inked, 35);
    } else {
      EXPECT_EQ(Inked, 40);
    }
  }
}

// --- rectangles and colours ------------------------------------------------------------------

TEST(BitmapRectangleTest, OutlinesWithPenAndFillsWithBrushOverX1ToX2MinusOne) {
  struct {
    const char* Name;
    TRect Corners;
    TBrushStyle Brush;
    TColor Inside;
  } const Cases[] = {
      {"solid brush", {2, 3, 7, 9}, bsSolid, clBlue},
      {"corners reversed", {7, 9, 2, 3}, bsSolid, clBlue},
      {"clear brush", {2, 3, 7, 9}, bsClear, clWhite},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TBitmap Bitmap(12, 12);
    TCanvas& Canvas = Bitmap.GetCanvas();
    Canvas.GetPen().SetColor(kInk);
    Canvas.GetBrush().SetColor(clBlue);
    Canvas.GetBrush().SetStyle(Case.Brush);
    Canvas.Rectangle(Case.Corners.Left, Case.Corners.Top, Case.Corners.Right, Case.Corners.Bottom);
    for (int32_t Y = 0; Y < 12; ++Y) {
      for (int32_t X = 0; X < 12; ++X) {
        // Rectangle(2,3,7,9) spans columns 2 to 6 and rows 3 to 8: Right and Bottom are exclusive,
        // and the reversed case must give the same result.
        const bool In = X >= 2 && X <= 6 && Y >= 3 && Y <= 8;
        const bool Edge = In && (X == 2 || X == 6 || Y == 3 || Y == 8);
        EXPECT_EQ(Bitmap.GetPixel(X, Y), Edge ? kInk
                                         : In ? Case.Inside
                                              : clWhite)
            << "at " << X << "," << Y;
      }
    }
  }
}

TEST(BitmapRectangleTest, EmptyRectangleDrawsNothing) {
  TBitmap Bitmap(8, 8);
  Bitmap.GetCanvas().GetPen().SetColor(kInk);
  Bitmap.GetCanvas().Rectangle(2, 2, 2, 7);
  // Left equals Right, so nothing is drawn and all 8 x 8 pixels stay white.
  EXPECT_EQ(CountPixels(Bitmap, clWhite), 64);
}

TEST(BitmapColorTest, SystemColoursResolveToTheirRgb) {
  TBitmap Bitmap(10, 10);
  TCanvas& Canvas = Bitmap.GetCanvas();
  Canvas.GetPen().SetColor(clBtnShadow);
  Canvas.GetBrush().SetColor(clBtnFace);
  Canvas.Rectangle(0, 0, 10, 10);
  // System colours are compared through ColorToRGB, because the pixel holds the resolved colour
  // and not the system colour value.
  EXPECT_EQ(Bitmap.GetPixel(0, 0), ColorToRGB(clBtnShadow));
  EXPECT_EQ(Bitmap.GetPixel(5, 5), ColorToRGB(clBtnFace));
  EXPECT_NE(ColorToRGB(clBtnShadow), ColorToRGB(clBtnFace));
}

TEST(BitmapTest, SizeAndPixelRatioAreKeptWithinLimits) {
  // Widths are clamped in device pixels: at most 16384, which at ratio 4 allows 16384 / 4 = 4096
  // coordinates. A ratio above 4 is cut to 4, and NaN or 0 fall back to 1.
  EXPECT_EQ(TBitmap(-5, 20).GetWidth(), 0);
  EXPECT_EQ(TBitmap(100000, 1).GetWidth(), 16384);
  EXPECT_EQ(TBitmap(100000, 1, 4.0).GetWidth(), 4096);
  EXPECT_EQ(TBitmap(1, 1, 100.0).GetPixelRatio(), 4.0);
  EXPECT_EQ(TBitmap(1, 1, std::nan("")).GetPixelRatio(), 1.0);
  EXPECT_EQ(TBitmap(1, 1, 0.0).GetPixelRatio(), 1.0);
}

TEST(BitmapTest, PixelsOutsideReadAsInvalid) {
  TBitmap Bitmap(4, 3);
  EXPECT_EQ(Bitmap.GetPixel(0, 0), clWhite);
  for (const TPoint P : {TPoint{-1, 0}, TPoint{4, 0}, TPoint{0, 3}, TPoint{0, -1}}) {
    EXPECT_EQ(Bitmap.GetPixel(P.X, P.Y), clInvalidPixel);
  }
}

TEST(BitmapTest, ResizeKeepsCanvasSettings) {
  TBitmap Bitmap(4, 4);
  TCanvas& Canvas = Bitmap.GetCanvas();
  Canvas.GetPen().SetColor(kInk);
  Canvas.GetFont().SetSize(21);
  Canvas.SetCopyMode(cmSrcAnd);
  Canvas.MoveTo(1, 1);
  // The line drawn after resizing covers columns 1 to 8, which shows that pen colour and pen
  // position both survive SetSize.
  Bitmap.SetSize(10, 6);
  EXPECT_EQ(Bitmap.GetWidth(), 10);
  EXPECT_EQ(Bitmap.GetHeight(), 6);
  EXPECT_EQ(Canvas.GetFont().GetSize(), 21);
  EXPECT_EQ(Canvas.GetCopyMode(), cmSrcAnd);
  Canvas.LineTo(9, 1);
  EXPECT_EQ(CountPixels(Bitmap, kInk), 8);
}

TEST(BitmapTest, PixelRatioScalesDevicePixelsNotCoordinates) {
  TBitmap Bitmap(10, 10, 2.0);
  TCanvas& Canvas = Bitmap.GetCanvas();
  Canvas.GetPen().SetColor(kInk);
  Canvas.MoveTo(0, 5);
  Canvas.LineTo(10, 5);
  EXPECT_EQ(Bitmap.GetWidth(), 10);
  for (int32_t X = 0; X < 10; ++X) EXPECT_EQ(Bitmap.GetPixel(X, 5), kInk);
  // At ratio 2 a one-coordinate line stays one coordinate thick; its neighbour rows must remain
  // white.
  EXPECT_EQ(Bitmap.GetPixel(5, 4), clWhite);
  EXPECT_EQ(Bitmap.GetPixel(5, 6), clWhite);
  std::ostringstream Png;
  ASSERT_TRUE(Bitmap.SaveToStream(Png));
  const std::string Bytes = Png.str();
  ASSERT_GT(Bytes.size(), 24u);
  // In a PNG the IHDR width is big-endian at bytes 16 to 19 and the height at 20 to 23. Their low
  // bytes must be 20, that is 10 coordinates times ratio 2.
  EXPECT_EQ(Bytes[19], 20) << "PNG width in device pixels";
  EXPECT_EQ(Bytes[23], 20) << "PNG height in device pixels";
}

// --- text ----------------------------------------------------------------------------------

TEST(BitmapTextTest, CourierNewIsMonospacedAndArialIsNot) {
  TBitmap Bitmap(10, 10);
  TFont& Font = Bitmap.GetCanvas().GetFont();
  Font.SetName("Courier New");
  Font.SetSize(14);
  const TCanvas& Canvas = Bitmap.GetCanvas();
  const int32_t Advance = Canvas.TextWidth("M");
  EXPECT_GE(Advance, 10);  // 0.6 em of 14 points at 96 pixels per inch is 11.2
  EXPECT_LE(Advance, 12);
  // Narrow and wide letters both measure 4 advances only in a monospaced font.
  EXPECT_EQ(Canvas.TextWidth("iiii"), 4 * Advance);
  EXPECT_EQ(Canvas.TextWidth("MMMM"), 4 * Advance);
  EXPECT_GE(Canvas.TextHeight("M"), 19);
  EXPECT_LE(Canvas.TextHeight("M"), 23);
  EXPECT_EQ(Canvas.TextWidth(""), 0);
  Font.SetName("Arial");
  EXPECT_LT(Canvas.TextWidth("iiii"), Canvas.TextWidth("MMMM"));
}

TEST(BitmapTextTest, TextLiesInItsBoxBelowAndRightOfThePoint) {
  TBitmap Bitmap(120, 40);
  TCanvas& Canvas = Bitmap.GetCanvas();
  Canvas.GetFont().SetName("Courier New");
  Canvas.GetFont().SetSize(14);
  Canvas.GetFont().SetColor(clBlack);
  Canvas.GetBrush().SetStyle(bsClear);
  Canvas.TextOut(10, 5, "NH3+");
  const TRect Ink = InkBox(Bitmap, clWhite);
  EXPECT_GE(Ink.Left, 10);
  EXPECT_GE(Ink.Top, 5);
  EXPECT_LE(Ink.Right, 10 + Canvas.TextWidth("NH3+"));
  EXPECT_LE(Ink.Bottom, 5 + Canvas.TextHeight("NH3+"));
  // The lower bounds make sure the text really drew ink and not just a dot inside its box.
  EXPECT_GT(Ink.Width(), Canvas.TextWidth("NH3+") / 2);
  EXPECT_GT(Ink.Height(), Canvas.TextHeight("NH3+") / 3);
}

TEST(BitmapTextTest, SolidBrushFillsExactlyTheTextBox) {
  TBitmap Bitmap(60, 30);
  TCanvas& Canvas = Bitmap.GetCanvas();
  Canvas.GetFont().SetColor(clBlack);
  Canvas.GetBrush().SetColor(kYellow);
  // The brush keeps its default style here, which is solid, so the whole text box takes the brush
  // colour; the checks below test its corners and one pixel past each edge.
  Canvas.TextOut(10, 5, "MM");
  const int32_t W = Canvas.TextWidth("MM"), H = Canvas.TextHeight("MM");
  EXPECT_EQ(Bitmap.GetPixel(10, 5), kYellow);
  EXPECT_EQ(Bitmap.GetPixel(10 + W - 1, 5 + H - 1), kYellow);
  EXPECT_EQ(Bitmap.GetPixel(9, 5), clWhite);
  EXPECT_EQ(Bitmap.GetPixel(10 + W, 5), clWhite);
  EXPECT_EQ(Bitmap.GetPixel(10, 5 + H), clWhite);
}

TEST(BitmapTextTest, BoldDrawsMoreInk) {
  int Ink[2] = {};
  for (const bool Bold : {false, true}) {
    TBitmap Bitmap(80, 30);
    TCanvas& Canvas = Bitmap.GetCanvas();
    Canvas.GetFont().SetColor(clBlack);
    Canvas.GetFont().SetStyle(Bold ? TFontStyles{fsBold} : TFontStyles{});
    Canvas.TextOut(2, 2, "HHHH");
    // Anti-aliased grey counts as ink; Bold indexes the array as 0 or 1.
    Ink[Bold] = 80 * 30 - CountPixels(Bitmap, clWhite);
  }
  // Bold text must put down more than a quarter more ink than regular text.
  EXPECT_GT(Ink[1], Ink[0] * 5 / 4);
}

// Cairo refuses invalid UTF-8 by putting its context into a permanent error state; the canvas
// must keep drawing afterwards.
TEST(BitmapTextTest, InvalidUtf8NeitherFailsNorStopsLaterDrawing) {
  TBitmap Bitmap(60, 30);
  TCanvas& Canvas = Bitmap.GetCanvas();
  Canvas.TextOut(2, 2, "\xC3\x28 \xFF\xED\xA0\x80 \xEF\xBF\xBE");
  // Measuring another invalid byte must still give a width after the earlier failure.
  EXPECT_GT(Canvas.TextWidth("\xFF"), 0);
  Canvas.GetPen().SetColor(kInk);
  Canvas.MoveTo(0, 28);
  Canvas.LineTo(60, 28);
  // A line from x 0 to 60 on a 60-pixel bitmap inks columns 0 to 59, so all 60 pixels of the row
  // must be ink.
  EXPECT_EQ(CountPixels(Bitmap, kInk), 60);
}

// --- copying ---------------------------------------------------------------------------------

TEST(BitmapCopyTest, CopyModesCombineSourceAndDestination) {
  struct {
    TCopyMode Mode;
    TColor Source;
    TColor Dest;
    TColor Expected;
  } const Cases[] = {
      {cmSrcCopy, 0x123456, 0xABCDEF, 0x123456}, {cmSrcAnd, clBlack, 0xABCDEF, clBlack},
      {cmSrcAnd, clWhite, 0xABCDEF, 0xABCDEF},   {cmSrcAnd, 0x00FF00, 0x8080FF, 0x008000},
      {cmSrcPaint, clBlack, 0xABCDEF, 0xABCDEF}, {cmSrcPaint, 0x123456, clBlack, 0x123456},
  };
  for (const auto& Case : Cases) {
    // int{} prints the mode as a number in the trace.
    SCOPED_TRACE(::testing::Message() << "mode " << int{Case.Mode} << " source " << Case.Source);
    TBitmap Source(1, 1), Dest(1, 1);
    Source.Fill(Case.Source);
    Dest.Fill(Case.Dest);
    Dest.GetCanvas().SetCopyMode(Case.Mode);
    Dest.GetCanvas().Draw(0, 0, Source);
    EXPECT_EQ(Dest.GetPixel(0, 0), Case.Expected);
  }
}

class TwoByTwoSource : public ::testing::Test {
 protected:
  // Four distinct colours let each test tell where every source pixel ended up.
  void SetUp() override {
    SetPixel(Source.GetCanvas(), 0, 0, clRed);
    SetPixel(Source.GetCanvas(), 1, 0, clGreen);
    SetPixel(Source.GetCanvas(), 0, 1, clBlue);
    SetPixel(Source.GetCanvas(), 1, 1, clBlack);
  }
  TBitmap Source{2, 2};
  TBitmap Dest{8, 8};
};

TEST_F(TwoByTwoSource, CopyRectStretchesToTheDestination) {
  // The 2 x 2 source stretched onto 4 x 4 turns each pixel into a 2 x 2 block starting at (1,1);
  // the remaining 48 pixels stay white.
  Dest.GetCanvas().CopyRect({1, 1, 5, 5}, Source, {0, 0, 2, 2});
  EXPECT_EQ(Dest.GetPixel(1, 1), clRed);
  EXPECT_EQ(Dest.GetPixel(2, 2), clRed);
  EXPECT_EQ(Dest.GetPixel(3, 1), clGreen);
  EXPECT_EQ(Dest.GetPixel(4, 2), clGreen);
  EXPECT_EQ(Dest.GetPixel(1, 4), clBlue);
  EXPECT_EQ(Dest.GetPixel(4, 4), clBlack);
  EXPECT_EQ(Dest.GetPixel(0, 0), clWhite);
  EXPECT_EQ(Dest.GetPixel(5, 5), clWhite);
  EXPECT_EQ(CountPixels(Dest, clWhite), 64 - 16);
}

TEST_F(TwoByTwoSource, DrawPlacesTheWholeBitmapAtThePoint) {
  // Draw copies unscaled, so the four pixels land at columns 3 to 4 and rows 2 to 3.
  Dest.GetCanvas().Draw(3, 2, Source);
  EXPECT_EQ(Dest.GetPixel(3, 2), clRed);
  EXPECT_EQ(Dest.GetPixel(4, 3), clBlack);
  EXPECT_EQ(CountPixels(Dest, clWhite), 64 - 4);
}

TEST_F(TwoByTwoSource, AreasOutsideTheSourceOrEmptyRectanglesLeaveTheDestination) {
  // Only the part of the 4 x 4 source rectangle inside the 2 x 2 source is copied, so (3,3) keeps
  // its white.
  Dest.GetCanvas().CopyRect({0, 0, 4, 4}, Source, {0, 0, 4, 4});
  EXPECT_EQ(Dest.GetPixel(0, 0), clRed);
  EXPECT_EQ(Dest.GetPixel(3, 3), clWhite);
  // A zero-width destination and then a zero-width source: neither may change a pixel, so the
  // count stays at the four copied above.
  Dest.GetCanvas().CopyRect({5, 5, 5, 8}, Source, {0, 0, 2, 2});
  Dest.GetCanvas().CopyRect({5, 5, 7, 7}, Source, {1, 1, 1, 2});
  EXPECT_EQ(CountPixels(Dest, clWhite), 64 - 4);
}

// Transparent drawing as the formula control does it: AND a black-on-white mask into the
// destination, then OR the coloured picture on black into it.
TEST(BitmapCopyTest, MaskThenPaintLeavesTheBackgroundAroundTheGlyphs) {
  TBitmap Screen(3, 1), Mask(3, 1), Picture(3, 1);
  Screen.Fill(0xC8D0D4);
  SetPixel(Screen.GetCanvas(), 2, 0, 0x4080C0);
  SetPixel(Mask.GetCanvas(), 1, 0, clBlack);
  Picture.Fill(clBlack);
  SetPixel(Picture.GetCanvas(), 1, 0, clMaroon);
  TCanvas& Canvas = Screen.GetCanvas();
  Canvas.SetCopyMode(cmSrcAnd);
  Canvas.Draw(0, 0, Mask);
  Canvas.SetCopyMode(cmSrcPaint);
  Canvas.Draw(0, 0, Picture);
  // Pixel 0 keeps the background because the white mask ANDs to no change and the black picture
  // ORs to no change. Pixel 1 is cleared by the black mask and then gets maroon. Pixel 2 keeps its
  // own colour.
  EXPECT_EQ(Screen.GetPixel(0, 0), 0xC8D0D4u);
  EXPECT_EQ(Screen.GetPixel(1, 0), clMaroon);
  EXPECT_EQ(Screen.GetPixel(2, 0), 0x4080C0u);
}

// --- PNG -------------------------------------------------------------------------------------

TEST(BitmapPngTest, SavedFileDecodesToTheSamePixels) {
  TBitmap Bitmap(7, 5);
  SetPixel(Bitmap.GetCanvas(), 3, 2, clRed);
  const std::string FileName = ::testing::TempDir() + "canvas_test.png";
  ASSERT_TRUE(Bitmap.SaveToFile(FileName));
  // Cairo decodes the file independently, so the check does not go through TBitmap's own reading.
  cairo_surface_t* Png = cairo_image_surface_create_from_png(FileName.c_str());
  ASSERT_EQ(cairo_surface_status(Png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(Png), 7);
  EXPECT_EQ(cairo_image_surface_get_height(Png), 5);
  const unsigned char* Data = cairo_image_surface_get_data(Png);
  const int Stride = cairo_image_surface_get_stride(Png);
  uint32_t Red = 0, White = 0;
  // Cairo image data has 4 bytes per pixel, so pixel (3,2) starts at 2 * Stride + 3 * 4.
  std::memcpy(&Red, Data + 2 * Stride + 3 * 4, 4);
  std::memcpy(&White, Data, 4);
  // The mask drops the alpha byte, which is not part of the colour being compared.
  EXPECT_EQ(Red & 0xFFFFFF, 0xFF0000u) << "native 0x00RRGGBB";
  EXPECT_EQ(White & 0xFFFFFF, 0xFFFFFFu);
  cairo_surface_destroy(Png);
  std::remove(FileName.c_str());
}

TEST(BitmapPngTest, EmptyBitmapOrUnwritablePathFailsWithoutAFile) {
  const std::string FileName = ::testing::TempDir() + "canvas_test_empty.png";
  EXPECT_FALSE(TBitmap(0, 5).SaveToFile(FileName));
  // A bitmap with zero width must fail before any file is created.
  EXPECT_FALSE(std::filesystem::exists(FileName));
  EXPECT_FALSE(TBitmap(3, 3).SaveToFile("/nonexistent-dir/out.png"));
  std::ostringstream Broken;
  // With badbit set every write fails, so saving must report false.
  Broken.setstate(std::ios::badbit);
  EXPECT_FALSE(TBitmap(3, 3).SaveToStream(Broken));
}

// --- SVG and PDF -----------------------------------------------------------------------------

void DrawSample(TCanvas& Canvas) {
  // One solid and one dashed line, a clear-brush outline and a text cover pen styles, brush and
  // text on any canvas.
  Canvas.GetPen().SetColor(clMaroon);
  Canvas.MoveTo(10, 10);
  Canvas.LineTo(90, 60);
  Canvas.GetPen().SetStyle(psDash);
  Canvas.LineTo(150, 10);
  Canvas.GetBrush().SetStyle(bsClear);
  Canvas.Rectangle(5, 5, 295, 195);
  Canvas.TextOut(100, 100, "NH2");
}

// The document of DrawSample on a page of 300 x 200 pixels.
std::string SampleDocument(TVectorFormat Format) {
  std::ostringstream Out;
  TVectorImage Image(Out, Format, 300, 200);
  DrawSample(Image.GetCanvas());
  // A failure here is reported in the calling test, because EXPECT_TRUE works inside plain
  // helpers.
  EXPECT_TRUE(Image.Finish());
  return Out.str();
}

TEST(VectorImageTest, SvgHasAnSvgRootOfThePageSizeInPixels) {
  const std::string Text = SampleDocument(vfSvg);
  ASSERT_EQ(Text.rfind("<?xml", 0), 0u);
  // The root element is the first '<' after the end of the XML declaration.
  const size_t Root = Text.find('<', Text.find("?>"));
  ASSERT_NE(Root, std::string::npos);
  const std::string RootTag = Text.substr(Root, Text.find('>', Root) - Root);
  EXPECT_EQ(RootTag.rfind("<svg ", 0), 0u) << RootTag;
  EXPECT_NE(RootTag.find("width=\"300px\""), std::string::npos) << RootTag;
  EXPECT_NE(RootTag.find("height=\"200px\""), std::string::npos) << RootTag;
  EXPECT_NE(Text.find("<path"), std::string::npos);
  // find_last_not_of points at the final '>', so the six characters ending there must be "</svg>".
  EXPECT_EQ(Text.substr(Text.find_last_not_of(" \n") - 5, 6), "</svg>");
}

TEST(VectorImageTest, PdfIsACompleteDocumentWithAPageOfThePixelSize) {
  const std::string Text = SampleDocument(vfPdf);
  EXPECT_EQ(Text.rfind("%PDF-", 0), 0u);
  // 300 px * 72 / 96 gives 225 pt and 200 px gives 150 pt.
  EXPECT_NE(Text.find("/MediaBox [ 0 0 225 150 ]"), std::string::npos) << "96 px = 72 pt";
  // "%%EOF" has five characters, so the match starts 4 before its last character.
  EXPECT_EQ(Text.substr(Text.find_last_not_of("\r\n") - 4, 5), "%%EOF");
}

TEST(VectorImageTest, DestructorFinishesAndFileOutputWorks) {
  const std::string FileName = ::testing::TempDir() + "canvas_test.svg";
  {
    TVectorImage Svg(FileName, vfSvg, 50, 40);
    DrawSample(Svg.GetCanvas());
  }
  const std::string Text = ReadFile(FileName);
  EXPECT_EQ(Text.rfind("<?xml", 0), 0u);
  EXPECT_NE(Text.find("</svg>"), std::string::npos);
  std::remove(FileName.c_str());
}

TEST(VectorImageTest, FailedOutputIsReported) {
  TVectorImage Unwritable("/nonexistent-dir/out.pdf", vfPdf, 50, 40);
  DrawSample(Unwritable.GetCanvas());
  EXPECT_FALSE(Unwritable.Finish());
  // A second Finish must not retry the output and must give false again.
  EXPECT_FALSE(Unwritable.Finish()) << "asking again gives the same answer";
  std::ostringstream Broken;
  Broken.setstate(std::ios::badbit);
  TVectorImage Svg(Broken, vfSvg, 50, 40);
  EXPECT_FALSE(Svg.Finish());
}

// --- recording canvas ------------------------------------------------------------------------

TEST(RecordingCanvasTest, LogsEachCallWithItsArgumentsAndSettings) {
  TRecordingCanvas Canvas;
  TBitmap Source(4, 3);
  Canvas.GetPen().SetColor(clMaroon);
  Canvas.MoveTo(0, -2);
  Canvas.LineTo(30, -2);
  Canvas.GetPen().SetStyle(psDash);
  Canvas.LineTo(30, 5);
  Canvas.GetBrush().SetStyle(bsClear);
  Canvas.GetFont().SetStyle({fsBold});
  Canvas.TextOut(3, 4, "OH");
  Canvas.Rectangle(0, 0, 10, 10);
  Canvas.SetCopyMode(cmSrcAnd);
  Canvas.Draw(1, 2, Source);
  Canvas.CopyRect({0, 0, 8, 6}, Source, {1, 0, 4, 3});

  const struct {
    TCanvasOp Op;
    std::vector<int32_t> Args;
  } Expected[] = {
      {coMoveTo, {0, -2}},
      {coLineTo, {0, -2, 30, -2}},
      {coLineTo, {30, -2, 30, 5}},
      {coTextOut, {3, 4}},
      {coRectangle, {0, 0, 10, 10}},
      {coDraw, {1, 2, 4, 3}},
      {coCopyRect, {0, 0, 8, 6, 1, 0, 4, 3}},
  };
  const auto& Calls = Canvas.GetCalls();
  ASSERT_EQ(Calls.size(), std::size(Expected));
  for (size_t I = 0; I < Calls.size(); ++I) {
    EXPECT_EQ(Calls[I].Op, Expected[I].Op) << Calls[I];
    EXPECT_EQ(Calls[I].Args, Expected[I].Args) << Calls[I];
  }
  // Each call keeps a copy of the settings in force when it was made, so the first LineTo stays
  // solid even though the style changed afterwards.
  EXPECT_EQ(Calls[1].Pen.GetStyle(), psSolid);
  EXPECT_EQ(Calls[2].Pen.GetStyle(), psDash);
  EXPECT_EQ(Calls[2].Pen.GetColor(), clMaroon);
  EXPECT_EQ(Calls[3].Text, "OH");
  EXPECT_EQ(Calls[3].Brush.GetStyle(), bsClear);
  EXPECT_TRUE(Calls[3].Font.GetStyle().Contains(fsBold));
  // The Rectangle came before SetCopyMode, so it records the default cmSrcCopy.
  EXPECT_EQ(Calls[4].CopyMode, cmSrcCopy);
  EXPECT_EQ(Calls[5].CopyMode, cmSrcAnd);
  // TextOut, Rectangle, Draw and CopyRect leave the pen where the last LineTo put it.
  EXPECT_EQ(Canvas.GetPenPos(), (TPoint{30, 5}));
  EXPECT_EQ(Canvas.CallsOf(coLineTo).size(), 2u);
  Canvas.Clear();
  EXPECT_TRUE(Canvas.GetCalls().empty());
}

TEST(RecordingCanvasTest, TextMetricsFollowCharactersAndFontSize) {
  const struct {
    int32_t Size;
    const char* Text;
    int32_t Width;
    int32_t Height;
  } Cases[] = {
      {10, "NH3+", 40, 20},
      {14, "", 0, 28},
      {10, "\xC3\x85N", 20, 20},  // a two-byte character counts once
      {-3, "abc", 0, 0},
  };
  for (const auto& Case : Cases) {
    TRecordingCanvas Canvas;
    Canvas.GetFont().SetSize(Case.Size);
    EXPECT_EQ(Canvas.TextWidth(Case.Text), Case.Width) << Case.Text;
    EXPECT_EQ(Canvas.TextHeight(Case.Text), Case.Height) << Case.Text;
  }
}

TEST(RecordingCanvasTest, PrintsACallOnOneReadableLine) {
  TRecordingCanvas Canvas;
  Canvas.GetPen().SetColor(clMaroon);
  Canvas.GetFont().SetName("Courier New");
  Canvas.GetFont().SetSize(10);
  Canvas.GetFont().SetColor(clBlack);
  Canvas.MoveTo(0, -2);
  Canvas.LineTo(30, -2);
  std::ostringstream Out;
  Out << Canvas.GetCalls().back();
  // The expected text fixes the print format: operation with arguments, then pen, brush, font and
  // copy mode.
  EXPECT_EQ(Out.str(),
            "LineTo(0,-2,30,-2) pen #000080 solid w1 brush #ffffff solid font Courier New 10 "
            "#000000 copy mode 0");
}

// --- sets, shift states and the graphic control ----------------------------------------------

TEST(SetTest, IncludeExcludeContainsAndOutOfRangeValues) {
  TFontStyles Style{fsBold};
  EXPECT_TRUE(Style.Contains(fsBold));
  EXPECT_FALSE(Style.Contains(fsItalic));
  Style.Include(fsItalic).Exclude(fsBold);
  EXPECT_EQ(Style, TFontStyles{fsItalic});
  // 40 lies outside the set's range, so Include must ignore it without touching the other members.
  const auto Beyond = static_cast<TFontStyle>(40);
  Style.Include(Beyond);
  EXPECT_FALSE(Style.Contains(Beyond));
  EXPECT_EQ(Style, TFontStyles{fsItalic});
  EXPECT_TRUE(TFontStyles{}.Empty());
}

TEST(KeysToShiftStateTest, MapsEachKeyStateBit) {
  const struct {
    uint16_t Keys;
    TShiftState Expected;
  } Cases[] = {
      {0, {}},
      {MK_SHIFT, {ssShift}},
      {MK_CONTROL | MK_LBUTTON, {ssCtrl, ssLeft}},
      {MK_ALT | MK_RBUTTON | MK_MBUTTON, {ssAlt, ssRight, ssMiddle}},
      {0xFF60, {}},  // bits without a meaning here
      {0xFFFF, {ssShift, ssCtrl, ssAlt, ssLeft, ssRight, ssMiddle}},
  };
  for (const auto& Case : Cases) {
    EXPECT_EQ(KeysToShiftState(Case.Keys), Case.Expected) << "keys " << Case.Keys;
  }
}

class ProbeControl : public TGraphicControl {
 public:
  ProbeControl() {
    // Counts invalidation requests so that tests can check a resize asks for none.
    OnInvalidate = [this](TGraphicControl*) { ++Invalidations; };
  }
  void Paint() override {
    ++Paints;
    GetCanvas().GetPen().SetColor(kInk);
    GetCanvas().GetBrush().SetColor(kInk);
    GetCanvas().Rectangle(0, 0, 5, 5);
  }
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override {
    ++Moves;
    // Calling the base class is what passes the move on to OnMouseMove.
    TGraphicControl::MouseMove(Shift, X, Y);
  }
  int Invalidations = 0;
  int Paints = 0;
  int Moves = 0;
};

TEST(GraphicControlTest, SurfaceHasTheControlsSizeInTheParentColour) {
  ProbeControl Control;
  EXPECT_EQ(Control.GetSurface().GetWidth(), Control.GetWidth());
  EXPECT_EQ(Control.GetSurface().GetHeight(), Control.GetHeight());
  EXPECT_EQ(Control.GetClientWidth(), Control.GetWidth());
  // The surface starts in clBtnFace, which serves as the parent colour until SetParentColor
  // changes it.
  EXPECT_EQ(Control.GetSurface().GetPixel(0, 0), ColorToRGB(clBtnFace));
  EXPECT_FALSE(Control.GetDesigning());
}

// The formula control sets its canvas font and then its height within one paint, and goes
// on drawing: the canvas settings must survive, and no repaint may be requested.
TEST(GraphicControlTest, ResizingRemakesTheSurfaceButKeepsCanvasSettings) {
  ProbeControl Control;
  Control.SetParentColor(clSilver);
  Control.GetCanvas().GetFont().SetSize(20);
  Control.SetHeight(80);
  EXPECT_EQ(Control.GetSurface().GetHeight(), 80);
  // The new surface is filled with the current parent colour, here silver, down to its last row.
  EXPECT_EQ(Control.GetSurface().GetPixel(0, 79), clSilver);
  EXPECT_EQ(Control.GetCanvas().GetFont().GetSize(), 20);
  Control.SetWidth(30);
  EXPECT_EQ(Control.GetSurface().GetWidth(), 30);
  EXPECT_EQ(Control.Invalidations, 0);
}

TEST(GraphicControlTest, RepaintClearsToParentColourThenPaints) {
  ProbeControl Control;
  SetPixel(Control.GetCanvas(), 50, 20, clBlue);
  // Repaint clears the blue pixel drawn directly on the canvas back to the parent colour, then
  // calls Paint once.
  Control.Repaint();
  EXPECT_EQ(Control.Paints, 1);
  EXPECT_EQ(Control.GetSurface().GetPixel(50, 20), ColorToRGB(clBtnFace));
  EXPECT_EQ(Control.GetSurface().GetPixel(0, 0), kInk);
}

TEST(GraphicControlTest, PixelRatioChangesTheSurfaceNotTheSize) {
  ProbeControl Control;
  Control.SetPixelRatio(2.0);
  EXPECT_EQ(Control.GetPixelRatio(), 2.0);
  EXPECT_EQ(Control.GetSurface().GetWidth(), Control.GetWidth());
  Control.Paint();
  // The 5 x 5 rectangle covers coordinates 0 to 4 whatever the ratio, so (4,4) is ink and (5,5) is
  // background.
  EXPECT_EQ(Control.GetSurface().GetPixel(4, 4), kInk);
  EXPECT_EQ(Control.GetSurface().GetPixel(5, 5), ColorToRGB(clBtnFace));
}

TEST(GraphicControlTest, MouseMessageReachesMouseMoveAndTheEvent) {
  ProbeControl Control;
  TObject* Sender = nullptr;
  TShiftState Shift;
  TPoint Where;
  Control.OnMouseMove = [&](TObject* S, TShiftState St, int32_t X, int32_t Y) {
    Sender = S;
    Shift = St;
    Where = {X, Y};
  };
  // A negative X and a Y beyond the control must reach the handler unchanged, with the key bits
  // turned into the shift state.
  Control.WMMouseMove({MK_SHIFT | MK_LBUTTON, -5, 300});
  EXPECT_EQ(Control.Moves, 1);
  EXPECT_EQ(Sender, &Control);
  EXPECT_EQ(Shift, (TShiftState{ssShift, ssLeft}));
  EXPECT_EQ(Where, (TPoint{-5, 300}));
}

// --- The SVG canvas ---

// Text measures as on a bitmap, for every family, style and size the controls use, so a
// drawing lays out the same in SVG and PNG.
TEST(SvgCanvasTest, TextMeasuresAsOnABitmap) {
  TSvgCanvas svg(100, 100);
  TBitmap bitmap(100, 100);
  for (const char* name : {"Arial", "Courier New", "Times New Roman"})
    for (const int size : {6, 8, 12, 20})
      for (const TFontStyles style : {TFontStyles{}, TFontStyles{fsBold}, TFontStyles{fsItalic}}) {
        // The cast gives the list one element type, TCanvas*, so both canvases share the loop.
        for (TCanvas* canvas : {static_cast<TCanvas*>(&svg), &bitmap.GetCanvas()}) {
          canvas->GetFont().SetName(name);
          canvas->GetFont().SetSize(size);
          canvas->GetFont().SetStyle(style);
        }
        // Each text becomes a std::string for the measuring calls.
        for (const std::string text : {"C", "NH2", "OH", "Cl", "15", "W", "Ü+"}) {
          EXPECT_EQ(svg.TextWidth(text), bitmap.GetCanvas().TextWidth(text))
              << name << size << text;
          EXPECT_EQ(svg.TextHeight(text), bitmap.GetCanvas().TextHeight(text)) << name << size;
        }
      }
}

TEST(SvgCanvasTest, WritesShapesAndTextAsElements) {
  TSvgCanvas svg(300, 200);
  svg.MoveTo(10, 10);
  svg.LineTo(20, 10);  // one pen: both lines go into one path
  svg.LineTo(20, 30);
  svg.GetPen().SetStyle(psDash);
  svg.LineTo(20, 30);  // a line to its own start draws nothing
  svg.LineTo(40, 30);
  svg.GetBrush().SetColor(clRed);
  svg.Rectangle(5, 6, 1, 2);  // reversed corners
  svg.GetFont().SetName("Arial");
  svg.GetFont().SetColor(clBlue);
  svg.GetBrush().SetStyle(bsClear);
  svg.TextOut(50, 60, "N<H>&");
  const std::string doc = svg.Document();
  EXPECT_TRUE(doc.starts_with("<?xml")) << doc;
  EXPECT_NE(doc.find(R"(width="300" height="200" viewBox="0 0 300 200")"), std::string::npos);
  // A one-pixel stroke is centred on its pixel row or column, hence the half coordinates, and each
  // line ends at its excluded end pixel: (10,10) to (20,10) becomes M10 10.5L20 10.5. Both lines
  // share one pen and so one path.
  EXPECT_NE(
      doc.find(R"(<path d="M10 10.5L20 10.5 M20.5 10L20.5 30" fill="none" stroke="#000000"/>)"),
      std::string::npos)
      << doc;
  // After the style change the dashed line starts a new path, and the zero-length line added
  // nothing to it.
  EXPECT_NE(
      doc.find(
          R"(<path d="M20 30.5L40 30.5" fill="none" stroke="#000000" stroke-dasharray="5 3"/>)"),
      std::string::npos)
      << doc;
  // The reversed corners become x 1, y 2, 4 wide and 4 high. The dashed outline is inset by half a
  // pixel, at 1.5, 2.5, 3 by 3.
  EXPECT_NE(doc.find(R"(<rect x="1" y="2" width="4" height="4" fill="#ff0000"/>)"),
            std::string::npos);
  EXPECT_NE(
      doc.find(
          R"(<rect x="1.5" y="2.5" width="3" height="3" fill="none" stroke="#000000" stroke-dasharray="5 3"/>)"),
      std::string::npos);
  // Arial is written as the family "Liberation Sans"; the size is in pixels with two decimals, and
  // the characters <, > and & are escaped.
  EXPECT_NE(
      doc.find(
          R"(font-family="Liberation Sans" font-size="10.67" fill="#0000ff">N&lt;H&gt;&amp;</text>)"),
      std::string::npos)
      << doc;
  EXPECT_TRUE(doc.ends_with("</svg>\n"));
  // Clear drops the drawn elements, so the document afterwards holds no path.
  svg.Clear();
  EXPECT_EQ(svg.Document().find("<path"), std::string::npos);
}

}  // namespace
}  // namespace bex
