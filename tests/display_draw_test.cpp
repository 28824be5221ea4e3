// Molecule drawing on a recording canvas: labels with hydrogens and charges, bond lines of each
// type, shortening at labels, label placement, per-atom colours and styles, and clipping.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ctab_testing.h"
#include "display/BEX_ChemGrph.h"
#include "display_testing.h"
#include "platform/RecordingCanvas.h"

namespace bex {
namespace {

using testing::Atom;
using testing::BondSpec;
using testing::Build;
using testing::Line;
using testing::Lines;

// Collects the text of every coTextOut call in the order the canvas recorded them, so tests can
// compare the labels drawn and their sequence.
std::vector<std::string> Texts(const TRecordingCanvas& Canvas) {
  std::vector<std::string> texts;
  for (const TCanvasCall& call : Canvas.CallsOf(coTextOut)) texts.push_back(call.Text);
  return texts;
}

// Returns a copy of the entry with only its charge changed, so a case list can mix charged and
// neutral atoms built by Atom.
CTElem Charged(CTElem Entry, int8_t Charge) {
  Entry.Charge = Charge;
  return Entry;
}

// Draws at scale 1 (coordinates are pixels) in font size 10, so the label unit is 6 pixels.
struct PixelDrawing {
  TChemGraph graph;
  TRecordingCanvas canvas;
  PixelDrawing() { canvas.GetFont().SetSize(10); }
  void Draw(TCGDispMode Mode, bool Clip = false) {
    // Scale 1.0 leaves table coordinates as pixels; the Clip flag is passed through so only the
    // clipping tests turn it on.
    graph.DrawMolRaw(Mode, 1.0, 0.0, 0.0, Clip, canvas);
  }
};

// --- Labels ---

struct LabelCase {
  const char* name;
  CTElem atom;
  // Each type adds one carbon neighbour bonded to atom 1, so a list like {2, 1, 1} gives the
  // nitrogen one double and two single bonds.
  std::vector<uint8_t> bonds;  // types of the bonds to carbon neighbours
  const char* label;
};

// For example the amine case builds N bonded to one carbon; ConstructElemSymb writes "NH2" and
// returns its length 3, so both the text and the returned count are checked.
TEST(DisplayLabels, SymbolHydrogensAndCharge) {
  const LabelCase cases[] = {
      {"free nitrogen", Atom(7), {}, "NH3"},
      {"amine", Atom(7), {1}, "NH2"},
      {"secondary amine", Atom(7), {1, 1}, "NH"},
      {"tertiary amine", Atom(7), {1, 1, 1}, "N"},
      {"ammonium", Charged(Atom(7), 1), {1}, "NH3+"},
      {"nitro nitrogen", Charged(Atom(7), 1), {2, 1, 1}, "N+"},
      {"aromatic nitrogen", Atom(7), {4, 4}, "N"},
      {"amide anion", Charged(Atom(7), -1), {1}, "NH-"},
      {"hydroxy", Atom(8), {1}, "OH"},
      {"water", Atom(8), {}, "O"},
      {"alkoxide", Charged(Atom(8), -1), {1}, "O-"},
      {"carbonyl", Atom(8), {2}, "O"},
      {"oxonium", Charged(Atom(8), 1), {1}, "OH2+"},
      {"sodium ion", Charged(Atom(11), 1), {}, "Na+"},
      {"carbanion", Charged(Atom(6), -1), {1, 1, 1}, "C-"},
      {"chlorine", Atom(17), {1}, "Cl"},
      {"thiol", Atom(16), {1}, "SH"},
      {"phosphine", Atom(15), {1}, "PH2"},
      // The charge is shown even where no hydrogen rule covers it.
      {"pyridinium", Charged(Atom(7), 1), {4, 4, 1}, "N+"},
      {"calcium ion", Charged(Atom(20), 2), {}, "Ca2+"},
      {"oxide", Charged(Atom(8), -2), {}, "O2-"},
      {"nitrogen with charge 2", Charged(Atom(7), 2), {1}, "N2+"},
      {"phosphate anion", Charged(Atom(15), -3), {}, "P3-"},
  };
  for (const LabelCase& c : cases) {
    TChemGraph graph;
    std::vector<CTElem> atoms = {c.atom};
    std::vector<BondSpec> bonds;
    for (uint8_t type : c.bonds) {
      atoms.push_back(Atom(6));
      // The new carbon is the last atom, so its index is the current size of the atom list, and
      // every bond starts at atom 1.
      bonds.push_back({1, static_cast<int32_t>(atoms.size()), type});
    }
    Build(*graph.Structure, atoms, bonds);
    std::string text;
    EXPECT_EQ(graph.ConstructElemSymb(1, text), static_cast<int32_t>(std::string(c.label).size()))
        << c.name;
    EXPECT_EQ(text, c.label) << c.name;
  }
}

// Indices 0, 2 and -1 lie outside the one-atom table: the label must come back empty, clearing the
// earlier "old" text, with length 0.
TEST(DisplayLabels, OutsideTheTableIsEmpty) {
  TChemGraph graph;
  Build(*graph.Structure, {Atom(6)});
  for (int32_t index : {0, 2, -1}) {
    std::string text = "old";
    EXPECT_EQ(graph.ConstructElemSymb(index, text), 0);
    EXPECT_EQ(text, "");
  }
}

TEST(DisplayLabels, CentredOnTheAtomPixel) {
  PixelDrawing d;
  Build(*d.graph.Structure, {Atom(8, 50, 40), Atom(6, 90, 40)}, {{1, 2}});
  d.Draw(dmHeteroOnly);
  // "OH" is 2 x 10 wide and 20 high on the recording canvas.
  const auto calls = d.canvas.CallsOf(coTextOut);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Text, "OH");
  // With "OH" 20 wide and 20 high and the atom at (50, 40), the text starts at 50 - 10 = 40 and 40
  // - 10 = 30.
  EXPECT_EQ(calls[0].Args, (std::vector<int32_t>{40, 30}));
  // A clear brush means the label's background is not painted over the bond lines.
  EXPECT_EQ(calls[0].Brush.GetStyle(), bsClear);
}

TEST(DisplayLabels, ModesChooseTheLabelledAtoms) {
  // Methanol with a free sodium ion and a charged carbon: C-O, Na+, C- bonded to the first C.
  struct ModeCase {
    TCGDispMode mode;
    std::vector<std::string> texts;
  } cases[] = {
      {dmSkeleton, {"Na+", "C-"}},
      {dmHeteroOnly, {"OH", "Na+", "C-"}},
      {dmAllAtoms, {"C", "OH", "Na+", "C-"}},
      {dmNumbers, {"1", "2", "3", "4"}},
  };
  for (const ModeCase& c : cases) {
    PixelDrawing d;
    Build(*d.graph.Structure,
          {Atom(6, 0, 0), Atom(8, 100, 0), Charged(Atom(11, 0, 100), 1),
           Charged(Atom(6, 100, 100), -1)},
          {{1, 2}, {1, 4}});
    d.Draw(c.mode);
    // The mode is printed as an integer so a failing case can be identified.
    EXPECT_EQ(Texts(d.canvas), c.texts) << int{c.mode};
  }
}

// --- Bond lines ---

struct BondCase {
  const char* name;
  uint8_t type;
  // The second atom's position; the first atom always sits at the origin.
  float x2, y2;
  std::vector<Line> lines;
};

TEST(DisplayBonds, LinesOfEachType) {
  const BondCase cases[] = {
      {"single", btSingle, 30, 0, {{0, 0, 30, 0}}},
      {"double, horizontal", btDouble, 30, 0, {{0, -2, 30, -2}, {0, 2, 30, 2}}},
      {"double, diagonal", btDouble, 30, 30, {{1, -1, 31, 29}, {-1, 1, 29, 31}}},
      {"triple", btTriple, 30, 0, {{0, 0, 30, 0}, {0, -3, 30, -3}, {0, 3, 30, 3}}},
      {"aromatic", btAromatic, 30, 0, {{0, 0, 30, 0}}},
      {"type 0", 0, 30, 0, {}},
      {"type 5", 5, 30, 0, {}},
  };
  for (const BondCase& c : cases) {
    PixelDrawing d;
    Build(*d.graph.Structure, {Atom(6, 0, 0), Atom(6, c.x2, c.y2)});
    // EnterConn writes the neighbour entry on each side separately with the raw type, so the table
    // holds exactly the type of the case, 0 and 5 included.
    d.graph.Structure->EnterConn(1, 2, c.type);
    d.graph.Structure->EnterConn(2, 1, c.type);
    d.Draw(dmSkeleton);
    EXPECT_EQ(Lines(d.canvas), c.lines) << c.name;
  }
}

TEST(DisplayBonds, AromaticBondIsDashedAndLeavesASolidPen) {
  PixelDrawing d;
  // The pen starts at width 3 so the test can see that the dashed aromatic line is drawn with
  // width 1 and that the canvas pen is left solid at width 1 afterwards.
  d.canvas.GetPen().SetWidth(3);
  Build(*d.graph.Structure, {Atom(6, 0, 0), Atom(6, 30, 0)}, {{1, 2, btAromatic}});
  d.Draw(dmSkeleton);
  const auto calls = d.canvas.CallsOf(coLineTo);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].Pen.GetStyle(), psDash);
  EXPECT_EQ(calls[0].Pen.GetWidth(), 1);
  EXPECT_EQ(d.canvas.GetPen().GetStyle(), psSolid);
  EXPECT_EQ(d.canvas.GetPen().GetWidth(), 1);
}

