// Tests of the formula control's painting: text geometry, alignment cuts and copy-mode sequences
// on a recording canvas, and the picture on the control's own surface (background, glyphs,
// height from the font, transparency) and its PNG output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bitmap_probe.h"
#include "formula/BEX_cform.h"
#include "formula/paint_layout.h"
#include "platform/Bitmap.h"
#include "platform/Graphics.h"
#include "platform/RecordingCanvas.h"

namespace bex {
namespace {

using test::CountPixels;
using test::InkBox;

// On the recording canvas a 10-point font has small size 9 and a picture 4 x 9 = 36 high, so
// symbols sit at 36 div 5 = 7 and counts at 36 div 4 + 9 = 18.
constexpr int32_t kSize = 10;
constexpr int32_t kHeight = 36;
constexpr TColor kYellow = 0x00FFFF;
// The eight-byte signature that every PNG stream begins with, compared with the start of the saved
// output.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// The texts the control writes for Form, as "text@x,y/size" separated by blanks, as recorded.
std::string WrittenTexts(const TMolForm& Form) {
  // A fresh recording canvas for each call, so that only the TextOut calls of this one layout are
  // collected.
  TRecordingCanvas Canvas;
  Canvas.GetFont().SetSize(kSize);
  WriteTexts(Canvas, Form.LayoutFormula(Canvas, kHeight).Texts);
  // WriteTexts switches to the small size for counts and mass numbers, and must leave the canvas
  // font at the size it was given.
  EXPECT_EQ(Canvas.GetFont().GetSize(), kSize);
  std::string Result;
  for (const TCanvasCall& Call : Canvas.CallsOf(coTextOut)) {
    // Each entry records the font size of its own call, which is how counts (9) are told apart
    // from symbols (10).
    Result += (Result.empty() ? "" : " ") + Call.Text + '@' + std::to_string(Call.Args[0]) + ',' +
              std::to_string(Call.Args[1]) + '/' + std::to_string(Call.Font.GetSize());
  }
  return Result;
}

// End is the x where the laid-out formula stops. Text starts at column 1, so an empty formula ends
// at 1.
struct LayoutCase {
  const char* Formula;
  TIsotVisib Isotopes;
  bool Deuterium;
  const char* Texts;
  int32_t End;
};

// The cases imply that on the recording canvas each character is as wide as its font size. For
// H2O, H at 1 is 10 wide, the count 2 at 11 is 9 wide, O starts at 20 and ends at 30. Without
// deuterium, D is written as mass number 2 on H. With ivNone, no mass number is shown, even for
// 13C or 2H.
TEST(FormulaLayoutTest, SymbolsCountsAndMassNumbersFollowTheSettings) {
  const std::vector<LayoutCase> Cases = {
      {"H2O", ivSpecial, true, "H@1,7/10 2@11,18/9 O@20,7/10", 30},
      {"13C1 H4", ivSpecial, true, "13@1,0/9 C@19,7/10 H@29,7/10 4@39,18/9", 48},
      {"13C1 H4", ivNone, true, "C@1,7/10 H@11,7/10 4@21,18/9", 30},
      {"H2O", ivAlways, true, "1@1,0/9 H@10,7/10 2@20,18/9 16@29,0/9 O@47,7/10", 57},
      {"D2O", ivSpecial, true, "D@1,7/10 2@11,18/9 O@20,7/10", 30},
      {"D2O", ivAlways, true, "D@1,7/10 2@11,18/9 16@20,0/9 O@38,7/10", 48},
      {"D2O", ivSpecial, false, "2@1,0/9 H@10,7/10 2@20,18/9 O@29,7/10", 39},
      {"2H2 O", ivNone, false, "H@1,7/10 2@11,18/9 O@20,7/10", 30},
      {"Cl2 Ca", ivSpecial, true, "Cl@1,7/10 2@21,18/9 Ca@30,7/10", 50},
      {"", ivAlways, true, "", 1},
  };
  for (const LayoutCase& Case : Cases) {
    SCOPED_TRACE(Case.Formula);
    TMolForm Form;
    Form.SetMolFormula(Case.Formula);
    Form.SetIsotVis(Case.Isotopes);
    Form.SetUseDeuter(Case.Deuterium);
    EXPECT_EQ(WrittenTexts(Form), Case.Texts);
    // End is taken from a second layout on its own canvas, so it does not depend on what
    // WriteTexts left behind.
    TRecordingCanvas Canvas;
    Canvas.GetFont().SetSize(kSize);
    EXPECT_EQ(Form.LayoutFormula(Canvas, kHeight).End, Case.End);
  }
}

TEST(FormulaLayoutTest, PartsWithoutAtomsOrElementAreNotDrawn) {
  TMolForm Form;
  Form.SetMolFormula("C2 H6 O");
  Form.SetAtCnt(2, 0);  // as the search by mass leaves an element it does not use
  Form.SetNumAtoms(4);  // part 4 has no element but gets a count
  Form.SetAtCnt(4, 3);
  // Hydrogen, now with count 0, and part 4, with no element, both leave no text, so O follows C2
  // directly.
  EXPECT_EQ(WrittenTexts(Form), "C@1,7/10 2@11,18/9 O@20,7/10");
}

TEST(FormulaLayoutTest, ShowAsTextDrawsTheTypedTextInTheNormalSize) {
  TMolForm Form;
  Form.SetMolFormula("C2 H6  (O)");
  Form.SetShowAsText(true);
  // The typed text is kept verbatim, double blank and bracket included, and written as one text at
  // the normal size.
  EXPECT_EQ(WrittenTexts(Form), "C2 H6  (O)@1,7/10");
  Form.ReadFromString("N2");  // changes the parts, not the typed text
  EXPECT_EQ(WrittenTexts(Form), "C2 H6  (O)@1,7/10");
  Form.SetShowAsText(false);
  EXPECT_EQ(WrittenTexts(Form), "N@1,7/10 2@11,18/9");
}

TEST(FormulaLayoutTest, SmallSizeAndHeightComeFromTheFontSize) {
  struct SizeCase {
    int32_t Size;
    int32_t Small;
  };
  const std::vector<SizeCase> Cases = {
      {10, 9},
      {8, 7},
      {12, 11},
      {5, 5},
      {1, 2},
      {0, 1},
      {-10, -7},
      {std::numeric_limits<int32_t>::max(), 1717986919},
      {std::numeric_limits<int32_t>::min(), -1717986917},
  };
  for (const SizeCase& Case : Cases) {
    SCOPED_TRACE(Case.Size);
    // Negative sizes give negative small sizes, and zero gives 1, so the expected height below
    // clamps at zero first.
    EXPECT_EQ(SmallFontSize(Case.Size), Case.Small);
    TRecordingCanvas Canvas;
    Canvas.GetFont().SetSize(Case.Size);
    // Computed in 64 bits so that four times the largest small size does not overflow before it is
    // compared with the saturated height.
    const int64_t Expected = 4 * int64_t{std::max(Case.Small, 0)};
    EXPECT_EQ(FormulaHeight(Canvas), std::min<int64_t>(Expected, INT32_MAX));
    EXPECT_EQ(Canvas.GetFont().GetSize(), Case.Size);
  }
}

TEST(FormulaLayoutTest, HugeFontsSaturateInsteadOfOverflowing) {
  TMolForm Form;
  Form.SetMolFormula("C60 H120 Cl20 Br20");
  TRecordingCanvas Canvas;
  Canvas.GetFont().SetSize(std::numeric_limits<int32_t>::max());
  // The height from FormulaHeight is itself saturated here, so every position in the layout is
  // near the top of the int32 range.
  const TFormulaLayout Layout = Form.LayoutFormula(Canvas, FormulaHeight(Canvas));
  EXPECT_EQ(Layout.End, std::numeric_limits<int32_t>::max());
  // Four parts give a symbol and a count each. Texts[1] is the count of C, whose baseline offset
  // would overflow without saturation.
  ASSERT_EQ(Layout.Texts.size(), 8u);
  EXPECT_EQ(Layout.Texts[1].Y, std::numeric_limits<int32_t>::max());
}

struct PlaceCase {
  TAlignment Alignment;
  int32_t End;
  TRect Source;
  TRect Dest;
};

// Centred example: End 41 in a width of 120 starts at (120 − 41) div 2 = 39. When the strip is
// wider, it is cut instead. Centred, 301 takes source columns (301 − 120) div 2 = 90 to 210.
// Right-justified, it takes the last 120 columns.
TEST(FormulaPlacementTest, StripIsCutAroundTheAlignmentWithoutStretching) {
  constexpr int32_t W = 120, H = 28;
  const std::vector<PlaceCase> Cases = {
      {taLeftJustify, 41, {1, 1, 41, H}, {1, 1, 41, H}},
      {taLeftJustify, 301, {1, 1, 301, H}, {1, 1, 301, H}},  // cut by the picture's edge
      {taCenter, 41, {0, 1, 41, H}, {39, 1, 80, H}},
      {taCenter, 120, {0, 1, 120, H}, {0, 1, 120, H}},
      {taCenter, 301, {90, 1, 210, H}, {0, 1, W, H}},  // the middle
      {taRightJustify, 41, {0, 1, 41, H}, {79, 1, W, H}},
      {taRightJustify, 301, {181, 1, 301, H}, {0, 1, W, H}},  // the end
      {taCenter, 1, {0, 1, 1, H}, {59, 1, 60, H}},            // empty formula: one blank column
  };
  for (const PlaceCase& Case : Cases) {
    // The alignment is printed as its number, because the trace message has no name for it.
    SCOPED_TRACE(testing::Message() << int{Case.Alignment} << " end " << Case.End);
    const TStripPlacement Place = PlaceStrip(Case.Alignment, Case.End, W, H);
    EXPECT_EQ(Place.Source, Case.Source);
    EXPECT_EQ(Place.Dest, Case.Dest);
    // Source and destination always have equal width: the strip is copied pixel for pixel and
    // never scaled.
    EXPECT_EQ(Place.Source.Width(), Place.Dest.Width());
  }
}

TEST(FormulaPictureTest, OpaqueDrawsThePictureAndTransparentMasksFirst) {
  for (const bool Transparent : {false, true}) {
    SCOPED_TRACE(Transparent);
    TMolForm Form;
    TFont Font;
    Font.SetName("Courier New");
    Font.SetSize(kSize);
    Form.SetFont(Font);
    Form.SetHeight(kHeight);
    Form.SetTransparent(Transparent);
    TRecordingCanvas Target;
    // The target starts in a different copy mode, to show that DrawPicture sets the mode for each
    // copy and leaves cmSrcCopy behind.
    Target.SetCopyMode(cmSrcAnd);
    Form.DrawPicture(Target);

    std::vector<std::string> Calls;
    for (const TCanvasCall& Call : Target.GetCalls()) {
      std::ostringstream Line;
      // Copy calls carry no text, so each line holds only the rectangle arguments followed by the
      // copy mode.
      Line << Call.Text;
      for (const int32_t Arg : Call.Args) Line << Arg << ' ';
      Line << "mode " << int{Call.CopyMode};
      Calls.push_back(Line.str());
    }
    // "H2O" ends at 30 on the recording canvas: centred in 120 it goes to 45..75.
    const std::vector<std::string> Expected =
        Transparent ? std::vector<std::string>{"45 1 75 36 0 1 30 36 mode 1", "0 0 120 36 mode 2"}
                    : std::vector<std::string>{"0 0 120 36 mode 0"};
    EXPECT_EQ(Calls, Expected);
    EXPECT_EQ(Target.GetCopyMode(), cmSrcCopy);
    // The target ends up with the control's own font, not the one it had before.
    EXPECT_EQ(Target.GetFont(), Font);
  }
}

// A 16-point font: large enough for glyph stems to hold pixels of the pure text colour.
TFont LargeFont() {
  TFont Font;
  Font.SetName("Arial");
  Font.SetSize(16);
  return Font;
}

TEST(FormulaPaintTest, FirstPaintSetsTheHeightFromTheFont) {
  TMolForm Form;
  // Before the first paint, the control still has its default height.
  EXPECT_EQ(Form.GetHeight(), 28);
  Form.Paint();
  // A 1 x 1 bitmap is enough, because FormulaHeight reads only the canvas font.
  TBitmap Measure(1, 1);
  Measure.GetCanvas().GetFont() = Form.GetFont();
  EXPECT_EQ(Form.GetHeight(), FormulaHeight(Measure.GetCanvas()));
  EXPECT_EQ(Form.GetSurface().GetHeight(), Form.GetHeight());
  EXPECT_GT(Form.GetHeight(), 0);
}

TEST(FormulaPaintTest, OpaqueFillsWithTheButtonFaceAndDrawsTheGlyphsInside) {
  TMolForm Form;
  Form.SetFont(LargeFont());
  Form.SetParentColor(kYellow);
  Form.SetColorTxt(clRed);
  Form.SetMolFormula("C2 H6 O");
  // No explicit Paint is needed: while the control is opaque, setting the formula paints at once.
  const TBitmap& Surface = Form.GetSurface();
  const TColor Face = ColorToRGB(clBtnFace);
  const int32_t W = Form.GetWidth(), H = Form.GetHeight();
  for (const TPoint Corner :
       {TPoint{0, 0}, TPoint{W - 1, 0}, TPoint{0, H - 1}, TPoint{W - 1, H - 1}})
    EXPECT_EQ(Surface.GetPixel(Corner.X, Corner.Y), Face);
  EXPECT_EQ(CountPixels(Surface, kYellow), 0);
  EXPECT_GT(CountPixels(Surface, clRed), 10);
  // The ink box is the bounding box of pixels other than the button face. The checks below require
  // it to lie strictly inside the control.
  const TRect Ink = InkBox(Surface, Face);
  EXPECT_GT(Ink.Left, 0);
  EXPECT_LT(Ink.Right, W);
  EXPECT_GT(Ink.Top, 0);
  EXPECT_LE(Ink.Bottom, H);
}

TEST(FormulaPaintTest, TransparentChangesOnlyTheGlyphPixels) {
  TMolForm Form;
  Form.SetFont(LargeFont());
  Form.SetParentColor(kYellow);
  Form.SetColorTxt(clRed);
  Form.SetTransparent(true);
  Form.SetMolFormula("C2 H6 O");
  // While transparent, the setters only invalidate, so the surface must be repainted by hand.
  Form.Repaint();
  const TBitmap& Surface = Form.GetSurface();
  EXPECT_GT(CountPixels(Surface, clRed), 10);
  EXPECT_EQ(CountPixels(Surface, ColorToRGB(clBtnFace)), 0);
  const int Total = Form.GetWidth() * Form.GetHeight();
  // Glyphs cover less than a quarter of the control. The remainder shows the parent colour, never
  // the button face.
  EXPECT_GT(CountPixels(Surface, kYellow), Total * 3 / 4);

  Form.Clear();  // nothing to draw: the parent shows everywhere
  Form.Repaint();
  EXPECT_EQ(CountPixels(Surface, kYellow), Total);
}

struct SurfaceAlignCase {
  TAlignment Alignment;
  const char* Formula;
  int32_t Width;
  bool Cut;  // the formula is much wider than the control
};

// Where the glyphs land: left near column 1, right against the right edge, centred with equal
// margins; a formula much wider than the control still shows its beginning, middle or end.
TEST(FormulaPaintTest, GlyphsLandWhereTheAlignmentPutsThem) {
  const char* const Long = "C60 H120 Cl20 Br20 N10 O30 S5 P5 Si5 Fe2 Co2 Ni2 Cu2 Zn2 Ga2";
  const std::vector<SurfaceAlignCase> Cases = {
      {taLeftJustify, "C2 H6 O", 120, false},
      {taCenter, "C2 H6 O", 120, false},
      {taRightJustify, "C2 H6 O", 120, false},
      {taLeftJustify, Long, 40, true},
      {taCenter, Long, 40, true},
      {taRightJustify, Long, 40, true},
  };
  for (const SurfaceAlignCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << int{Case.Alignment} << ' ' << Case.Formula);
    TMolForm Form;
    Form.SetWidth(Case.Width);
    Form.SetAlignment(Case.Alignment);
    Form.SetMolFormula(Case.Formula);
    const TRect Ink = InkBox(Form.GetSurface(), ColorToRGB(clBtnFace));
    // If no ink is found, the margins below would be meaningless, so the case stops here.
    ASSERT_LT(Ink.Left, Ink.Right);
    const int32_t LeftMargin = Ink.Left, RightMargin = Case.Width - Ink.Right;
    switch (Case.Alignment) {
      case taLeftJustify:
        EXPECT_LE(LeftMargin, 3);
        break;
      case taRightJustify:
        EXPECT_LE(RightMargin, 3);
        break;
      case taCenter:
        if (Case.Cut) {
          // A cut centred formula is its middle section, so the ink should span nearly the whole
          // control.
          EXPECT_GE(Ink.Width(), Case.Width - 10);
        } else {
          EXPECT_LE(std::abs(LeftMargin - RightMargin), 3);
        }
        break;
    }
    if (!Case.Cut) {
      // With a width of 120, "C2 H6 O" leaves more than 40 free columns in total, so a formula
      // accidentally drawn stretched would fail.
      EXPECT_GT(LeftMargin + RightMargin, 40);
    }
  }
}

TEST(FormulaPaintTest, PaintsOnlyWhenVisibleOrDesigned) {
  TMolForm Form;
  Form.SetParentColor(kYellow);
  Form.Repaint();
  Form.SetVisible(false);
  // The invisible repaint leaves the surface at the control's height, filled entirely with the
  // parent colour.
  Form.Repaint();
  EXPECT_EQ(Form.GetHeight(), Form.GetSurface().GetHeight());
  EXPECT_EQ(CountPixels(Form.GetSurface(), kYellow), Form.GetWidth() * Form.GetHeight());
  Form.SetDesigning(true);
  // Even while still invisible, a control being designed is painted, so no parent colour is left.
  Form.Repaint();
  EXPECT_EQ(CountPixels(Form.GetSurface(), kYellow), 0);
}

TEST(FormulaPictureFileTest, SavesTheRepaintedPictureAsPng) {
  TMolForm Form;
  Form.SetFont(LargeFont());
  Form.SetTransparent(true);  // only invalidates: saving must paint first
  Form.SetMolFormula("13C6 H12 O6");
  std::ostringstream Png;
  ASSERT_TRUE(Form.SavePictureToStream(Png));
  EXPECT_TRUE(Png.str().starts_with(kPngSignature));
  // Pixels in the text colour show that saving painted the surface before encoding it.
  EXPECT_GT(CountPixels(Form.GetSurface(), ColorToRGB(Form.GetColorTxt())), 10);

  const auto Dir = std::filesystem::temp_directory_path() / "chemdesk_formula_paint_test";
  std::filesystem::create_directories(Dir);
  const std::string FileName = (Dir / "formula.png").string();
  ASSERT_TRUE(Form.SavePictureToFile(FileName));
  std::ifstream In(FileName, std::ios::binary);
  // The file is read back whole and must match the stream output byte for byte.
  const std::string Written((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  EXPECT_EQ(Written, Png.str());
  // The parent directory does not exist, so the save reports failure with false.
  EXPECT_FALSE(Form.SavePictureToFile((Dir / "missing" / "formula.png").string()));
  std::filesystem::remove_all(Dir);

  // With zero width there is no picture to encode, and saving to a stream fails.
  Form.SetWidth(0);
  std::ostringstream Empty;
  EXPECT_FALSE(Form.SavePictureToStream(Empty));
}

}  // namespace
}  // namespace bex
