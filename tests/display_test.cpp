// The structure control: defaults, frames, the fit transform, repaint rules, small client
// areas, and a few pixels of the painted surface.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "bitmap_probe.h"
#include "ctab_testing.h"
#include "display/BEX_ChemGrph.h"
#include "platform/RecordingCanvas.h"

namespace bex {
namespace {

using testing::Atom;
using testing::Build;

// Counts the paints the control asks for.
class CountingGraph : public TChemGraph {
 public:
  // Each Paint call is counted and then passed on, so the control still paints normally.
  void Paint() override {
    ++paints;
    TChemGraph::Paint();
  }
  int paints = 0;
};

TEST(DisplayControl, Defaults) {
  TChemGraph graph;
  EXPECT_EQ(graph.GetWidth(), 300);
  EXPECT_EQ(graph.GetHeight(), 200);
  EXPECT_EQ(graph.GetColorBkg(), clBtnFace);
  EXPECT_EQ(graph.GetColorStructure(), clMaroon);
  EXPECT_EQ(graph.GetColorScheme(), csClassic);
  EXPECT_EQ(graph.GetFrameStyle(), fsRaised);
  EXPECT_EQ(graph.GetMaxBondLeng(), 30);
  EXPECT_EQ(graph.GetDisplayMode(), dmSkeleton);
  EXPECT_FALSE(graph.GetSuppressPaint());
  EXPECT_FALSE(graph.GetDrawUnscaled());
  EXPECT_EQ(graph.GetTransForm(), TTransForm{});
  // The clip boundaries default to the rectangle from (0, 0) to (800, 600).
  const int32_t bounds[] = {graph.GetClipBoundary(diLeft), graph.GetClipBoundary(diTop),
                            graph.GetClipBoundary(diRight), graph.GetClipBoundary(diBottom)};
  EXPECT_EQ(std::vector<int32_t>(std::begin(bounds), std::end(bounds)),
            (std::vector<int32_t>{0, 0, 800, 600}));
  EXPECT_EQ(graph.GetCanvas().GetFont().GetName(), "Courier New");
  EXPECT_EQ(graph.GetCanvas().GetFont().GetSize(), 14);
  EXPECT_EQ(graph.Structure->GetNAtoms(), 0);
}

TEST(DisplayControl, ColourSchemeSwitchesTheFrameColours) {
  TChemGraph graph;
  graph.SetColorScheme(csSystem);
  EXPECT_EQ(graph.GetColGrayLine(), clBtnShadow);
  EXPECT_EQ(graph.GetColWhiteLine(), clBtnHighlight);
  EXPECT_EQ(graph.GetColBlackLine(), clBlack);
  graph.SetColorScheme(csClassic);
  EXPECT_EQ(graph.GetColGrayLine(), clGray);
  EXPECT_EQ(graph.GetColWhiteLine(), clWhite);
  EXPECT_EQ(graph.GetColBlackLine(), clBlack);
}

TEST(DisplayControl, SetterPaintsOnlyOnAChange) {
  CountingGraph graph;
  // Setting each property to its current value must not paint.
  graph.SetMolColor(clMaroon);
  graph.SetColorBakG(clBtnFace);
  graph.SetDispMode(dmSkeleton);
  graph.SetFrameStyle(fsRaised);
  graph.SetMaxbondleng(30);
  graph.SetDrawAsIs(false);
  graph.SetColorScheme(csClassic);
  graph.SetSuppressPaint(false);
  EXPECT_EQ(graph.paints, 0);
  // Each of the seven changed values paints once.
  graph.SetMolColor(clRed);
  graph.SetColorBakG(clWhite);
  graph.SetDispMode(dmAllAtoms);
  graph.SetFrameStyle(fsNone);
  graph.SetMaxbondleng(0);
  graph.SetDrawAsIs(true);
  graph.SetColorScheme(csSystem);
  EXPECT_EQ(graph.paints, 7);
  // A clip boundary change does not paint.
  graph.SetClipBoundary(diLeft, 5);
  EXPECT_EQ(graph.paints, 7);
  // The table's change notice triggers one paint of its own.
  graph.Structure->Changed();
  EXPECT_EQ(graph.paints, 8);
}

TEST(DisplayControl, SuppressedPaintingWaitsForOnePaint) {
  TChemGraph graph;
  graph.SetFrameStyle(fsNone);
  graph.SetSuppressPaint(true);
  // Pixel (150, 10) lies inside the control, away from the frame and the centre text.
  const TColor before = graph.GetSurface().GetPixel(150, 10);
  graph.SetColorBakG(clRed);
  Build(*graph.Structure, {Atom(6, 0, 0), Atom(8, 1, 0)}, {{1, 2}});
  graph.Structure->Changed();
  EXPECT_EQ(graph.GetSurface().GetPixel(150, 10), before);
  // Turning suppression off paints once, and the pending red background appears.
  graph.SetSuppressPaint(false);
  EXPECT_EQ(graph.GetSurface().GetPixel(150, 10), clRed);
}

TEST(DisplayControl, HiddenControlPaintsOnlyInTheDesigner) {
  TChemGraph graph;
  graph.SetVisible(false);
  const TColor before = graph.GetSurface().GetPixel(150, 10);
  // A hidden control ignores the change until it is in design mode and Paint is called.
  graph.SetColorBakG(clRed);
  EXPECT_EQ(graph.GetSurface().GetPixel(150, 10), before);
  graph.SetDesigning(true);
  graph.Paint();
  EXPECT_EQ(graph.GetSurface().GetPixel(150, 10), clRed);
}

// --- Frames ---

struct FrameCase {
  TFrameStyle style;
  std::vector<int32_t> rectangle;
  TColor outline;
  // The value kNone in both path colours marks styles that draw no LineTo paths.
  TColor upperLeft, lowerRight;  // 0xFFFFFFFF: no paths
};

TEST(DisplayFrame, OutlineAndPathsOfEachStyle) {
  constexpr TColor kNone = 0xFFFFFFFF;
  const FrameCase cases[] = {
      {fsNone, {0, 0, 300, 200}, clBtnFace, kNone, kNone},
      {fsSingle, {0, 0, 300, 200}, clGray, kNone, kNone},
      {fsSunken, {0, 0, 299, 199}, clGray, clBlack, clWhite},
      {fsRaised, {0, 0, 299, 199}, clGray, clWhite, clBlack},
      {fsLightTwoTone, {0, 0, 299, 199}, clWhite, clGray, clGray},
      {fsGreyTwoTone, {0, 0, 299, 199}, clGray, clWhite, clWhite},
  };
  for (const FrameCase& c : cases) {
    TChemGraph graph;
    graph.SetFrameStyle(c.style);
    TRecordingCanvas canvas;
    graph.PaintOn(canvas);
    const auto rectangles = canvas.CallsOf(coRectangle);
    ASSERT_EQ(rectangles.size(), 2u);
    EXPECT_EQ(rectangles[0].Args, (std::vector<int32_t>{0, 0, 300, 200}));  // background
    // Styles with paths shrink the outline rectangle to (0, 0, 299, 199).
    EXPECT_EQ(rectangles[1].Args, c.rectangle) << int{c.style};
    EXPECT_EQ(rectangles[1].Pen.GetColor(), c.outline) << int{c.style};
    const auto lines = canvas.CallsOf(coLineTo);
    if (c.upperLeft == kNone) {
      EXPECT_TRUE(lines.empty());
      continue;
    }
    ASSERT_EQ(lines.size(), 4u);
    // The first two lines form the upper-left path (up the left edge, then across the top). The
    // last two form the lower-right path (along the bottom, then up the right edge to y 0).
    const std::vector<std::vector<int32_t>> paths = {
        {1, 197, 1, 1}, {1, 1, 298, 1}, {1, 199, 299, 199}, {299, 199, 299, 0}};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(lines[i].Args, paths[i]);
      EXPECT_EQ(lines[i].Pen.GetColor(), i < 2 ? c.upperLeft : c.lowerRight) << int{c.style};
    }
  }
}

TEST(DisplayFrame, SunkenPixelsOnTheSurface) {
  TChemGraph graph;
  graph.SetFrameStyle(fsSunken);
  graph.Paint();
  // The surface holds RGB values, so the system colour is converted before comparing.
  const TColor face = ColorToRGB(clBtnFace);
  struct Pixel {
    int32_t x, y;
    TColor color;
  };
  const Pixel pixels[] = {
      {0, 0, clGray},    {298, 0, clGray},    {0, 198, clGray},  // the outline
      {1, 197, clBlack}, {1, 1, clBlack},     {297, 1, clBlack},
      {1, 198, clGray},  // the black path stops above it
      {1, 199, clWhite}, {298, 199, clWhite}, {299, 199, clWhite},
      {299, 1, clWhite}, {299, 0, face},  // the last LineTo stops before its end
      {150, 30, face},
  };
  for (const Pixel& p : pixels)
    EXPECT_EQ(graph.GetSurface().GetPixel(p.x, p.y), p.color) << p.x << "," << p.y;
}

TEST(DisplayFrame, BackgroundFillsAllButTheText) {
  TChemGraph graph;
  graph.SetFrameStyle(fsNone);
  graph.SetColorBakG(0x336699);
  const TBitmap& surface = graph.GetSurface();
  for (auto [x, y] : {std::pair{0, 0}, {299, 0}, {0, 199}, {299, 199}})
    EXPECT_EQ(surface.GetPixel(x, y), 0x336699u);
  // Everything else is the text "no structure loaded" in the middle rows.
  const TRect ink = test::InkBox(surface, 0x336699);
  EXPECT_GT(ink.Top, 80);
  EXPECT_LT(ink.Bottom, 120);
}

// --- The empty table ---

TEST(DisplayEmpty, TextTwoPixelsRightOfCentre) {
  TChemGraph graph;
  graph.Structure->Changed();
  TRecordingCanvas canvas;
  graph.PaintOn(canvas);
  const auto texts = canvas.CallsOf(coTextOut);
  ASSERT_EQ(texts.size(), 1u);
  // The control's font is Tahoma 8: 19 x 8 wide and 16 high on the recording canvas.
  EXPECT_EQ(texts[0].Text, "no structure loaded");
  // 19 characters, each 8 wide, make the text 152 wide. So x = (300 − 152)/2 + 2 = 76 and y = (200
  // − 16)/2 = 92.
  EXPECT_EQ(texts[0].Args, (std::vector<int32_t>{(300 - 152) / 2 + 2, (200 - 16) / 2}));
  EXPECT_EQ(texts[0].Font.GetColor(), clMaroon);
  // The text is drawn on a solid brush in the background colour, in the structure colour maroon.
  EXPECT_EQ(texts[0].Brush.GetStyle(), bsSolid);
  EXPECT_EQ(texts[0].Brush.GetColor(), clBtnFace);
  // Painting the empty table leaves the default transform.
  EXPECT_EQ(graph.GetTransForm(), TTransForm{});
}

TEST(DisplayEmpty, TextCentredOnTheSurface) {
  TChemGraph graph;
  graph.SetFrameStyle(fsNone);
  graph.SetColorBakG(clWhite);
  const TRect ink = test::InkBox(graph.GetSurface(), clWhite);
  ASSERT_LT(ink.Left, ink.Right);
  // The text centre is expected near x 152, two pixels right of the middle, and near y 100.
  EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 152, 4);
  EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 100, 4);
}