TEST(DisplayBonds, UnknownBondTypeStillLabelsItsAtoms) {
  PixelDrawing d;
  Build(*d.graph.Structure, {Atom(8, 0, 0), Atom(7, 30, 0)});
  // Type 5 draws no line, yet both atoms must still get their labels in all-atoms mode.
  d.graph.Structure->EnterConn(1, 2, 5);
  d.graph.Structure->EnterConn(2, 1, 5);
  d.Draw(dmAllAtoms);
  EXPECT_TRUE(Lines(d.canvas).empty());
  EXPECT_EQ(Texts(d.canvas).size(), 2u);
}

// --- Shortening ---

struct ShortenCase {
  const char* name;
  Line in;
  // a is the horizontal and b the vertical half-extent of the label box at each end, in pixels.
  std::array<int32_t, 4> box;  // a1, b1, a2, b2
  Line out;
  bool drawn;
};

TEST(DisplayShortening, EndsPulledOutOfTheLabelBoxes) {
  // For the first case the line has slope 0.5 and leaves the 6-wide box through its side at x = 6,
  // y = 3; the second end moves back by the same box to (94, 47). When the pulled ends meet or
  // pass each other ShortenLine returns false, yet the moved coordinates are still written back,
  // as in the crossing case (12, 0) to (-2, 0).
  const ShortenCase cases[] = {
      {"slanted, first end", {0, 0, 100, 50}, {6, 6, 0, 0}, {6, 3, 100, 50}, true},
      {"slanted, second end", {0, 0, 100, 50}, {0, 0, 6, 6}, {0, 0, 94, 47}, true},
      {"steep, through top and bottom", {0, 0, 10, 100}, {6, 6, 6, 6}, {1, 6, 9, 94}, true},
      {"vertical", {10, 0, 10, 40}, {6, 6, 12, 6}, {10, 6, 10, 34}, true},
      {"horizontal, reversed", {50, 0, 0, 0}, {6, 6, 12, 6}, {44, 0, 12, 0}, true},
      {"no labels", {0, 0, 100, 50}, {0, 0, 0, 0}, {0, 0, 100, 50}, true},
      {"overlapping labels cross", {0, 0, 10, 0}, {12, 6, 12, 6}, {12, 0, -2, 0}, false},
      {"ends meet", {0, 0, 12, 0}, {6, 6, 6, 6}, {6, 0, 6, 0}, false},
  };
  for (const ShortenCase& c : cases) {
    // ShortenLine moves the ends through its reference arguments, so a copy of the case's input is
    // passed.
    Line line = c.in;
    const auto [a1, b1, a2, b2] = c.box;
    EXPECT_EQ(TChemGraph::ShortenLine(line[0], line[1], line[2], line[3], a1, b1, a2, b2), c.drawn)
        << c.name;
    EXPECT_EQ(line, c.out) << c.name;
  }
}

