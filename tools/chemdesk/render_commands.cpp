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
#include "formula/BEX_cform.h"
#include "output_file.h"
#include "picture_output.h"
#include "platform/Bitmap.h"
#include "structure_input.h"

namespace chemdesk_cli {

namespace {

// The structure keeps this many pixels from the edge of its picture or cell.
constexpr int32_t kMargin = 8;
constexpr int32_t kLegendHeight = 18;
constexpr int32_t kMaxSide = 16384;

struct RenderArguments {
  std::string file, out, size = "300x200", mode = "hetero", bg = "white", color = "black", font,
                         formula, isotopes = "special", align = "center";
  int record = 1, frame = 0, maxBond = 30;
  double scale = 1.0;
  bool noDeuterium = false;
};

// The drawing settings of render and grid on a control.
void Configure(bex::TChemGraph& Graph, const RenderArguments& Args, PictureSize Size) {
  Graph.SetSuppressPaint(true);
  Graph.SetWidth(Size.width);
  Graph.SetHeight(Size.height);
  Graph.SetPixelRatio(Args.scale);
  Graph.SetDispMode(ParseDisplayMode(Args.mode));
  Graph.SetFrameStyle(static_cast<bex::TFrameStyle>(Args.frame));
  Graph.SetColorBakG(ParseColor(Args.bg, "--bg"));
  Graph.SetMolColor(ParseColor(Args.color, "--color"));
  Graph.SetMaxbondleng(Args.maxBond);
  bex::TFont font = Graph.GetFont();
  font.SetName("Arial");
  if (!Args.font.empty()) ParseFont(Args.font, font);
  Graph.SetFont(font);
}

void FillBackground(bex::TCanvas& Canvas, bex::TColor Color, PictureSize Size) {
  Canvas.GetBrush().SetStyle(bex::bsSolid);
  Canvas.GetBrush().SetColor(Color);
  Canvas.GetPen().SetColor(Color);
  Canvas.Rectangle(0, 0, Size.width, Size.height);
}

void RenderStructure(const RenderArguments& Args) {
  const PictureFormat format = PictureFormatFromName(Args.out);
  const PictureSize size = ParsePictureSize(Args.size, "--size");
  bex::TChemGraph graph;
  Configure(graph, Args, size);
  ReadRecord(Args.file, Args.record, *graph.Structure);
  if (format == PictureFormat::kPng) {
    graph.SetSuppressPaint(false);
    SavePng(graph.GetSurface(), Args.out);
    return;
  }
  SaveVectorPicture(Args.out, format, size, [&](bex::TCanvas& canvas) {
    FillBackground(canvas, graph.GetColorBkg(), size);
    graph.ShowMoleculeInABox(canvas, graph.GetDisplayMode(), kMargin, kMargin, size.width - kMargin,
                             size.height - kMargin, graph.GetMaxBondLeng());
  });
}

bex::TIsotVisib ParseIsotopes(const std::string& Text) {
  if (Text == "none") return bex::ivNone;
  if (Text == "special") return bex::ivSpecial;
  if (Text == "always") return bex::ivAlways;
  throw CommandFailure("--isotopes must be none, special or always, not '" + Text + "'", kUsage);
}

bex::TAlignment ParseAlignment(const std::string& Text) {
  if (Text == "left") return bex::taLeftJustify;
  if (Text == "center") return bex::taCenter;
  if (Text == "right") return bex::taRightJustify;
  throw CommandFailure("--align must be left, center or right, not '" + Text + "'", kUsage);
}

// The formula control set up from the arguments and sized to its formula, not yet shown.
void PrepareFormula(bex::TMolForm& Form, const RenderArguments& Args) {
  Form.SetVisible(false);
  Form.SetPixelRatio(Args.scale);
  Form.SetIsotVis(ParseIsotopes(Args.isotopes));
  Form.SetAlignment(ParseAlignment(Args.align));
  Form.SetUseDeuter(!Args.noDeuterium);
  Form.SetColorBkg(ParseColor(Args.bg, "--bg"));
  Form.SetColorTxt(ParseColor(Args.color, "--color"));
  bex::TFont font = Form.GetFont();
  font.SetName("Arial");
  font.SetSize(14);
  if (!Args.font.empty()) ParseFont(Args.font, font);
  Form.SetFont(font);
  Form.SetMolFormula(Args.formula);
  if (Form.GetNumAtoms() == 0) throw CommandFailure("no formula read from '" + Args.formula + "'");
  Form.SetVisible(true);
  Form.Paint();  // takes its height from the font
  Form.GetCanvas().GetFont() = font;
  const int32_t end = Form.LayoutFormula(Form.GetCanvas(), Form.GetHeight()).End;
  Form.SetWidth(std::min(end + 2, kMaxSide));
}

// PNG: the control's own picture. SVG and PDF: the same texts at the same places, as text.
void RenderFormula(const RenderArguments& Args) {
  const PictureFormat format = PictureFormatFromName(Args.out);
  bex::TMolForm form;
  PrepareFormula(form, Args);
  if (format == PictureFormat::kPng) {
    OutputFile output(Args.out);
    if (!form.SavePictureToStream(output.Stream()))
      throw CommandFailure(Args.out + ": cannot write");
    output.Commit();
    return;
  }
  const PictureSize size{form.GetWidth(), form.GetHeight()};
  SaveVectorPicture(Args.out, format, size, [&form, size](bex::TCanvas& canvas) {
    FillBackground(canvas, form.GetColorBkg(), size);
    canvas.GetFont() = form.GetFont();
    canvas.GetFont().SetColor(form.GetColorTxt());
    canvas.GetBrush().SetStyle(bex::bsClear);
    for (const bex::TFormulaText& text : form.LayoutFormula(canvas, size.height).Texts) {
      canvas.GetFont().SetSize(text.Size);
      canvas.TextOut(text.X, text.Y, text.Text);
    }
  });
}

void Render(const RenderArguments& Args) {
  if (!(Args.scale >= 1.0 && Args.scale <= 4.0))
    throw CommandFailure("--scale must be 1..4", kUsage);
  if (!Args.formula.empty()) {
    if (!Args.file.empty()) throw CommandFailure("give either FILE or --formula, not both", kUsage);
    RenderFormula(Args);
    return;
  }
  if (Args.file.empty()) throw CommandFailure("render needs a FILE or --formula", kUsage);
  RenderStructure(Args);
}

// --- grid ---

struct GridArguments {
  RenderArguments drawing;
  int cols = 4;
  std::string cell = "300x200", legend = "name";
  bool strict = false;
};

struct GridRecord {
  std::unique_ptr<bex::TCTab> table;
  RecordResult result;
};

std::string PropertyText(const bex::TProps& Props, const std::string& Field) {
  for (const bex::TPropRec& prop : Props)
    if (prop.ID == Field) {
      char text[32];
      std::snprintf(text, sizeof text, "%g", prop.Par);
      return text;
    }
  return "";
}

std::string LegendOf(const GridRecord& Record, const std::string& Legend) {
  if (Legend == "name") return Record.table->GetStrucName();
  if (Legend == "index") return std::to_string(Record.result.number);
  if (Legend == "none") return "";
  return PropertyText(Record.result.props, Legend);
}

// Draws each record fitted into its cell with its legend centred below it.
void DrawGrid(bex::TCanvas& Canvas, bex::TChemGraph& Graph, const std::vector<GridRecord>& Records,
              const GridArguments& Args, PictureSize Cell) {
  const int32_t legendHeight = Args.legend == "none" ? 0 : kLegendHeight;
  for (size_t i = 0; i < Records.size(); ++i) {
    const int32_t left = static_cast<int32_t>(i % Args.cols) * Cell.width;
    const int32_t top = static_cast<int32_t>(i / Args.cols) * Cell.height;
    Graph.Structure->CopyFrom(*Records[i].table);
    Graph.ShowMoleculeInABox(Canvas, Graph.GetDisplayMode(), left + kMargin, top + kMargin,
                             left + Cell.width - kMargin,
                             top + Cell.height - kMargin - legendHeight, Graph.GetMaxBondLeng());
    const std::string legend = LegendOf(Records[i], Args.legend);
    if (legend.empty()) continue;
    Canvas.GetFont() = Graph.GetFont();
    Canvas.GetFont().SetColor(Graph.GetColorStructure());
    Canvas.GetBrush().SetStyle(bex::bsClear);
    Canvas.TextOut(left + (Cell.width - Canvas.TextWidth(legend)) / 2,
                   top + Cell.height - kMargin / 2 - Canvas.TextHeight(legend), legend);
  }
}

void Grid(const GridArguments& Args, int& Status) {
  const PictureFormat format = PictureFormatFromName(Args.drawing.out);
  const PictureSize cell = ParsePictureSize(Args.cell, "--cell");
  std::vector<GridRecord> records;
  ForEachRecord(Args.drawing.file, Args.strict, Status,
                [&records](bex::TCTab& table, const RecordResult& result) {
                  records.push_back({std::make_unique<bex::TCTab>(), result});
                  records.back().table->CopyFrom(table);
                });
  if (records.empty())
    throw CommandFailure(DisplayName(Args.drawing.file) + ": no structure to draw");
  const int64_t cols = std::min<int64_t>(Args.cols, static_cast<int64_t>(records.size()));
  const int64_t rows = (static_cast<int64_t>(records.size()) + Args.cols - 1) / Args.cols;
  if (cols * cell.width > kMaxSide || rows * cell.height > kMaxSide)
    throw CommandFailure("a grid of " + std::to_string(rows) + " x " + std::to_string(cols) +
                             " cells is larger than " + std::to_string(kMaxSide) +
                             " pixels a side; use more --cols or a smaller --cell",
                         kUsage);
  const PictureSize size{static_cast<int32_t>(cols * cell.width),
                         static_cast<int32_t>(rows * cell.height)};
  bex::TChemGraph graph;
  Configure(graph, Args.drawing, cell);
  const auto draw = [&](bex::TCanvas& canvas) {
    FillBackground(canvas, graph.GetColorBkg(), size);
    DrawGrid(canvas, graph, records, Args, cell);
  };
  if (format != PictureFormat::kPng) {
    SaveVectorPicture(Args.drawing.out, format, size, draw);
    return;
  }
  bex::TBitmap bitmap(size.width, size.height, Args.drawing.scale);
  draw(bitmap.GetCanvas());
  SavePng(bitmap, Args.drawing.out);
}

// The options render and grid share.
void AddDrawingOptions(CLI::App& Command, RenderArguments& Args) {
  Command.add_option("--mode", Args.mode, "skeleton, hetero, all or numbers (default hetero)");
  Command.add_option("--bg", Args.bg, "Background colour, #RRGGBB or a name (default white)");
  Command.add_option("--color", Args.color, "Structure colour (default black)");
  Command.add_option("--max-bond", Args.maxBond,
                     "Longest mean bond in pixels; 0 for no limit (default 30)");
  Command.add_option("--font", Args.font, "Label font NAME:SIZE (PNG; default Arial)");
  Command.add_option("--scale", Args.scale, "Device pixels per pixel for PNG, 1..4 (default 1)");
}

}  // namespace

void AddRenderCommands(CLI::App& App, int& Status) {
  const auto render = std::make_shared<RenderArguments>();
  CLI::App* renderCommand = App.add_subcommand(
      "render", "Draw a structure or, with --formula, a formula, as PNG, SVG or PDF");
  renderCommand->add_option("FILE", render->file,
                            "Molfile, SD file or clear-text table; - for stdin");
  renderCommand->add_option("-o,--output", render->out, "The picture: .png, .svg or .pdf")
      ->required();
  renderCommand->add_option("--record", render->record, "Draw record N (1-based; default 1)")
      ->check(CLI::PositiveNumber);
  renderCommand->add_option("--size", render->size, "Picture size WxH in pixels (default 300x200)");
  renderCommand->add_option("--frame", render->frame, "Frame style 0-5 (PNG; default 0)")
      ->check(CLI::Range(0, 5));
  AddDrawingOptions(*renderCommand, *render);
  renderCommand->add_option("--formula", render->formula,
                            "Draw this formula instead, e.g. 'C8 H10 N4 O2'");
  renderCommand->add_option("--isotopes", render->isotopes,
                            "Formula mass numbers: none, special or always (default special)");
  renderCommand->add_option("--align", render->align, "Formula alignment: left, center or right");
  renderCommand->add_flag("--no-deuterium", render->noDeuterium, "Write hydrogen 2 as 2H, not D");
  renderCommand->callback([render] { Render(*render); });

  const auto grid = std::make_shared<GridArguments>();
  CLI::App* gridCommand =
      App.add_subcommand("grid", "Draw the records of a file side by side in one picture");
  gridCommand
      ->add_option("FILE", grid->drawing.file, "SD file or other structure file; - for stdin")
      ->required();
  gridCommand->add_option("-o,--output", grid->drawing.out, "The picture: .png, .svg or .pdf")
      ->required();
  gridCommand->add_option("--cols", grid->cols, "Cells per row (default 4)")
      ->check(CLI::Range(1, 1000));
  gridCommand->add_option("--cell", grid->cell, "Cell size WxH in pixels (default 300x200)");
  gridCommand->add_option("--legend", grid->legend,
                          "Text under each cell: name, index, none or an SD field (default name)");
  gridCommand->add_flag("--strict", grid->strict, "Stop at the first bad record");
  AddDrawingOptions(*gridCommand, grid->drawing);
  gridCommand->callback([grid, &Status] { Grid(*grid, Status); });
}

}  // namespace chemdesk_cli
