// chemdesk's drawing passes of the benchmarks, each 300 x 200 pixels as every tool draws, white,
// hetero atoms labelled: the structure control takes a copy of the table, which repaints it, and
// its surface is encoded as PNG in memory; or the control draws the table with
// ShowMoleculeInABox onto an SVG page in memory, written by the SVG canvas or by Cairo.
#pragma once

#include <cstdint>
#include <sstream>

#include "ctab/BEX_cstruct.h"
#include "display/BEX_ChemGrph.h"
#include "platform/SvgCanvas.h"
#include "platform/VectorImage.h"
#include "workloads.h"

namespace chemdesk_bench {

class TChemdeskPng {
 public:
  TChemdeskPng() {
    FGraph.SetWidth(kPictureWidth);
    FGraph.SetHeight(kPictureHeight);
    FGraph.SetDispMode(bex::dmHeteroOnly);
    FGraph.SetColorBakG(bex::clWhite);
    FGraph.SetFrameStyle(bex::fsNone);
  }

  /// The size of Table's picture as PNG, in bytes.
  int64_t operator()(const bex::TCTab& Table) {
    FGraph.Structure->CopyFrom(Table);
    std::ostringstream png;
    FGraph.GetSurface().SaveToStream(png);
    return static_cast<int64_t>(png.tellp());
  }

 private:
  bex::TChemGraph FGraph;
};

// The margin of the vector pictures, as `chemdesk render` leaves it.
inline constexpr int kSvgMargin = 8;

// Draws the table onto Canvas, a white page of the picture size.
inline void DrawOnPage(bex::TChemGraph& Graph, const bex::TCTab& Table, bex::TCanvas& Canvas) {
  Graph.Structure->CopyFrom(Table);
  Canvas.GetBrush().SetColor(bex::clWhite);
  Canvas.GetPen().SetColor(bex::clWhite);
  Canvas.Rectangle(0, 0, kPictureWidth, kPictureHeight);
  Graph.ShowMoleculeInABox(Canvas, bex::dmHeteroOnly, kSvgMargin, kSvgMargin,
                           kPictureWidth - kSvgMargin, kPictureHeight - kSvgMargin, 30);
}

/// SVG written by the SVG canvas: text as text.
class TChemdeskSvg {
 public:
  TChemdeskSvg() { FGraph.SetSuppressPaint(true); }

  /// The length of the table's SVG text.
  int64_t operator()(const bex::TCTab& Table) {
    FCanvas.Clear();
    DrawOnPage(FGraph, Table, FCanvas);
    return static_cast<int64_t>(FCanvas.Document().size());
  }

 private:
  bex::TChemGraph FGraph;
  bex::TSvgCanvas FCanvas{kPictureWidth, kPictureHeight};
};

/// SVG written by Cairo: each glyph as an outline.
class TChemdeskCairoSvg {
 public:
  TChemdeskCairoSvg() { FGraph.SetSuppressPaint(true); }

  /// The length of the table's SVG text.
  int64_t operator()(const bex::TCTab& Table) {
    std::ostringstream svg;
    bex::TVectorImage image(svg, bex::vfSvg, kPictureWidth, kPictureHeight);
    DrawOnPage(FGraph, Table, image.GetCanvas());
    image.Finish();
    return static_cast<int64_t>(svg.tellp());
  }

 private:
  bex::TChemGraph FGraph;
};

}  // namespace chemdesk_bench