struct ShortenDrawCase {
  const char* name;
  TCGDispMode mode;
  std::vector<CTElem> atoms;
  std::vector<Line> lines;
};

TEST(DisplayShortening, BondsStopAtTheLabelsDrawn) {
  // Each end moves in by the label's character count times the 6-pixel unit: "NH3+" gives 24, "OH"
  // 12, "C" 6 and "Ca2+" 24; an unlabelled end stays in place. With two oxygens 20 apart, ends
  // moved by 12 from each side cross, so no line is drawn.
  const ShortenDrawCase cases[] = {
      // Skeleton mode labels only the ammonium nitrogen, so only its end is shortened,
      // whichever atom comes first.
      {"skeleton, nitrogen first",
       dmSkeleton,
       {Charged(Atom(7, 0, 0), 1), Atom(8, 100, 0)},
       {{24, 0, 100, 0}}},
      {"skeleton, oxygen first",
       dmSkeleton,
       {Atom(8, 100, 0), Charged(Atom(7, 0, 0), 1)},
       {{100, 0, 24, 0}}},
      {"hetero: both ends",
       dmHeteroOnly,
       {Charged(Atom(7, 0, 0), 1), Atom(8, 100, 0)},
       {{24, 0, 88, 0}}},
      {"hetero: carbon end kept", dmHeteroOnly, {Atom(6, 0, 0), Atom(8, 100, 0)}, {{0, 0, 88, 0}}},
      {"all atoms: carbon end too", dmAllAtoms, {Atom(6, 0, 0), Atom(8, 100, 0)}, {{6, 0, 88, 0}}},
      {"charge digits count",
       dmAllAtoms,
       {Charged(Atom(20, 0, 0), 2), Atom(6, 100, 0)},
       {{24, 0, 94, 0}}},
      {"labels overlap: no line", dmAllAtoms, {Atom(8, 0, 0), Atom(8, 20, 0)}, {}},
  };
  for (const ShortenDrawCase& c : cases) {
    PixelDrawing d;
    Build(*d.graph.Structure, c.atoms, {{1, 2}});
    d.Draw(c.mode);
    EXPECT_EQ(Lines(d.canvas), c.lines) << c.name;
  }
}