// --- The fit transform ---

// Extents 2.8 x 2.42 with a mean bond length of 1.4, every atom bonded, so that skeleton mode
// draws no label.
void BuildWideMolecule(TCTab& Table) {
  // The extents put the molecule's centre at (1.4, 1.21), which the offset checks below use.
  Build(Table,
        {Atom(6, 0, 0), Atom(6, 1.4f, 0), Atom(6, 2.8f, 0), Atom(6, 2, 2.42f), Atom(6, 2, 1.02f)},
        {{1, 2}, {2, 3}, {4, 5}});
}

struct FitCase {
  const char* name;
  int32_t maxBond;
  double scale;
  int32_t fontSize;
};

TEST(DisplayFit, ScaleOffsetsAndFontSize) {
  const FitCase cases[] = {
      {"bond limit wins", 30, 30 / 1.4, 10},
      {"no limit: the height fills the box", 0, 184 / 2.42, 20},
      {"negative limit is no limit", -5, 184 / 2.42, 20},
  };
  for (const FitCase& c : cases) {
    TChemGraph graph;
    BuildWideMolecule(*graph.Structure);
    graph.SetMaxbondleng(c.maxBond);
    TRecordingCanvas canvas;
    graph.PaintOn(canvas);
    const TTransForm t = graph.GetTransForm();
    EXPECT_NEAR(t.Scale, c.scale, 1e-4) << c.name;
    // The offsets put the molecule's centre (1.4, 1.21) at the control's centre (150, 100).
    EXPECT_NEAR(t.XOffset, 150 - t.Scale * 1.4, 1e-4) << c.name;
    EXPECT_NEAR(t.YOffset, 100 - t.Scale * 1.21, 1e-4) << c.name;
    // Skeleton mode draws no labels here, so the font size is read from the last line call. It is
    // 10 at scale ≈ 21.4 and 20 at ≈ 76.
    EXPECT_EQ(canvas.CallsOf(coLineTo).back().Font.GetSize(), c.fontSize) << c.name;
  }
}

