// The drawing target: a decoded table (coordinates, charges, label colours and styles) drawn
// onto recording canvases fitted into a box, with a given transform (clipped or not) and as the
// whole control, in every display mode and frame style. Drawing leaves the table and the canvas
// settings as they were, labels no more atoms than there are, and keeps the lines of a fitted
// structure of finite coordinates inside their box.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "display/BEX_ChemGrph.h"
#include "drawing_fuzzing.h"
#include "invariants.h"
#include "platform/RecordingCanvas.h"
#include "table_builder.h"

namespace chemdesk_fuzz {

namespace {

// Pixels are kept to +-(2^30 - 1); labels and side lines reach a little beyond.
constexpr int32_t kPixelRange = (1 << 30) - 1;
constexpr int64_t kPixelLimit = int64_t{kPixelRange} + (1 << 20);
// The side lines of a double or triple bond and rounding may reach this far past a box.
constexpr double kLineSlack = 4;

struct Settings {
  bex::TCGDispMode Mode;
  bool Clip;
};

Settings DecodeControl(FuzzBytes& In, bex::TChemGraph& Graph) {
  const uint8_t bits = In.Byte();
  Graph.SetDrawAsIs((bits & 0x08) != 0);
  Graph.SetColorScheme((bits & 0x10) != 0 ? bex::csSystem : bex::csClassic);
  Graph.SetFrameStyle(static_cast<bex::TFrameStyle>((bits >> 5) % 6));
  Graph.SetDispMode(static_cast<bex::TCGDispMode>(bits & 3));
  Graph.SetColorBakG(static_cast<bex::TColor>(In.Int32()));
  Graph.SetMolColor(static_cast<bex::TColor>(In.Int32()));
  return {Graph.GetDisplayMode(), (bits & 0x04) != 0};
}

// Per atom a style byte (bits 0..3 as SetVisAttrib takes them; bit 7: an own colour follows),
// which the getters give back.
void DecodeLooks(FuzzBytes& In, bex::TChemGraph& Graph) {
  for (int32_t i = 1; i <= Graph.Structure->GetNAtoms(); ++i) {
    const uint8_t style = In.Byte();
    bex::TColor colour = 0;
    if ((style & 0x80) != 0) {
      colour = static_cast<bex::TColor>(In.Int32());
      Graph.SetAtColor(i, colour);
    }
    Graph.SetVisAttrib(i, style & 0x0F);
    Require(Graph.GetVisAttrib(i) == (style & 7), "label style read back");
    Require(Graph.GetAtColor(i) == (colour & bex::kDispColorMask), "label colour read back");
  }
}

// The label looks of atoms outside the table read as 0 and cannot be set.
void TouchOutside(bex::TChemGraph& Graph) {
  for (const int32_t outside : {0, Graph.Structure->GetNAtoms() + 1}) {
    Graph.SetAtColor(outside, 0xFFFFFF);
    Graph.SetVisAttrib(outside, 0x0F);
    Require(Graph.GetAtColor(outside) == 0 && Graph.GetVisAttrib(outside) == 0,
            "looks outside the table");
  }
}

bool FiniteDrawing(const bex::TCTab& Table) {
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i)
    if (!std::isfinite(Table.GetCoords(i, 1)) || !std::isfinite(Table.GetCoords(i, 2)))
      return false;
  return true;
}

// Where the lines of a drawing must stay: Area, widened by Slack pixels.
struct Bounds {
  bex::TRect Area;
  double Slack = kLineSlack;
  bool Hold(double X, double Y) const {
    return X >= Area.Left - Slack && X <= Area.Right + Slack && Y >= Area.Top - Slack &&
           Y <= Area.Bottom + Slack;
  }
};

// A fitted drawing may miss its box by the rounding of its transform, pixel = x * Scale +
// Offset, whose terms can dwarf the box: atoms all on one far point get a scale of the box
// size, so x * Scale and Offset nearly cancel.
double FitSlack(const bex::TChemGraph& Graph) {
  const bex::TTransForm& t = Graph.GetTransForm();
  double largest = std::max(std::abs(t.XOffset), std::abs(t.YOffset));
  for (int32_t i = 1; i <= Graph.Structure->GetNAtoms(); ++i)
    for (int d = 1; d <= 2; ++d)
      largest = std::max(largest, std::abs(Graph.Structure->GetCoords(i, d) * t.Scale));
  return kLineSlack + largest * 1e-13;
}

// Every coordinate stays in the pixel range, no more labels are written than atoms (or the
// one text of an empty control), and with Lines every line lies inside them.
void CheckCalls(const bex::TRecordingCanvas& Canvas, int32_t NAtoms,
                const std::optional<Bounds>& Lines, const std::string& What) {
  int32_t texts = 0;
  for (const bex::TCanvasCall& call : Canvas.GetCalls()) {
    for (const int32_t v : call.Args)
      Require(std::abs(int64_t{v}) <= kPixelLimit, What + ": wild coordinate " + std::to_string(v));
    if (call.Op == bex::coTextOut) ++texts;
    if (call.Op == bex::coLineTo && Lines)
      Require(Lines->Hold(call.Args[0], call.Args[1]) && Lines->Hold(call.Args[2], call.Args[3]),
              What + ": a line leaves its box");
  }
  Require(texts <= std::max(NAtoms, 1), What + ": more labels than atoms");
}

struct CanvasSettings {
  explicit CanvasSettings(const bex::TCanvas& Canvas)
      : PenColor(Canvas.GetPen().GetColor()),
        BrushColor(Canvas.GetBrush().GetColor()),
        FontColor(Canvas.GetFont().GetColor()),
        PenMode(Canvas.GetPen().GetMode()),
        BrushStyle(Canvas.GetBrush().GetStyle()) {}
  bool operator==(const CanvasSettings&) const = default;
  bex::TColor PenColor, BrushColor, FontColor;
  bex::TPenMode PenMode;
  bex::TBrushStyle BrushStyle;
};

// A canvas whose settings differ from every default, so that a forgotten restore shows.
void Prepare(bex::TRecordingCanvas& Canvas) {
  Canvas.GetPen().SetColor(0x123456);
  Canvas.GetBrush().SetColor(0x654321);
  Canvas.GetBrush().SetStyle(bex::bsSolid);
  Canvas.GetFont().SetColor(0x0A0B0C);
}

// Boxes and clip rectangles take effect as far as pixels reach.
bex::TRect CutToPixels(const bex::TRect& Area) {
  const auto cut = [](int32_t V) { return std::clamp(V, -kPixelRange, kPixelRange); };
  return {cut(Area.Left), cut(Area.Top), cut(Area.Right), cut(Area.Bottom)};
}

std::optional<Bounds> BoundsIf(bool Checked, const bex::TRect& Area, double Slack = kLineSlack) {
  if (Checked && Area.Right > Area.Left && Area.Bottom > Area.Top) return Bounds{Area, Slack};
  return std::nullopt;
}

void DrawInABox(FuzzBytes& In, bex::TChemGraph& Graph, const Settings& S, bool Finite) {
  const bex::TRect box{In.Int32(), In.Int32(), In.Int32(), In.Int32()};
  const int32_t maxBond = In.Int16();
  bex::TRecordingCanvas canvas;
  Prepare(canvas);
  const CanvasSettings before(canvas);
  Graph.ShowMoleculeInABox(canvas, S.Mode, box.Left, box.Top, box.Right, box.Bottom, maxBond);
  Require(CanvasSettings(canvas) == before, "the box drawing restores the canvas");
  const int32_t n = Graph.Structure->GetNAtoms();
  if (n > 0) {
    const int32_t size = canvas.GetFont().GetSize();
    Require(size >= 8 && size <= 20, "label font size " + std::to_string(size));
  }
  CheckCalls(canvas, n, BoundsIf(Finite, CutToPixels(box), FitSlack(Graph)), "box drawing");
}

void DrawRaw(FuzzBytes& In, bex::TChemGraph& Graph, const Settings& S) {
  const double scale = std::ldexp(In.Int16(), In.Byte() - 140);
  const double xOffset = In.Int32(), yOffset = In.Int32();
  bex::TRecordingCanvas canvas;
  Prepare(canvas);
  canvas.GetFont().SetSize(static_cast<int8_t>(In.Byte()));
  for (const bex::TDirection side : {bex::diLeft, bex::diTop, bex::diRight, bex::diBottom})
    Graph.SetClipBoundary(side, In.Int32());
  const bex::TRect clip =
      CutToPixels({Graph.GetClipBoundary(bex::diLeft), Graph.GetClipBoundary(bex::diTop),
                   Graph.GetClipBoundary(bex::diRight), Graph.GetClipBoundary(bex::diBottom)});
  const CanvasSettings before(canvas);
  Graph.DrawMolRaw(S.Mode, scale, xOffset, yOffset, S.Clip, canvas);
  Require(CanvasSettings(canvas) == before, "the raw drawing restores the canvas");
  // Clipped ends keep 4 pixels inside the clip rectangle, which needs room for that.
  const bool roomy = clip.Width() >= 8 && clip.Height() >= 8;
  CheckCalls(canvas, Graph.Structure->GetNAtoms(), BoundsIf(S.Clip && roomy, clip), "raw drawing");
}

void PaintControl(FuzzBytes& In, bex::TChemGraph& Graph, bool Finite) {
  // Small sizes keep the control's own surface, which resizing allocates, within bounds.
  Graph.SetWidth(4 * static_cast<int8_t>(In.Byte()));
  Graph.SetHeight(4 * static_cast<int8_t>(In.Byte()));
  Graph.SetMaxbondleng(In.Int16());
  bex::TRecordingCanvas canvas;
  Graph.PaintOn(canvas);
  const bex::TRect client{0, 0, Graph.GetWidth(), Graph.GetHeight()};
  CheckCalls(canvas, Graph.Structure->GetNAtoms(),
             BoundsIf(Finite && !Graph.GetDrawUnscaled(), client, FitSlack(Graph)),
             "control painting");
}

}  // namespace

void FuzzDrawing(const uint8_t* Data, size_t Size) {
  FuzzBytes in(Data, Size);
  // One control serves every input (making its surface is slow); each input sets every property
  // the drawing reads and replaces the whole table.
  static bex::TChemGraph graph;
  graph.SetSuppressPaint(true);
  const Settings settings = DecodeControl(in, graph);
  DecodeTable(in, bex::kMaxAtoms, AtomDetail::kDrawing, *graph.Structure);
  DecodeLooks(in, graph);
  const bex::TCTab& table = *graph.Structure;
  const TableContent content(table);
  const bool finite = FiniteDrawing(table);
  TouchOutside(graph);
  RequireUnchanged(content, table, "the table");

  DrawInABox(in, graph, settings, finite);
  RequireUnchanged(content, table, "the table");
  DrawRaw(in, graph, settings);
  RequireUnchanged(content, table, "the table");
  PaintControl(in, graph, finite);
  RequireUnchanged(content, table, "the table");
}

}  // namespace chemdesk_fuzz