TEST(DisplayShortening, NumbersModeCountsDigits) {
  PixelDrawing d;
  // All atoms but 7 and 12 share one spot and carry no bonds; only the 7-12 bond is drawn, so its
  // ends show the width of the number labels "7" (6 pixels) and "12" (12 pixels).
  std::vector<CTElem> atoms(12, Atom(6, 50, 50));
  atoms[6] = Atom(6, 0, 0);
  atoms[11] = Atom(6, 100, 0);
  Build(*d.graph.Structure, atoms, {{7, 12}});
  d.Draw(dmNumbers);
  EXPECT_EQ(Lines(d.canvas), (std::vector<Line>{{6, 0, 88, 0}}));
  EXPECT_EQ(Texts(d.canvas)[11], "12");
}

// A font size below 0 writes labels of no size; their box used to turn negative and push the
// bond ends outward, at a large scale past the range of pixels.
TEST(DisplayShortening, NegativeFontSizeStillPullsEndsIn) {
  PixelDrawing d;
  // A negative font size makes the label unit 1 pixel, so "OH" pulls each end in by only 2.
  d.canvas.GetFont().SetSize(-10);
  Build(*d.graph.Structure, {Atom(8, 0, 0), Atom(8, 30, 0)}, {{1, 2}});
  d.Draw(dmAllAtoms);
  EXPECT_EQ(Lines(d.canvas), (std::vector<Line>{{2, 0, 28, 0}}));  // "OH": 2 units of 1 pixel
}