// Whether every label drawn lies within Limit (recording metrics: size per character, 2 x
// size high).
void ExpectLabelsWithin(const TRecordingCanvas& Canvas, const TRect& Limit) {
  const auto texts = Canvas.CallsOf(coTextOut);
  EXPECT_FALSE(texts.empty());
  for (const TCanvasCall& text : texts) {
    const int32_t size = text.Font.GetSize();
    EXPECT_GE(text.Args[0], Limit.Left) << text;
    EXPECT_GE(text.Args[1], Limit.Top) << text;
    // Recording metrics make each character size pixels wide and the text 2·size high.
    EXPECT_LE(text.Args[0] + size * static_cast<int32_t>(text.Text.size()), Limit.Right) << text;
    EXPECT_LE(text.Args[1] + 2 * size, Limit.Bottom) << text;
  }
}

// Atom centres fill the box; labels at its edge would reach past the picture, so the fit
// shrinks until they are inside.
TEST(DisplayFit, LabelsAtTheEdgeAreNotCut) {
  TChemGraph graph;
  graph.SetSuppressPaint(true);
  CTElem ammonium = Atom(7, 0, 0);
  ammonium.Charge = 1;
  Build(*graph.Structure, {ammonium, Atom(8, 1.5f, 0)}, {{1, 2}});
  graph.SetDispMode(dmHeteroOnly);
  graph.SetMaxbondleng(0);
  TRecordingCanvas canvas;
  graph.PaintOn(canvas);
  ExpectLabelsWithin(canvas, {0, 0, 300, 200});
  // If only atom centres counted, the scale would reach 284/1.5 ≈ 189.3. The labels force it
  // lower.
  EXPECT_LT(graph.GetTransForm().Scale, 284 / 1.5);

  TRecordingCanvas box;
  // The box runs from (100, 50) to (250, 150) with no bond limit, and the labels must stay inside
  // it.
  graph.ShowMoleculeInABox(box, dmHeteroOnly, 100, 50, 250, 150, 0);
  ExpectLabelsWithin(box, {100, 50, 250, 150});
}

