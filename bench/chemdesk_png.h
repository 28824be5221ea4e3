// chemdesk's drawing pass of the benchmarks: the structure control (300 x 200 pixels as every
// tool draws, white, no frame, hetero atoms labelled) takes a copy of the table, which repaints
// it, and its surface is encoded as PNG in memory.
#pragma once

#include <cstdint>
#include <sstream>

#include "ctab/BEX_cstruct.h"
#include "display/BEX_ChemGrph.h"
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

}  // namespace chemdesk_bench