// --- Per-atom colour and style ---

TEST(DisplayAttributes, OwnColourOnTheLabelOnly) {
  PixelDrawing d;
  Build(*d.graph.Structure, {Atom(6, 0, 0), Atom(6, 50, 0), Atom(8, 100, 0)}, {{1, 2}, {2, 3}});
  // A fresh atom has no own colour and no display attribute, both reading as 0.
  EXPECT_EQ(d.graph.GetAtColor(3), 0u);
  EXPECT_EQ(d.graph.GetVisAttrib(3), 0);
  d.Draw(dmHeteroOnly);
  // Without an own colour the oxygen label is drawn in clMaroon.
  EXPECT_EQ(d.canvas.CallsOf(coTextOut)[0].Font.GetColor(), clMaroon);

  d.graph.SetAtColor(3, clRed);
  EXPECT_EQ(d.graph.GetAtColor(3), clRed);
  d.canvas.Clear();
  d.Draw(dmHeteroOnly);
  EXPECT_EQ(d.canvas.CallsOf(coTextOut)[0].Font.GetColor(), clRed);
  // The bond lines stay clMaroon after the atom gets red, so the own colour reaches only the
  // label.
  for (const TCanvasCall& line : d.canvas.CallsOf(coLineTo))
    EXPECT_EQ(line.Pen.GetColor(), clMaroon);
}

TEST(DisplayAttributes, ColourKeepsItsLow24Bits) {
  TChemGraph graph;
  Build(*graph.Structure, {Atom(6)});
  graph.SetVisAttrib(1, 5);
  // Colour and attribute share AtDispAtb: 0xFF00000F keeps only its low 24 bits, 0x00000F, and
  // attribute 5 sits in the top bits, giving 0x5000000F.
  graph.SetAtColor(1, 0xFF00000F);
  EXPECT_EQ(graph.GetAtColor(1), 0x00000Fu);
  EXPECT_EQ(graph.GetVisAttrib(1), 5);
  EXPECT_EQ(static_cast<uint32_t>(graph.Structure->GetAtomEntries(1).AtDispAtb), 0x5000000Fu);
}

TEST(DisplayAttributes, OutsideTheTableIgnored) {
  TChemGraph graph;
  Build(*graph.Structure, {Atom(6)});
  const CTElem before = graph.Structure->GetAtomEntries(1);
  // Indices 0 and 2 lie outside the table: setters change nothing, checked below against the saved
  // entry, and getters read 0.
  for (int32_t index : {0, 2}) {
    graph.SetAtColor(index, clRed);
    graph.SetVisAttrib(index, 1);
    EXPECT_EQ(graph.GetAtColor(index), 0u);
    EXPECT_EQ(graph.GetVisAttrib(index), 0);
  }
  EXPECT_EQ(graph.Structure->GetAtomEntries(1), before);
}

struct StyleCase {
  uint8_t attrib;
  bool bold, italic, inverse;
  TColor label;  // the colour the label's text or box takes
};

