// Drawing records and formulas to PNG bytes and SVG text, singly or as a grid, so that a
// structure and a formula show themselves in Jupyter (_repr_png_, _repr_svg_).
#include <pybind11/stl.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bindings.h"
#include "display/BEX_ChemGrph.h"
#include "platform/Bitmap.h"
#include "platform/VectorImage.h"
#include "records/MolRecord.h"

namespace chemdesk_python {

namespace py = pybind11;

namespace {

// The inset on each side of a structure's box; half of it is the gap below a grid legend.
constexpr int32_t kMargin = 8;
// The height taken from the bottom of a grid cell when that cell has a non-empty legend.
constexpr int32_t kLegendHeight = 18;
// The limit is repeated literally in CheckedSize's message and in the docstrings, so change them
// together.
constexpr int32_t kMaxSide = 16384;

struct Size {
  int32_t width = 0, height = 0;
};

// How a structure is drawn; the defaults are the command-line tool's.
struct Style {
  // Read by ModeNamed only in Configure, so an unknown name raises only when drawing.
  std::string mode = "hetero";
  int32_t maxBond = 30;
  uint32_t background = 0xFFFFFF, color = 0x000000;  // 0xRRGGBB
  // Checked to 1..4 in Configure, then used as the graph's pixel ratio and as the grid bitmap's
  // scale.
  double scale = 1.0;
};

bex::TCGDispMode ModeNamed(const std::string& Name) {
  if (Name == "skeleton") return bex::dmSkeleton;
  if (Name == "hetero") return bex::dmHeteroOnly;
  if (Name == "all") return bex::dmAllAtoms;
  if (Name == "numbers") return bex::dmNumbers;
  throw py::value_error("the mode is skeleton, hetero, all or numbers, not '" + Name + "'");
}

// Swaps red and blue, so 0x112233 becomes 0x332211 with red in the low byte. Values above 0xFFFFFF
// raise ValueError.
bex::TColor ColorOf(uint32_t RGB, const char* What) {
  if (RGB > 0xFFFFFF) throw py::value_error(std::string(What) + " must be 0xRRGGBB");
  return ((RGB >> 16) & 0xFF) | (RGB & 0xFF00) | ((RGB & 0xFF) << 16);
}

// Takes 64-bit sides so that grid products can be checked before they are narrowed to 32 bits.
Size CheckedSize(int64_t Width, int64_t Height) {
  if (Width < 1 || Height < 1 || Width > kMaxSide || Height > kMaxSide)
    throw py::value_error("a picture's sides must be 1..16384 pixels, not " +
                          std::to_string(Width) + " x " + std::to_string(Height));
  return {static_cast<int32_t>(Width), static_cast<int32_t>(Height)};
}

void Configure(bex::TChemGraph& Graph, const Style& Drawing, Size Cell) {
  // Written as a negated range test, so that NaN fails as well.
  if (!(Drawing.scale >= 1.0 && Drawing.scale <= 4.0))
    throw py::value_error("the scale must be 1..4");
  // Painting stays off while the settings change; RecordPng turns it back on after the structure
  // is loaded.
  Graph.SetSuppressPaint(true);
  Graph.SetWidth(Cell.width);
  Graph.SetHeight(Cell.height);
  Graph.SetPixelRatio(Drawing.scale);
  Graph.SetDispMode(ModeNamed(Drawing.mode));
  Graph.SetColorBakG(ColorOf(Drawing.background, "background"));
  Graph.SetMolColor(ColorOf(Drawing.color, "color"));
  Graph.SetMaxbondleng(Drawing.maxBond);
  // The font is copied, renamed and set back, so its size and style are kept. On Cairo, FamilyFor
  // maps "Arial" to Liberation Sans.
  bex::TFont font = Graph.GetFont();
  font.SetName("Arial");
  Graph.SetFont(font);
}

// The pen gets the fill colour too, so that the rectangle's outline does not show.
void FillBackground(bex::TCanvas& Canvas, bex::TColor Color, Size Page) {
  Canvas.GetBrush().SetStyle(bex::bsSolid);
  Canvas.GetBrush().SetColor(Color);
  Canvas.GetPen().SetColor(Color);
  Canvas.Rectangle(0, 0, Page.width, Page.height);
}

py::bytes PngOf(const bex::TBitmap& Bitmap) {
  std::ostringstream out;
  if (!Bitmap.SaveToStream(out)) throw py::value_error("the picture could not be encoded");
  return py::bytes(out.str());
}

// Finish must run before out.str() is read. If Finish fails, ValueError is raised and no text is
// returned.
std::string SvgOf(Size Page, const std::function<void(bex::TCanvas&)>& Draw) {
  std::ostringstream out;
  bex::TVectorImage page(out, bex::vfSvg, Page.width, Page.height);
  Draw(page.GetCanvas());
  if (!page.Finish()) throw py::value_error("the picture could not be written");
  return out.str();
}

// One structure drawn into a box of a canvas, as the command-line tool's SVG output does.
void DrawInBox(bex::TChemGraph& Graph, bex::TCanvas& Canvas, int32_t Left, int32_t Top, Size Box) {
  // For a 300x200 box at (0, 0), the structure is fitted into (8, 8)..(292, 192).
  Graph.ShowMoleculeInABox(Canvas, Graph.GetDisplayMode(), Left + kMargin, Top + kMargin,
                           Left + Box.width - kMargin, Top + Box.height - kMargin,
                           Graph.GetMaxBondLeng());
}

py::bytes RecordPng(const bex::TMolRecord& Record, int64_t Width, int64_t Height,
                    const Style& Drawing) {
  const Size size = CheckedSize(Width, Height);
  bex::TChemGraph graph;
  Configure(graph, Drawing, size);
  {
    // The interpreter lock is released while the structure is copied and painted. It is held again
    // before PngOf, which builds a Python bytes object.
    const py::gil_scoped_release unlocked;
    graph.Structure->CopyFrom(Record.Table());
    graph.SetSuppressPaint(false);
  }
  return PngOf(graph.GetSurface());
}

std::string RecordSvg(const bex::TMolRecord& Record, int64_t Width, int64_t Height,
                      const Style& Drawing) {
  const Size size = CheckedSize(Width, Height);
  bex::TChemGraph graph;
  Configure(graph, Drawing, size);
  // The structure is copied while the lock is still held; only the drawing of the SVG runs without
  // it.
  graph.Structure->CopyFrom(Record.Table());
  const py::gil_scoped_release unlocked;
  return SvgOf(size, [&](bex::TCanvas& Canvas) {
    FillBackground(Canvas, graph.GetColorBkg(), size);
    DrawInBox(graph, Canvas, 0, 0, size);
  });
}

struct Grid {
  // Pointers to the Python records' objects, used only during this one call.
  std::vector<const bex::TMolRecord*> records;
  std::vector<std::string> legends;
  int32_t cols = 4;
  Size cell, page;
};

Grid GridOf(const std::vector<const bex::TMolRecord*>& Records,
            const std::optional<std::vector<std::string>>& Legends, int32_t Cols,
            std::pair<int64_t, int64_t> Cell) {
  if (Records.empty()) throw py::value_error("a grid needs at least one record");
  if (Cols < 1) throw py::value_error("a grid needs at least one column");
  if (Legends && Legends->size() != Records.size())
    throw py::value_error("give one legend per record");
  // The cell size is checked before the page size is computed from it.
  Grid grid{Records, {}, Cols, CheckedSize(Cell.first, Cell.second), {}};
  for (const bex::TMolRecord* record : Records)
    grid.legends.push_back(record->Table().GetStrucName());
  // Given legends replace the default structure names entirely; an empty legend string suppresses
  // the legend for that cell.
  if (Legends) grid.legends = *Legends;
  const int64_t count = static_cast<int64_t>(Records.size());
  // The page is only as wide as the columns in use: 3 records with Cols 4 give 3 columns. The rows
  // are a ceiling: 10 records in 4 columns give 3 rows.
  const int64_t cols = std::min<int64_t>(Cols, count), rows = (count + Cols - 1) / Cols;
  // Products are formed in 64 bits, so an oversized page raises an error instead of overflowing.
  grid.page = CheckedSize(cols * grid.cell.width, rows * grid.cell.height);
  return grid;
}

// Each record fitted into its cell, its legend centred below it.
void DrawGrid(bex::TCanvas& Canvas, bex::TChemGraph& Graph, const Grid& Cells) {
  FillBackground(Canvas, Graph.GetColorBkg(), Cells.page);
  for (size_t i = 0; i < Cells.records.size(); ++i) {
    // Records fill rows from left to right: with 4 columns, record 5 sits in column 1 of row 1.
    const int32_t left =
        static_cast<int32_t>(i % static_cast<size_t>(Cells.cols)) * Cells.cell.width;
    const int32_t top =
        static_cast<int32_t>(i / static_cast<size_t>(Cells.cols)) * Cells.cell.height;
    const std::string& legend = Cells.legends[i];
    Graph.Structure->CopyFrom(Cells.records[i]->Table());
    DrawInBox(Graph, Canvas, left, top,
              {Cells.cell.width, Cells.cell.height - (legend.empty() ? 0 : kLegendHeight)});
    if (legend.empty()) continue;
    // The font is set again after each structure is drawn, so the legend uses the graph's font and
    // structure colour whatever state the drawing left on the canvas.
    Canvas.GetFont() = Graph.GetFont();
    Canvas.GetFont().SetColor(Graph.GetColorStructure());
    // A clear brush leaves the background behind the legend text unpainted.
    Canvas.GetBrush().SetStyle(bex::bsClear);
    // The legend is centred horizontally, with its bottom kMargin / 2 = 4 pixels above the cell's
    // bottom edge.
    Canvas.TextOut(left + (Cells.cell.width - Canvas.TextWidth(legend)) / 2,
                   top + Cells.cell.height - kMargin / 2 - Canvas.TextHeight(legend), legend);
  }
}

py::bytes GridPng(const Grid& Cells, const Style& Drawing) {
  bex::TChemGraph graph;
  // The graph is sized to one cell; the page-sized bitmap that it draws on is separate.
  Configure(graph, Drawing, Cells.cell);
  bex::TBitmap bitmap(Cells.page.width, Cells.page.height, Drawing.scale);
  {
    const py::gil_scoped_release unlocked;
    DrawGrid(bitmap.GetCanvas(), graph, Cells);
  }
  return PngOf(bitmap);
}

std::string GridSvg(const Grid& Cells, const Style& Drawing) {
  bex::TChemGraph graph;
  Configure(graph, Drawing, Cells.cell);
  const py::gil_scoped_release unlocked;
  // The whole grid, including the layout on the vector canvas, is drawn without the interpreter
  // lock.
  return SvgOf(Cells.page, [&](bex::TCanvas& Canvas) { DrawGrid(Canvas, graph, Cells); });
}

py::bytes FormulaPng(const Formula& Form, int32_t FontSize, uint32_t Background, uint32_t Color) {
  // Both checks come before any form is built, so bad input raises before anything is drawn.
  if (FontSize < 1 || FontSize > 200) throw py::value_error("the font size must be 1..200");
  if (Form.Get().GetNumAtoms() == 0) throw py::value_error("an empty formula has no picture");
  bex::TMolForm form;
  // The form stays invisible while it is set up, and Paint runs only after it becomes visible
  // again.
  form.SetVisible(false);
  form.Assign(&Form.Get());
  form.SetColorBkg(ColorOf(Background, "background"));
  form.SetColorTxt(ColorOf(Color, "color"));
  bex::TFont font = form.GetFont();
  font.SetName("Arial");
  font.SetSize(FontSize);
  form.SetFont(font);
  form.SetVisible(true);
  form.Paint();  // takes its height from the font
  // The canvas gets the same font, so LayoutFormula measures with what is drawn.
  form.GetCanvas().GetFont() = font;
  // The width is the formula's laid-out end plus 2 pixels, capped at kMaxSide.
  form.SetWidth(std::min(form.LayoutFormula(form.GetCanvas(), form.GetHeight()).End + 2, kMaxSide));
  std::ostringstream out;
  if (!form.SavePictureToStream(out)) throw py::value_error("the picture could not be encoded");
  return py::bytes(out.str());
}

}  // namespace

void BindDrawing(py::module_& Module) {
  // All five arguments are keyword-only; their defaults match Style's member defaults.
  py::class_<Style>(Module, "DrawStyle", "How a structure is drawn.")
      .def(py::init<std::string, int32_t, uint32_t, uint32_t, double>(), py::kw_only(),
           py::arg("mode") = "hetero", py::arg("max_bond") = 30, py::arg("background") = 0xFFFFFF,
           py::arg("color") = 0x000000, py::arg("scale") = 1.0,
           "mode: skeleton, hetero, all or numbers; max_bond: the longest mean bond in pixels; "
           "colours as 0xRRGGBB; scale: device pixels per pixel (1..4).")
      .def_readwrite("mode", &Style::mode)
      .def_readwrite("max_bond", &Style::maxBond)
      .def_readwrite("background", &Style::background)
      .def_readwrite("color", &Style::color)
      .def_readwrite("scale", &Style::scale);
  Module.def("draw_png", &RecordPng, py::arg("record"), py::arg("width"), py::arg("height"),
             py::arg("style"),
             "The structure as PNG bytes, fitted into the picture less 8 "
             "pixels a side.");
  Module.def("draw_svg", &RecordSvg, py::arg("record"), py::arg("width"), py::arg("height"),
             py::arg("style"), "The structure as SVG text.");
  Module.def(
      "grid_png",
      [](const std::vector<const bex::TMolRecord*>& Records, int32_t Cols,
         std::pair<int64_t, int64_t> Cell, const std::optional<std::vector<std::string>>& Legends,
         const Style& Drawing) { return GridPng(GridOf(Records, Legends, Cols, Cell), Drawing); },
      py::arg("records"), py::arg("cols"), py::arg("cell"), py::arg("legends"), py::arg("style"),
      "The records side by side in cells of cell = (width, height), legends (default: the "
      "names) below them, as PNG bytes; at most 16384 pixels a side.");
  Module.def(
      "grid_svg",
      [](const std::vector<const bex::TMolRecord*>& Records, int32_t Cols,
         std::pair<int64_t, int64_t> Cell, const std::optional<std::vector<std::string>>& Legends,
         const Style& Drawing) { return GridSvg(GridOf(Records, Legends, Cols, Cell), Drawing); },
      py::arg("records"), py::arg("cols"), py::arg("cell"), py::arg("legends"), py::arg("style"),
      "The same grid as SVG text.");
  Module.def("formula_png", &FormulaPng, py::arg("formula"), py::arg("font_size"),
             py::arg("background"), py::arg("color"),
             "The formula with subscript counts and superscript mass numbers as PNG bytes.");
}

}  // namespace chemdesk_python