TEST(DisplayFit, OneAtomIsCentred) {
  TChemGraph graph;
  Build(*graph.Structure, {Atom(8, 5, 7)});
  TRecordingCanvas canvas;
  graph.PaintOn(canvas);
  const auto texts = canvas.CallsOf(coTextOut);
  ASSERT_EQ(texts.size(), 1u);
  // "O" in size 8 is 8 wide and 16 high: centred on (150, 100).
  EXPECT_EQ(texts[0].Args, (std::vector<int32_t>{146, 92}));
  EXPECT_EQ(texts[0].Font.GetSize(), 8);
  EXPECT_DOUBLE_EQ(graph.GetTransForm().Scale, 30);
}

TEST(DisplayFit, VerticalMoleculeTakesTheBoxWidth) {
  TChemGraph graph;
  Build(*graph.Structure, {Atom(6, 3, 0), Atom(6, 3, 1000)}, {{1, 2}});
  graph.SetMaxbondleng(0);
  // A height of 1000 with zero width gives (200 − 16)/1000. Each setter repaints, so the transform
  // updates without PaintOn.
  EXPECT_DOUBLE_EQ(graph.GetTransForm().Scale, 184.0 / 1000);
  graph.SetMaxbondleng(1);
  // Limit 1 on a bond of length 1000 gives scale 1/1000.
  EXPECT_DOUBLE_EQ(graph.GetTransForm().Scale, 1.0 / 1000);
}