TEST(DisplayAttributes, StylesOfTheLabel) {
  // Attribute 1 makes the label bold, 3 adds inverse to bold, 4 makes it italic, and 8 turns the
  // label back to clMaroon instead of the atom's own red.
  const StyleCase cases[] = {
      {0, false, false, false, clRed},    {1, true, false, false, clRed},
      {3, true, false, true, clRed},      {4, false, true, false, clRed},
      {8, false, false, false, clMaroon}, {9, true, false, false, clMaroon},
  };
  for (const StyleCase& c : cases) {
    PixelDrawing d;
    // The canvas font starts italic, so attribute 0 giving a non-italic label shows that the style
    // comes from the attribute, not from the canvas.
    d.canvas.GetFont().SetStyle({fsItalic});
    Build(*d.graph.Structure, {Atom(8, 20, 20)});
    d.graph.SetAtColor(1, clRed);
    d.graph.SetVisAttrib(1, c.attrib);
    d.Draw(dmAllAtoms);
    const TCanvasCall text = d.canvas.CallsOf(coTextOut).at(0);
    const int attrib = c.attrib;
    EXPECT_EQ(text.Font.GetStyle().Contains(fsBold), c.bold) << attrib;
    EXPECT_EQ(text.Font.GetStyle().Contains(fsItalic), c.italic) << attrib;
    EXPECT_EQ(text.Brush.GetStyle() == bsSolid, c.inverse) << attrib;
    EXPECT_EQ(c.inverse ? text.Brush.GetColor() : text.Font.GetColor(), c.label) << attrib;
    // An inverse label is drawn as a solid box in the label colour with its text in the graph's
    // background colour.
    if (c.inverse) {
      EXPECT_EQ(text.Font.GetColor(), d.graph.GetColorBkg()) << attrib;
    }
  }
}

// --- Extreme input ---

// Drawings at the ends of the number ranges keep every pixel within +-(2^30 - 1), where the
// difference of two still fits an int32; each of these overflowed in that difference before.
TEST(DisplayExtremes, PixelsStayInRange) {
  // kRange is 2^30 - 1, so the difference of any two pixels stays within int32.
  constexpr int32_t kRange = (1 << 30) - 1, kMax = INT32_MAX;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::vector<CTElem> atoms;
    std::function<void(TChemGraph&, TRecordingCanvas&)> draw;
  };
  const Case cases[] = {
      {"negative font size at a huge scale",
       {Atom(8, -1, 0), Atom(8, 1, 0)},
       [](TChemGraph& g, TRecordingCanvas& c) {
         c.GetFont().SetSize(-10);
         g.DrawMolRaw(dmAllAtoms, 1e18, 0, 0, false, c);
       }},
      // The infinite x and the negative y scale put the offset, and the labels, at -infinity.
      {"infinite atom in a box upside down",
       {Atom(8, -kInf, 0), Atom(8, 1e37f, 1e37f)},
       [](TChemGraph& g, TRecordingCanvas& c) {
         g.ShowMoleculeInABox(c, dmHeteroOnly, 270, 200, 300, 0, 0);
       }},
      {"box over the whole int32 range",
       {Atom(8, 0, 0), Atom(8, 1, 1)},
       [](TChemGraph& g, TRecordingCanvas& c) {
         g.ShowMoleculeInABox(c, dmAllAtoms, -kMax - 1, -kMax - 1, kMax, kMax, 0);
       }},
      {"clip rectangle at the end of the int32 range",
       {Atom(8, 0, 0), Atom(8, 30, 0)},
       [](TChemGraph& g, TRecordingCanvas& c) {
         for (const TDirection side : {diLeft, diTop, diRight, diBottom})
           g.SetClipBoundary(side, side < diRight ? kMax - 2 : kMax);
         g.DrawMolRaw(dmAllAtoms, 1, 0, 0, true, c);
       }},
  };
  for (const Case& c : cases) {
    TChemGraph graph;
    TRecordingCanvas canvas;
    // A double bond is used so that side lines, which sit off the atom pixels, are drawn too.
    Build(*graph.Structure, c.atoms, {{1, 2, btDouble}});
    c.draw(graph, canvas);
    EXPECT_FALSE(canvas.GetCalls().empty()) << c.name;
    for (const TCanvasCall& call : canvas.GetCalls())
      for (const int32_t v : call.Args) {
        // Labels and side lines may reach a few pixels past the last atom pixel.
        EXPECT_LE(std::abs(int64_t{v}), kRange + 64) << c.name << ": " << call;
      }
  }
}

