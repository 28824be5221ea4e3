// Commands that draw: render (one structure as PNG through the control's own painting, or as
// SVG/PDF fitted into a box of a vector page; or a formula picture) and grid (many records of a
// file in one picture, each cell drawn fitted into its box).
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "cli.h"
#include "display/BEX_ChemGrph.h"
#include "display/RecordDrawing.h"
#include "formula/BEX_cform.h"
#include "output_file.h"
#include "picture_output.h"
#include "platform/Bitmap.h"
#include "record_io.h"
#include "records/RecordLayout.h"
#include "records/Smiles.h"

namespace chemdesk_cli {

namespace {

// The structure keeps this many pixels from the edge of its picture or cell.
constexpr int32_t kMargin = 8;
// Height set aside under each grid cell's structure for its legend. DrawGrid uses it only when
// --legend is not "none"; otherwise the structure's box reaches down to the bottom margin.
constexpr int32_t kLegendHeight = 18;
// Longest side of a picture in device pixels. GridCapacity divides it by the cell side times
// --scale, and PrepareFormula caps a formula picture's width at it.
constexpr int32_t kMaxSide = 16384;

// Parsed arguments of render, also embedded in grid's. The option strings are parsed only when
// used, so a bad --bg or --mode fails late, after the record is read. record counts from 1, scale
// is checked to 1..4 in Render, and frame is 0..5 (checked by CLI11) and cast straight to
// TFrameStyle.
struct RenderArguments {
  std::string file, out, size = "300x200", mode = "hetero", bg = "white", color = "black", font,
                         formula, isotopes = "special", align = "center", smiles;
  int record = 1, frame = 0, maxBond = 30;
  double scale = 1.0;
  bool noDeuterium = false, cairoSvg = false, yDown = false;
  InputOptions input;
};

// The drawing settings of render and grid on a control.
void Configure(bex::TChemGraph& Graph, const RenderArguments& Args, PictureSize Size) {
  // Painting stays off while the control is configured and loaded. Only RenderStructure's PNG
  // branch turns it back on, because that branch saves the control's own surface. Vector pictures
  // and grids draw through ShowMoleculeInABox instead.
  Graph.SetSuppressPaint(true);
  Graph.SetWidth(Size.width);
  Graph.SetHeight(Size.height);
  Graph.SetPixelRatio(Args.scale);
  Graph.SetDispMode(ParseDisplayMode(Args.mode));
  Graph.SetFrameStyle(static_cast<bex::TFrameStyle>(Args.frame));
  Graph.SetColorBakG(ParseColor(Args.bg, "--bg"));
  Graph.SetMolColor(ParseColor(Args.color, "--color"));
  Graph.SetMaxbondleng(Args.maxBond);
  // Starts from the control's font renamed to Arial, so an empty --font still gives Arial.
  // ParseFont may then replace the name and the size.
  bex::TFont font = Graph.GetFont();
  font.SetName("Arial");
  if (!Args.font.empty()) ParseFont(Args.font, font);
  Graph.SetFont(font);
}

// Pen and brush get the same colour, so the rectangle's outline does not show as a border around
// the picture.
void FillBackground(bex::TCanvas& Canvas, bex::TColor Color, PictureSize Size) {
  Canvas.GetBrush().SetStyle(bex::bsSolid);
  Canvas.GetBrush().SetColor(Color);
  Canvas.GetPen().SetColor(Color);
  Canvas.Rectangle(0, 0, Size.width, Size.height);
}

void RenderStructure(const RenderArguments& Args) {
  // The format is found from the output name before anything is read, so an unknown extension
  // fails without touching the input. The same goes for an output path that names the input file.
  const PictureFormat format = PictureFormatFromName(Args.out, Args.cairoSvg);
  RefuseOutputOntoInput(Args.out, {Args.file});
  const PictureSize size = ParsePictureSize(Args.size, "--size");
  bex::TChemGraph graph;
  Configure(graph, Args, size);
  bex::TMolRecord record;
  // Render has already made sure exactly one of FILE and --smiles is given. A SMILES string gets
  // coordinates from LayOutIfMissing; a parse failure reports the reader's own message from
  // record.Error.
  if (Args.smiles.empty()) {
    ReadRecord(Args.file, Args.record, Args.input, record);
  } else if (bex::ReadSmiles(Args.smiles, record)) {
    bex::LayOutIfMissing(record);
  } else {
    throw CommandFailure("--smiles: " + record.Error);
  }
  // The y axis is drawn pointing up unless --y-down is given.
  bex::ShowRecordIn(graph, record, !Args.yDown);
  // For PNG the control paints itself at the configured size, with its frame. The result is its
  // surface, saved as it stands.
  if (format == PictureFormat::kPng) {
    graph.SetSuppressPaint(false);
    SavePng(graph.GetSurface(), Args.out);
    return;
  }
  // For SVG and PDF the structure is fitted into the page inset by kMargin on every side. A
  // 300x200 page gives the box from (8,8) to (292,192). The background is filled first, since the
  // vector canvas starts blank.
  SaveVectorPicture(Args.out, format, size, [&](bex::TCanvas& canvas) {
    FillBackground(canvas, graph.GetColorBkg(), size);
    graph.ShowMoleculeInABox(canvas, graph.GetDisplayMode(), kMargin, kMargin, size.width - kMargin,
                             size.height - kMargin, graph.GetMaxBondLeng());
  });
}

// Maps --isotopes to the control's setting; any other word is a usage error.
bex::TIsotVisib ParseIsotopes(const std::string& Text) {
  if (Text == "none") return bex::ivNone;
  if (Text == "special") return bex::ivSpecial;
  if (Text == "always") return bex::ivAlways;
  throw CommandFailure("--isotopes must be none, special or always, not '" + Text + "'", kUsage);
}

// Maps --align to the control's alignment; any other word is a usage error.
bex::TAlignment ParseAlignment(const std::string& Text) {
  if (Text == "left") return bex::taLeftJustify;
  if (Text == "center") return bex::taCenter;
  if (Text == "right") return bex::taRightJustify;
  throw CommandFailure("--align must be left, center or right, not '" + Text + "'", kUsage);
}

// The formula control set up from the arguments and sized to its formula, not yet shown.
void PrepareFormula(bex::TMolForm& Form, const RenderArguments& Args) {
  // Kept invisible while its settings change; it is made visible only after the formula has been
  // read.
  Form.SetVisible(false);
  Form.SetPixelRatio(Args.scale);
  Form.SetIsotVis(ParseIsotopes(Args.isotopes));
  Form.SetAlignment(ParseAlignment(Args.align));
  // --no-deuterium turns the D shorthand off, so hydrogen of mass 2 is written as 2H.
  Form.SetUseDeuter(!Args.noDeuterium);
  Form.SetColorBkg(ParseColor(Args.bg, "--bg"));
  Form.SetColorTxt(ParseColor(Args.color, "--color"));
  bex::TFont font = Form.GetFont();
  font.SetName("Arial");
  font.SetSize(14);
  if (!Args.font.empty()) ParseFont(Args.font, font);
  Form.SetFont(font);
  Form.SetMolFormula(Args.formula);
  // No atoms means the text yielded no formula. The command fails here rather than writing an
  // empty picture.
  if (Form.GetNumAtoms() == 0) throw CommandFailure("no formula read from '" + Args.formula + "'");
  Form.SetVisible(true);
  Form.Paint();  // takes its height from the font
  // The canvas gets the same font so that LayoutFormula measures with the sizes it will draw with.
  Form.GetCanvas().GetFont() = font;
  // End is the x where the laid-out text stops. The width gets 2 pixels of slack, so End 120 gives
  // a width of 122, never more than kMaxSide.
  const int32_t end = Form.LayoutFormula(Form.GetCanvas(), Form.GetHeight()).End;
  Form.SetWidth(std::min(end + 2, kMaxSide));
}

// PNG: the control's own picture. SVG and PDF: the same texts at the same places, as text.
void RenderFormula(const RenderArguments& Args) {
  // No input file is involved, so only the output name is checked.
  const PictureFormat format = PictureFormatFromName(Args.out, Args.cairoSvg);
  bex::TMolForm form;
  PrepareFormula(form, Args);
  if (format == PictureFormat::kPng) {
    // Commit runs only after SavePictureToStream succeeds; on failure the exception leaves the
    // output uncommitted.
    OutputFile output(Args.out);
    if (!form.SavePictureToStream(output.Stream()))
      throw CommandFailure(Args.out + ": cannot write");
    output.Commit();
    return;
  }
  // Width and height come from PrepareFormula, so the vector page is exactly as large as the PNG
  // would be.
  const PictureSize size{form.GetWidth(), form.GetHeight()};
  // The formula is laid out again on the vector canvas at the same height. Each piece is drawn at
  // its own size and position, which is how the smaller sub- and superscript texts keep their
  // places.
  SaveVectorPicture(Args.out, format, size, [&form, size](bex::TCanvas& canvas) {
    FillBackground(canvas, form.GetColorBkg(), size);
    canvas.GetFont() = form.GetFont();
    canvas.GetFont().SetColor(form.GetColorTxt());
    // A clear brush keeps TextOut from filling a box behind each text.
    canvas.GetBrush().SetStyle(bex::bsClear);
    for (const bex::TFormulaText& text : form.LayoutFormula(canvas, size.height).Texts) {
      canvas.GetFont().SetSize(text.Size);
      canvas.TextOut(text.X, text.Y, text.Text);
    }
  });
}

void Render(const RenderArguments& Args) {
  // Written as a negated range test, so a NaN scale fails the check too.
  if (!(Args.scale >= 1.0 && Args.scale <= 4.0))
    throw CommandFailure("--scale must be 1..4", kUsage);
  // --formula takes its own path and excludes FILE.
  if (!Args.formula.empty()) {
    if (!Args.file.empty()) throw CommandFailure("give either FILE or --formula, not both", kUsage);
    RenderFormula(Args);
    return;
  }
  // Equal emptiness means both or neither of FILE and --smiles was given; both cases are refused.
  if (Args.file.empty() == Args.smiles.empty())
    throw CommandFailure("render needs one of FILE, --smiles and --formula", kUsage);
  RenderStructure(Args);
}

// --- grid ---

struct GridArguments {
  // Shared drawing options plus the input and output file, which grid reads from drawing.file and
  // drawing.out.
  RenderArguments drawing;
  int cols = 4;
  std::string cell = "300x200", legend = "name";
};

// Text of the first property whose ID equals Field, formatted with %g, so 3.50 becomes "3.5" and
// 0.0000001 becomes "1e-07". Empty when the record has no such property.
std::string PropertyText(const bex::TProps& Props, const std::string& Field) {
  for (const bex::TPropRec& prop : Props)
    if (prop.ID == Field) {
      char text[32];
      std::snprintf(text, sizeof text, "%g", prop.Par);
      return text;
    }
  return "";
}

// "name", "index" and "none" are taken first, so a property whose key is one of these words cannot
// be shown as a legend.
std::string LegendOf(const bex::TMolRecord& Record, const std::string& Legend) {
  if (Legend == "name") return Record.Table().GetStrucName();
  if (Legend == "index") return std::to_string(Record.Number);
  if (Legend == "none") return "";
  return PropertyText(Record.Props, Legend);
}

// What a cell shows: the structure with its stereo bonds and axis, and the text below it, no
// more of the record.
struct GridCell {
  // The cell owns its copy of the table, taken while the record is at hand, so drawing can wait
  // until every record has been read.
  std::unique_ptr<bex::TCTab> structure;
  bex::TBondStereoMap stereo;
  bool yUp = false;
  std::string legend;
};

// Draws each structure fitted into its cell with its legend centred below it.
void DrawGrid(bex::TCanvas& Canvas, bex::TChemGraph& Graph, const std::vector<GridCell>& Cells,
              const GridArguments& Args, PictureSize Cell) {
  // Without legends the structure's box keeps the full cell height less the margins.
  const int32_t legendHeight = Args.legend == "none" ? 0 : kLegendHeight;
  // Cells fill row by row. With --cols 4 and 300x200 cells, cell 5 sits at column 1, row 1, so its
  // left edge is 300 and its top is 200.
  for (size_t i = 0; i < Cells.size(); ++i) {
    const int32_t left = static_cast<int32_t>(i % Args.cols) * Cell.width;
    const int32_t top = static_cast<int32_t>(i / Args.cols) * Cell.height;
    // One control draws every cell. Its table, stereo map and axis direction are replaced before
    // each cell so that nothing carries over from the previous structure.
    Graph.Structure->CopyFrom(*Cells[i].structure);
    Graph.SetBondStereos(Cells[i].stereo);
    Graph.SetYAxisUp(Cells[i].yUp);
    Graph.ShowMoleculeInABox(Canvas, Graph.GetDisplayMode(), left + kMargin, top + kMargin,
                             left + Cell.width - kMargin,
                             top + Cell.height - kMargin - legendHeight, Graph.GetMaxBondLeng());
    const std::string& legend = Cells[i].legend;
    // A cell with no legend, no name or no such property gets no text.
    if (legend.empty()) continue;
    Canvas.GetFont() = Graph.GetFont();
    Canvas.GetFont().SetColor(Graph.GetColorStructure());
    Canvas.GetBrush().SetStyle(bex::bsClear);
    // The text is centred across the cell, and its bottom sits kMargin/2, that is 4 pixels, above
    // the cell's lower edge.
    Canvas.TextOut(left + (Cell.width - Canvas.TextWidth(legend)) / 2,
                   top + Cell.height - kMargin / 2 - Canvas.TextHeight(legend), legend);
  }
}

// More structures than this in one picture help no one, and each is held until drawing.
constexpr int64_t kMaxGridCells = 4096;

// How many cells a picture can hold, from the limit on its side in device pixels. When fewer
// columns fit than asked for, the structures must fit in one row as wide as they are.
int64_t GridCapacity(const GridArguments& Args, PictureSize Cell) {
  const double scale = Args.drawing.scale;
  // Cells that fit along each side, rounded down. A 300x200 cell at scale 1 gives 16384/300 = 54
  // columns and 16384/200 = 81 rows; at scale 2 it gives 27 and 40.
  const int64_t columns = static_cast<int64_t>(kMaxSide / (Cell.width * scale));
  const int64_t rows = static_cast<int64_t>(kMaxSide / (Cell.height * scale));
  // Even a single cell would exceed the side limit.
  if (columns < 1 || rows < 1)
    throw CommandFailure("a cell of " + Args.cell + " pixels at --scale " +
                             std::to_string(scale).substr(0, 4) + " is larger than " +
                             std::to_string(kMaxSide) + " device pixels a side",
                         kUsage);
  // With --cols 4 and the numbers above, the capacity is 81 rows times 4 columns, 324 cells. With
  // --cols 100, more than the 54 that fit, the grid can have only one row, so 54 cells, each
  // capped at kMaxGridCells.
  return std::min(kMaxGridCells, Args.cols <= columns ? rows * Args.cols : columns);
}

void Grid(const GridArguments& Args, int& Status) {
  const PictureFormat format = PictureFormatFromName(Args.drawing.out, Args.drawing.cairoSvg);
  const PictureSize cell = ParsePictureSize(Args.cell, "--cell");
  RefuseOutputOntoInput(Args.drawing.out, {Args.drawing.file});
  // The capacity is known before reading, so an input that is too large is refused at the first
  // record beyond it. Nothing has been drawn or held beyond capacity at that point.
  const int64_t capacity = GridCapacity(Args, cell);
  std::vector<GridCell> cells;
  ForEachRecord(Args.drawing.file, Args.drawing.input, Status, [&](bex::TMolRecord& Record) {
    if (static_cast<int64_t>(cells.size()) == capacity)
      throw CommandFailure(DisplayName(Args.drawing.file) + ": more than " +
                               std::to_string(capacity) + " structures, which is all that " +
                               std::to_string(Args.cols) + " columns of " + Args.cell +
                               " pixels can show in " + std::to_string(kMaxSide) +
                               " device pixels a side; change --cols, --cell or --scale",
                           kUsage);
    auto structure = std::make_unique<bex::TCTab>();
    structure->CopyFrom(Record.Table());
    // The y axis goes up only where the record itself has an upward y axis and --y-down is not
    // given.
    cells.push_back({std::move(structure), bex::RecordBondStereo(Record),
                     !Args.drawing.yDown && bex::RecordHasUpwardY(Record),
                     LegendOf(Record, Args.legend)});
  });
  // Reached when the file holds no good record, for example when it is empty or every record was
  // bad.
  if (cells.empty())
    throw CommandFailure(DisplayName(Args.drawing.file) + ": no structure to draw");
  // Fewer cells than --cols narrow the picture: 3 cells at --cols 4 make it 900 pixels wide. The
  // row count rounds up, so 10 cells at 4 columns give (10+3)/4 = 3 rows.
  const int64_t cols = std::min<int64_t>(Args.cols, static_cast<int64_t>(cells.size()));
  const int64_t rows = (static_cast<int64_t>(cells.size()) + Args.cols - 1) / Args.cols;
  const PictureSize size{static_cast<int32_t>(cols * cell.width),
                         static_cast<int32_t>(rows * cell.height)};
  bex::TChemGraph graph;
  // The control is sized to one cell; the picture's own size is the separate size computed above.
  Configure(graph, Args.drawing, cell);
  // The same drawing serves both the vector page and the PNG bitmap.
  const auto draw = [&](bex::TCanvas& canvas) {
    FillBackground(canvas, graph.GetColorBkg(), size);
    DrawGrid(canvas, graph, cells, Args, cell);
  };
  if (format != PictureFormat::kPng) {
    SaveVectorPicture(Args.drawing.out, format, size, draw);
    return;
  }
  // Unlike render's PNG, the grid PNG is drawn onto a bitmap of the whole picture at --scale. The
  // control's own surface is not used.
  bex::TBitmap bitmap(size.width, size.height, Args.drawing.scale);
  draw(bitmap.GetCanvas());
  SavePng(bitmap, Args.drawing.out);
}

// The options render and grid share.
void AddDrawingOptions(CLI::App& Command, RenderArguments& Args) {
  Command.add_flag("--cairo-svg", Args.cairoSvg,
                   "Write SVG through Cairo, text as glyph outlines (default: text as <text> "
                   "elements, smaller and faster)");
  Command
      .add_option("--mode", Args.mode,
                  "Atom labels: skeleton (charged and lone atoms), hetero (all but carbon; the "
                  "default), all, numbers (atom indices)")
      ->type_name("MODE");
  Command
      .add_option("--bg", Args.bg,
                  "Background colour: #RRGGBB or a name (black, white, red, green, blue, gray, "
                  "orange, ...; default white)")
      ->type_name("COLOR");
  Command.add_option("--color", Args.color, "Colour of structure or formula (default black)")
      ->type_name("COLOR");
  Command
      .add_option("--max-bond", Args.maxBond,
                  "Longest mean bond in pixels; 0 for no limit (default 30)")
      ->type_name("PX");
  Command
      .add_option("--font", Args.font,
                  "Label font and its size in points, e.g. Arial:12 (PNG; default Arial)")
      ->type_name("NAME:SIZE");
  Command
      .add_option("--scale", Args.scale,
                  "Device pixels per pixel of a PNG picture, 1..4 (default 1)")
      ->type_name("S");
  Command.add_flag("--y-down", Args.yDown,
                   "Draw y downward also for MDL files, whose y axis points up (the table's own "
                   "picture, a mirror image of the file's drawing)");
}

}  // namespace

// Arguments live in shared_ptrs that the callbacks hold, so CLI11 can fill them during parsing and
// the callbacks can use them after this function returns. Status is captured by reference and must
// outlive the parse.
void AddRenderCommands(CLI::App& App, int& Status) {
  const auto render = std::make_shared<RenderArguments>();
  CLI::App* renderCommand = App.add_subcommand(
      "render", "Draw one structure, or with --formula a formula, as PNG, SVG or PDF");
  // FILE is optional here because --smiles or --formula can replace it; Render checks the
  // combination.
  renderCommand->add_option("FILE", render->file, kInputFileHelp);
  renderCommand
      ->add_option("-o,--output", render->out,
                   "The picture; its extension (.png, .svg, .pdf) names the format")
      ->type_name("FILE")
      ->required();
  renderCommand->add_option("--record", render->record, "Draw record N, counted from 1 (default 1)")
      ->type_name("N")
      ->check(CLI::PositiveNumber);
  renderCommand
      ->add_option("--size", render->size,
                   "Picture size in pixels, each side 1..16384 (default 300x200)")
      ->type_name("WxH");
  renderCommand
      ->add_option("--frame", render->frame,
                   "Frame of a PNG picture: 0 none (default), 1 single, 2 sunken, 3 raised, "
                   "4 light two-tone, 5 grey two-tone")
      ->type_name("STYLE")
      ->check(CLI::Range(0, 5).description(""));
  AddDrawingOptions(*renderCommand, *render);
  // False because render reads a single record, so --strict and --threads are not offered.
  AddInputOptions(*renderCommand, render->input, false);
  AddLayoutOption(*renderCommand, render->input.layout);
  renderCommand
      ->add_option("--formula", render->formula,
                   "Draw this formula instead of a structure, e.g. 'C8 H10 N4 O2'")
      ->type_name("TEXT");
  renderCommand
      ->add_option("--isotopes", render->isotopes,
                   "Mass numbers in the formula: none, special (where not the element's usual "
                   "one; the default) or always")
      ->type_name("WHEN");
  renderCommand
      ->add_option("--align", render->align, "Formula alignment: left, center (default) or right")
      ->type_name("SIDE");
  renderCommand->add_option("--smiles", render->smiles, "Draw this SMILES instead of a FILE")
      ->type_name("SMILES");
  renderCommand->add_flag("--no-deuterium", render->noDeuterium,
                          "Write hydrogen of mass 2 as 2H rather than D");
  renderCommand->footer(
      "PNG pictures are the control's own painting (frame, 8-pixel margin); SVG and PDF\n"
      "pictures fit the structure into the page less 8 pixels a side, labels in Courier New.\n"
      "A formula picture is as wide as the formula (default font Arial 14).");
  renderCommand->callback([render] { Render(*render); });

  const auto grid = std::make_shared<GridArguments>();
  CLI::App* gridCommand = App.add_subcommand(
      "grid", "Draw the records of a structure file side by side in one picture");
  // grid has no alternative input, so FILE is required.
  gridCommand->add_option("FILE", grid->drawing.file, kInputFileHelp)->required();
  gridCommand
      ->add_option("-o,--output", grid->drawing.out,
                   "The picture; its extension (.png, .svg, .pdf) names the format")
      ->type_name("FILE")
      ->required();
  gridCommand->add_option("--cols", grid->cols, "Cells per row, 1..1000 (default 4)")
      ->type_name("N")
      ->check(CLI::Range(1, 1000).description(""));
  gridCommand->add_option("--cell", grid->cell, "Cell size in pixels (default 300x200)")
      ->type_name("WxH");
  gridCommand
      ->add_option("--legend", grid->legend,
                   "Text under each cell: name (default), index, none or the key of a numeric "
                   "SD item")
      ->type_name("WHAT");
  // grid reads many records, so it gets --strict and --threads as well.
  AddInputOptions(*gridCommand, grid->drawing.input);
  AddLayoutOption(*gridCommand, grid->drawing.input.layout);
  AddDrawingOptions(*gridCommand, grid->drawing);
  gridCommand->footer(
      "Every record that can be read gets a cell; the picture is at most 16384 device pixels\n"
      "a side (pixels times --scale) and holds at most 4096 cells. Input that needs more is\n"
      "refused as soon as that shows, before anything is drawn.");
  gridCommand->callback([grid, &Status] { Grid(*grid, Status); });
}

}  // namespace chemdesk_cli
