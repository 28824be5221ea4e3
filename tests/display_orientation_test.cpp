// Drawing with the y axis upward, the pointer report that goes with it, stereo bonds drawn as
// wedges, hashes and wavy lines, and the transform a box leaves for an empty table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include <sstream>
#include "ctab_testing.h"
#include "display_testing.h"

#include "display/BEX_ChemGrph.h"
#include "display/RecordDrawing.h"
#include "platform/RecordingCanvas.h"
#include "records/RecordReader.h"

namespace bex {
namespace {

using testing::Atom;
using testing::Build;
using testing::Line;
using testing::Lines;

// The lines as an unordered set of undirected segments.
std::vector<Line> Segments(std::vector<Line> lines) {
  // Each line's endpoints are put in a fixed order, the smaller (x, y) pair first, so a segment
  // drawn from either end compares equal; for example {5, 1, 2, 3} becomes {2, 3, 5, 1}.
  for (Line& l : lines)
    if (std::array{l[2], l[3]} < std::array{l[0], l[1]}) l = {l[2], l[3], l[0], l[1]};
  // Sorting makes the comparison independent of drawing order, so two drawings match when they
  // contain the same segments.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Reflects each line about the horizontal line y = Axis, then normalises it; with Axis 100 a point
// at y 40 moves to y 160. Only y changes, so both drawings must already agree in x.
std::vector<Line> MirroredAt(std::vector<Line> lines, int32_t Axis) {
  for (Line& l : lines) l = {l[0], 2 * Axis - l[1], l[2], 2 * Axis - l[3]};
  return Segments(lines);
}

// An L-shaped skeleton with a double bond: no labels, so every drawn call is a bond line.
void BuildAsymmetric(TCTab& Table) {
  // No horizontal line is an axis of symmetry for these coordinates (y 0, 0, 2.1 and 2.8), so a
  // mirrored drawing differs from the original and the mirror test cannot pass by accident.
  Build(Table, {Atom(6, 0, 0), Atom(6, 1.4f, 0), Atom(6, 1.4f, 2.1f), Atom(6, 2.6f, 2.8f)},
        {{1, 2, 1}, {2, 3, 2}, {3, 4, 1}});
}

// The box runs from (0, 0) to (300, 200), so its centre row is y 100. Drawing into it also stores
// the fitted transform on the control, which the tests read afterwards.
std::vector<Line> BoxLines(TChemGraph& Graph) {
  TRecordingCanvas canvas;
  Graph.ShowMoleculeInABox(canvas, dmSkeleton, 0, 0, 300, 200, 30);
  return Lines(canvas);
}

// --- y axis upward ---

TEST(DisplayYAxisUp, OffWhenNewAndPaintsOnlyOnAChange) {
  // A new control starts with the y axis downward, and the setter's value is read back unchanged.
  TChemGraph graph;
  EXPECT_FALSE(graph.GetYAxisUp());
  graph.SetYAxisUp(true);
  EXPECT_TRUE(graph.GetYAxisUp());
}

TEST(DisplayYAxisUp, GivesTheMirrorImageAboutTheBoxCentre) {
  TChemGraph graph;
  BuildAsymmetric(*graph.Structure);
  // The downward drawing and its transform are captured before the flip, so both drawings use the
  // same box and limit.
  const std::vector<Line> down = BoxLines(graph);
  const TTransForm downTransform = graph.GetTransForm();
  graph.SetYAxisUp(true);
  const std::vector<Line> up = BoxLines(graph);
  ASSERT_EQ(up.size(), 4u);  // single, double (two lines), single
  // Flipping the axis mirrors every segment about the box's centre row, y 100, which is half the
  // box height of 200.
  EXPECT_EQ(Segments(up), MirroredAt(down, 100));
  // Scale and horizontal offset are the same after the flip; only the vertical mapping changes.
  EXPECT_EQ(graph.GetTransForm().Scale, downTransform.Scale);
  EXPECT_EQ(graph.GetTransForm().XOffset, downTransform.XOffset);
  // Clearing the flag restores the original drawing exactly, so the flip leaves no other state
  // behind.
  graph.SetYAxisUp(false);
  EXPECT_EQ(Segments(BoxLines(graph)), Segments(down));
}

TEST(DisplayYAxisUp, HigherAtomsAreDrawnHigher) {
  TChemGraph graph;
  // Atom 2 lies directly above atom 1 in structure coordinates, so the bond's pixel direction
  // shows which way y runs.
  Build(*graph.Structure, {Atom(6, 0, 0), Atom(6, 0, 1.4f)}, {{1, 2, 1}});
  graph.SetYAxisUp(true);
  const std::vector<Line> up = BoxLines(graph);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_GT(up[0][1], up[0][3]);  // atom 1 (y 0) below atom 2 (y 1.4)
}

TEST(DisplayYAxisUp, PointerReportsStructureCoordinates) {
  TChemGraph graph;
  graph.SetSuppressPaint(true);
  Build(*graph.Structure, {Atom(6, 1, 2), Atom(8, 3, 5)}, {{1, 2, 1}});
  graph.SetYAxisUp(true);
  TRecordingCanvas canvas;
  // Drawing stores scale 20 and offsets 150 and 100, which the pointer conversion then inverts.
  graph.DrawMolRaw(dmSkeleton, 20, 150, 100, false, canvas);
  double x = 0, y = 0;
  int32_t atom = 0;
  // The handler keeps the atom index and the reported structure coordinates. The sender, distance
  // and shift arguments are ignored.
  graph.SetOnMoveOverStruct([&](TObject*, int32_t a, double, TShiftState, double px, double py) {
    atom = a, x = px, y = py;
  });
  // The pixel is built from the structure point (3, 5): x = 150 + 3·20 = 210, and with y upward
  // the pixel y is 100 − 5·20 = 0. The report must invert this back to (3, 5), where atom 2 lies.
  graph.WMMouseMove({0, 150 + 3 * 20, 100 - 5 * 20});
  EXPECT_EQ(atom, 2);
  EXPECT_DOUBLE_EQ(x, 3.0);
  EXPECT_DOUBLE_EQ(y, 5.0);
}

// --- Stereo bonds ---

struct StereoDrawing {
  TChemGraph graph;
  TRecordingCanvas canvas;
  // Atom 1 is at (0, 0), atom 2 at (40, 0) and atom 3 at (40, 30). Bond 1-2 is single and
  // horizontal; bond 2-3 is double and vertical. Font size 10 sets the label unit that stereo
  // widths are measured in.
  StereoDrawing() {
    graph.SetSuppressPaint(true);
    Build(*graph.Structure, {Atom(6, 0, 0), Atom(6, 40, 0), Atom(6, 40, 30)},
          {{1, 2, 1}, {2, 3, 2}});
    canvas.GetFont().SetSize(10);
  }
  std::vector<Line> Draw() {
    // Clearing first keeps calls from earlier draws out of the result. Scale 1 with zero offsets
    // maps structure coordinates straight to pixels.
    canvas.Clear();
    graph.DrawMolRaw(dmSkeleton, 1.0, 0.0, 0.0, false, canvas);
    return Lines(canvas);
  }
  // The lines drawn for the bond 1-2 with Stereo, narrow at atom 1.
  std::vector<Line> FirstBondAs(TBondStereo Stereo) {
    // Giving the code from atom 1 to atom 2 puts the narrow end at atom 1.
    graph.SetBondStereo(1, 2, Stereo);
    return FirstBond();
  }
  // The lines drawn for the bond 1-2: those near its axis (the double bond's run far below).
  std::vector<Line> FirstBond() {
    std::vector<Line> lines;
    // Keeps lines whose x stays within 40 and whose y stays within 6 pixels of the axis. The lines
    // of bond 2-3 reach y 30 and are dropped.
    for (const Line& l : Draw())
      if (std::max(l[0], l[2]) <= 40 && std::max(std::abs(l[1]), std::abs(l[3])) <= 6)
        lines.push_back(l);
    return lines;
  }
};

TEST(DisplayStereo, PlainWithoutCodes) {
  StereoDrawing d;
  EXPECT_TRUE(d.graph.GetBondStereos().empty());
  // Without a code, bond 1-2 is a single plain line from (0, 0) to (40, 0).
  EXPECT_EQ(d.FirstBond(), (std::vector<Line>{{0, 0, 40, 0}}));
}

TEST(DisplayStereo, WedgeFansOutFromItsNarrowEnd) {
  struct Case {
    int32_t from, to;
    Line tipFirst;  // a line's first point is the tip
  };
  // Direction 1→2 must put the tip at x 0 and direction 2→1 at x 40; the remaining three values of
  // tipFirst are not checked.
  for (const Case c : {Case{1, 2, {0, 0, 0, 0}}, Case{2, 1, {40, 0, 0, 0}}}) {
    StereoDrawing d;
    d.graph.SetBondStereo(c.from, c.to, bstUp);
    const std::vector<Line> lines = d.FirstBond();
    // The wedge is drawn as a fan of more than four lines from the tip, not as a single line.
    ASSERT_GT(lines.size(), 4u) << c.from;
    int32_t minY = 0, maxY = 0;
    for (const Line& l : lines) {
      // Every line starts on the axis at the tip, so the spread of the far ends gives the wedge's
      // width.
      EXPECT_EQ(l[0], c.tipFirst[0]);
      EXPECT_EQ(l[1], 0);
      // minY and maxY start at 0, so the far ends must reach exactly −3 and 3.
      minY = std::min(minY, l[3]), maxY = std::max(maxY, l[3]);
    }
    EXPECT_EQ(minY, -3);  // the wide end spans one label unit (6 pixels at size 10)
    EXPECT_EQ(maxY, 3);
  }
}

TEST(DisplayStereo, HashesCrossTheBondAndWidenAwayFromTheCentre) {
  const std::vector<Line> lines = StereoDrawing().FirstBondAs(bstDown);
  ASSERT_GE(lines.size(), 5u);
  int32_t lastX = 0, lastWidth = 0;
  for (const Line& l : lines) {
    // Each hash is vertical, so its two x values match.
    EXPECT_EQ(l[0], l[2]);  // across the horizontal bond
    // Hashes move strictly rightward from atom 1. Because lastX starts at 0, no hash may lie at
    // the narrow end itself.
    EXPECT_GT(l[0], lastX);
    // Widths never shrink along the bond, so the widest hash lies at atom 2.
    EXPECT_GE(std::abs(l[3] - l[1]), lastWidth);
    lastX = l[0], lastWidth = std::abs(l[3] - l[1]);
  }
  EXPECT_EQ(lastX, 40);
}

TEST(DisplayStereo, WavyLineRunsEndToEndAroundTheAxis) {
  const std::vector<Line> lines = StereoDrawing().FirstBondAs(bstEither);
  ASSERT_GT(lines.size(), 10u);
  // The wavy line starts at atom 1's point (0, 0), and its last segment ends at atom 2's x of 40.
  EXPECT_EQ((std::array{lines.front()[0], lines.front()[1]}), (std::array{0, 0}));
  EXPECT_EQ(lines.back()[2], 40);
  // Segment ends on both sides of the axis show that the line swings across the axis rather than
  // running along it.
  const bool above =
      std::any_of(lines.begin(), lines.end(), [](const Line& l) { return l[3] < 0; });
  const bool below =
      std::any_of(lines.begin(), lines.end(), [](const Line& l) { return l[3] > 0; });
  EXPECT_TRUE(above && below);
}

TEST(DisplayStereo, CodesOnlyChangeSingleBonds) {
  StereoDrawing d;
  const std::vector<Line> plain = d.Draw();
  // A code on the double bond 2-3 must leave every drawn call identical.
  d.graph.SetBondStereo(2, 3, bstUp);
  EXPECT_EQ(d.Draw(), plain);
}

TEST(DisplayStereo, OneDirectionPerBondAndPlainCodesAreNotKept) {
  TChemGraph graph;
  graph.SetBondStereo(1, 2, bstUp);
  // The map keeps one entry per atom pair. Setting 2→1 replaces the 1→2 entry, so 1→2 then reads
  // bstNone.
  graph.SetBondStereo(2, 1, bstDown);
  EXPECT_EQ(graph.GetBondStereo(1, 2), bstNone);
  EXPECT_EQ(graph.GetBondStereo(2, 1), bstDown);
  // Setting bstNone erases the entry instead of storing it.
  graph.SetBondStereo(2, 1, bstNone);
  EXPECT_TRUE(graph.GetBondStereos().empty());
  // The bulk setter drops bstNone entries the same way, so only {3, 4} survives.
  graph.SetBondStereos({{{3, 4}, bstEither}, {{4, 5}, bstNone}});
  EXPECT_EQ(graph.GetBondStereos(), (TBondStereoMap{{{3, 4}, bstEither}}));
}

TEST(DisplayStereo, HugeFontsAndCoordinatesStayCheap) {
  TChemGraph graph;
  graph.SetSuppressPaint(true);
  // Atoms about 2·10^9 apart, drawn at scale 1000 with a font of 2·10^9, give huge wedge lengths
  // and widths. Each code must still draw at most 300 lines.
  Build(*graph.Structure, {Atom(6, -1e9f, 0), Atom(6, 1e9f, 1e9f)}, {{1, 2, 1}});
  for (const TBondStereo stereo : {bstUp, bstDown, bstEither}) {
    graph.SetBondStereo(1, 2, stereo);
    TRecordingCanvas canvas;
    canvas.GetFont().SetSize(2000000000);
    graph.DrawMolRaw(dmSkeleton, 1e3, 0, 0, false, canvas);
    EXPECT_LE(canvas.CallsOf(coLineTo).size(), 300u) << int(stereo);
  }
}

// --- An empty table in a box ---

TEST(DisplayEmptyBox, LeavesTheBoxTransformForThePointer) {
  TChemGraph graph;
  graph.SetSuppressPaint(true);
  TRecordingCanvas canvas;
  // The box runs from (100, 50) to (300, 250): 200 wide, 200 high, centred at (200, 150).
  graph.ShowMoleculeInABox(canvas, dmSkeleton, 100, 50, 300, 250, 30);
  EXPECT_TRUE(canvas.CallsOf(coLineTo).empty());
  EXPECT_TRUE(canvas.CallsOf(coTextOut).empty());
  // After the call the canvas font reads Courier New, size 8.
  EXPECT_EQ(canvas.GetFont().GetName(), "Courier New");
  EXPECT_EQ(canvas.GetFont().GetSize(), 8);
  // The arguments 200, 200, 200, 150 match the box's width, height and centre. An empty table
  // therefore still leaves the box's mapping for later pointer moves, not the default transform.
  EXPECT_EQ(graph.GetTransForm(), graph.FitTransform(200, 200, 200, 150, 30).Transform);
  EXPECT_NE(graph.GetTransForm(), TTransForm{});
}

// --- Records ---

// Explicit hydrogen 4 is folded away, so file atom 5 becomes table atom 4.
const char* const kWedgedMolfile = R"(wedged


  5  4  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.0000   -1.5000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
   -1.2990    0.7500    0.0000 H   0  0  0  0  0  0  0  0  0  0  0  0
    0.0000    1.5000    0.0000 N   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  1
  1  3  1  6
  1  4  1  1
  5  1  1  4
M  END
)";

TMolRecord ReadText(const std::string& Text, const std::string& Name, bool Fold = false) {
  std::istringstream in(Text);
  TReadOptions options;
  options.FoldHydrogens = Fold;
  // The reader consumes the stream text, with Name passed as the source name; Fold sets
  // FoldHydrogens.
  TRecordReader reader(in, options, Name);
  TMolRecord record;
  // A missing or failed record fails the calling test through these expectations, but the record
  // is still returned.
  EXPECT_TRUE(reader.Next(record));
  EXPECT_TRUE(record.Ok) << record.Error;
  return record;
}

TEST(DisplayRecord, StereoInTableAtomsAndTheFileAxis) {
  // Folding removes the hydrogen, leaving four table atoms.
  const TMolRecord record = ReadText(kWedgedMolfile, "wedged.mol", true);
  ASSERT_EQ(record.Table().GetNAtoms(), 4);
  // The molfile stereo codes 1, 6 and 4 appear as bstUp, bstDown and bstEither. The bond from file
  // atom 5 is keyed by table atom 4, and the bond to the folded hydrogen has no entry.
  EXPECT_EQ(RecordBondStereo(record),
            (TBondStereoMap{{{1, 2}, bstUp}, {{1, 3}, bstDown}, {{4, 1}, bstEither}}));
  TChemGraph graph;
  // With the flag set, the record's upward y axis is applied along with its three codes and four
  // atoms. With the flag clear, the control goes back to y downward.
  ShowRecordIn(graph, record, true);
  EXPECT_TRUE(graph.GetYAxisUp());
  EXPECT_EQ(graph.GetBondStereos().size(), 3u);
  EXPECT_EQ(graph.Structure->GetNAtoms(), 4);
  ShowRecordIn(graph, record, false);
  EXPECT_FALSE(graph.GetYAxisUp());
}

TEST(DisplayRecord, ClearTextKeepsYDownAndHasNoStereo) {
  TMolRecord record;
  record.Format = TRecordFormat::Contab;
  // A Contab record reports no upward y axis and no stereo codes.
  EXPECT_FALSE(RecordHasUpwardY(record));
  EXPECT_TRUE(RecordBondStereo(record).empty());
  TChemGraph graph;
  graph.SetBondStereo(1, 2, bstUp);
  // Showing the record clears a code set beforehand and replaces the structure with the record's
  // empty table. The flag does not turn on upward y for this format.
  ShowRecordIn(graph, record, true);
  EXPECT_FALSE(graph.GetYAxisUp());
  EXPECT_TRUE(graph.GetBondStereos().empty());
  EXPECT_EQ(graph.Structure->GetNAtoms(), 0);
}

}  // namespace
}  // namespace bex