// --- Clipping and canvas state ---

TEST(DisplayClipping, LabelsNearTheEdgeLeftOutAndEndsKeptInside) {
  PixelDrawing d;
  // In hetero mode with clipping, the oxygen at x = 30 sits too near the edge and gets no label,
  // while the carbon end at x = 2 is drawn from x = 4 and the far end stops at 388, 12 pixels
  // short of the labelled oxygen.
  Build(*d.graph.Structure, {Atom(8, 30, 300), Atom(6, 2, 300), Atom(8, 400, 300)}, {{2, 3}});
  d.Draw(dmHeteroOnly, true);
  EXPECT_EQ(Texts(d.canvas), (std::vector<std::string>{"OH"}));
  EXPECT_EQ(Lines(d.canvas), (std::vector<Line>{{4, 300, 388, 300}}));
  // With the right boundary at 300 the oxygen at 400 loses its label and the line stops at 296.
  d.graph.SetClipBoundary(diRight, 300);
  EXPECT_EQ(d.graph.GetClipBoundary(diRight), 300);
  d.canvas.Clear();
  d.Draw(dmHeteroOnly, true);
  EXPECT_TRUE(Texts(d.canvas).empty());
  EXPECT_EQ(Lines(d.canvas), (std::vector<Line>{{4, 300, 296, 300}}));
}

TEST(DisplayCanvasState, ShowMoleculeInABoxGivesBackPenAndBrush) {
  TChemGraph graph;
  TRecordingCanvas canvas;
  canvas.GetPen().SetColor(clBlue);
  canvas.GetBrush().SetColor(clWhite);
  canvas.GetBrush().SetStyle(bsSolid);
  canvas.GetFont().SetColor(clGreen);
  Build(*graph.Structure, {Atom(8, 0, 0), Atom(6, 1.4f, 0)}, {{1, 2}});
  // The last argument 30 sets the scale so the bond of length 1.4 spans 30 pixels, as the scale
  // check below shows.
  graph.ShowMoleculeInABox(canvas, dmHeteroOnly, 0, 0, 300, 200, 30);
  EXPECT_FALSE(canvas.GetCalls().empty());
  EXPECT_EQ(canvas.GetPen().GetColor(), clBlue);
  EXPECT_EQ(canvas.GetBrush().GetColor(), clWhite);
  EXPECT_EQ(canvas.GetBrush().GetStyle(), bsSolid);
  EXPECT_EQ(canvas.GetFont().GetColor(), clGreen);
  // Pen, brush and font colour are restored by the call, but the font name and size it set are
  // left on the canvas.
  EXPECT_EQ(canvas.GetFont().GetName(), "Courier New");
  EXPECT_EQ(canvas.GetFont().GetSize(), 10);  // Round(1.4 / 5 * 30 / 1.4) + 4
  EXPECT_NEAR(graph.GetTransForm().Scale, 30 / 1.4, 1e-5);
}

TEST(DisplayCanvasState, ShowMoleculeInABoxOfAnEmptyTableDrawsNothing) {
  TChemGraph graph;
  TRecordingCanvas canvas;
  graph.ShowMoleculeInABox(canvas, dmSkeleton, 0, 0, 300, 200, 30);
  EXPECT_TRUE(canvas.GetCalls().empty());
  // Even with nothing to draw, the graph's transform is set to what FitTransform gives for the
  // box's size, its centre (150, 100) and the same last argument.
  EXPECT_EQ(graph.GetTransForm(), graph.FitTransform(300, 200, 150, 100, 30).Transform);
}

}  // namespace
}  // namespace bex
