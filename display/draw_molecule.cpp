// Drawing a structure with a given transform: bonds first, then the labels on top, with the
// display mode choosing which atoms are labelled; and the same fitted into a box of any canvas.
#include <algorithm>
#include <cstdint>

#include "display/BEX_ChemGrph.h"
#include "display/pixel_range.h"
#include "platform/SysUtils.h"

namespace bex {

namespace {

// The canvas settings a drawing changes and gives back.
struct TCanvasState {
  explicit TCanvasState(const TCanvas& Canvas)
      : BrushStyle(Canvas.GetBrush().GetStyle()),
        PenColor(Canvas.GetPen().GetColor()),
        BrushColor(Canvas.GetBrush().GetColor()),
        FontColor(Canvas.GetFont().GetColor()),
        PenMode(Canvas.GetPen().GetMode()) {}
  void Restore(TCanvas& Canvas) const {
    Canvas.GetBrush().SetStyle(BrushStyle);
    Canvas.GetPen().SetColor(PenColor);
    Canvas.GetBrush().SetColor(BrushColor);
    Canvas.GetFont().SetColor(FontColor);
    Canvas.GetPen().SetMode(PenMode);
  }
  TBrushStyle BrushStyle;
  TColor PenColor, BrushColor, FontColor;
  TPenMode PenMode;
};

}  // namespace

TPoint TChemGraph::AtomPixel(int32_t AtIx, const TTransForm& Transform) const {
  const auto Pixel = [](double Coord, double Scale, double Offset) {
    return ToPixelRange(Round(Coord * Scale + Offset));
  };
  return {Pixel(Structure->GetCoords(AtIx, 1), Transform.Scale, Transform.XOffset),
          Pixel(YSign() * Structure->GetCoords(AtIx, 2), Transform.Scale, Transform.YOffset)};
}

bool TChemGraph::IsLabelled(int32_t AtIx, TCGDispMode DispMode) const {
  const bool Bare = Structure->GetNBonds(AtIx) == 0 || Structure->GetCharge(AtIx) != 0;
  switch (DispMode) {
    case dmSkeleton:
      return Bare;
    case dmHeteroOnly:
      return Bare || Structure->GetAtNum(AtIx) != 6;
    case dmAllAtoms:
    case dmNumbers:
      break;
  }
  return true;
}

// Skeleton mode shortens bonds only at the labels it draws (charged atoms), whichever end has
// the lower index; the other modes label every atom whose bond ends they shorten.
void TChemGraph::DrawMolRaw(TCGDispMode DispMode, double Scale, double XOffset, double YOffset,
                            bool Clip, TCanvas& Canvas) {
  FTransForm = {Scale, XOffset, YOffset};
  const TCanvasState Saved(Canvas);
  Canvas.GetPen().SetColor(FMolColor);
  Canvas.GetPen().SetMode(pmCopy);
  Canvas.GetBrush().SetStyle(bsClear);
  Canvas.GetFont().SetColor(FMolColor);
  const int32_t N = Structure->GetNAtoms();
  for (int32_t k = 1; k <= N; ++k) DrawConnections(k, DispMode, Clip, Canvas);
  for (int32_t k = 1; k <= N; ++k)
    if (IsLabelled(k, DispMode))
      DispElemSymb(k, DispMode == dmNumbers ? dmNumbers : dmAllAtoms, Clip, Canvas);
  Saved.Restore(Canvas);
}

void TChemGraph::ShowMoleculeInABox(TCanvas& Canvas, TCGDispMode DispMode, int32_t llx, int32_t lly,
                                    int32_t urx, int32_t ury, int32_t MaxBondLeng) {
  Canvas.GetFont().SetName("Courier New");
  const TRect Box{ToPixelRange(llx), ToPixelRange(lly), ToPixelRange(urx), ToPixelRange(ury)};
  const TFitResult Fit = FitWithLabels(Canvas, Box, MaxBondLeng, DispMode, Box);
  Canvas.GetFont().SetSize(Fit.FontSize);
  DrawMolRaw(DispMode, Fit.Transform.Scale, Fit.Transform.XOffset, Fit.Transform.YOffset, false,
             Canvas);
}

}  // namespace bex