TEST(DisplayFit, UnscaledDrawsCoordinatesAsPixels) {
  TChemGraph graph;
  TFont font = graph.GetFont();
  font.SetSize(12);
  graph.SetFont(font);
  Build(*graph.Structure, {Atom(8, 10, 20)});
  graph.SetDrawAsIs(true);
  TRecordingCanvas canvas;
  graph.PaintOn(canvas);
  const auto texts = canvas.CallsOf(coTextOut);
  ASSERT_EQ(texts.size(), 1u);
  // Coordinates are used as pixels: "O" at size 12 is 12 wide and 24 high, so it starts at (10 −
  // 6, 20 − 12). The transform stays at its default.
  EXPECT_EQ(texts[0].Args, (std::vector<int32_t>{10 - 6, 20 - 12}));
  EXPECT_EQ(texts[0].Font.GetSize(), 12);
  EXPECT_EQ(graph.GetTransForm(), TTransForm{});
}

TEST(DisplayFit, TinyClientAreaShowsFrameOnlyAndKeepsTheTransform) {
  // Each size is too small to draw in, from 16 in one direction down to 0 by 0.
  for (auto [width, height] : {std::pair{16, 200}, {300, 16}, {10, 10}, {0, 0}}) {
    TChemGraph graph;
    BuildWideMolecule(*graph.Structure);
    graph.Paint();
    const TTransForm before = graph.GetTransForm();
    graph.SetWidth(width);
    graph.SetHeight(height);
    TRecordingCanvas canvas;
    graph.PaintOn(canvas);
    graph.Paint();
    // The transform from the first full-size paint is kept.
    EXPECT_EQ(graph.GetTransForm(), before) << width << "x" << height;
    EXPECT_TRUE(canvas.CallsOf(coTextOut).empty());
    EXPECT_EQ(canvas.CallsOf(coLineTo).size(), 4u);  // the frame's two paths
  }
}

// A real molecule stays inside the control, labels included.
TEST(DisplayFit, CaffeineLabelsStayInside) {
  TChemGraph graph;
  graph.SetSuppressPaint(true);
  // The molfile is read from the examples directory given by CHEMDESK_EXAMPLES.
  std::ifstream file(CHEMDESK_EXAMPLES "/caffeine.mol");
  ASSERT_TRUE(graph.Structure->ReadFromMDLMolStream(file));
  graph.SetDispMode(dmHeteroOnly);
  TRecordingCanvas canvas;
  graph.PaintOn(canvas);
  EXPECT_EQ(canvas.CallsOf(coTextOut).size(), 6u);  // four nitrogens, two oxygens
  ExpectLabelsWithin(canvas, {0, 0, 300, 200});
}

}  // namespace
}  // namespace bex
