// Painting the control: an off-screen picture of background, frame and structure (or the text
// for an empty table), and the transform that fits a structure into a box.
#include <algorithm>

#include "display/BEX_ChemGrph.h"
#include "platform/Bitmap.h"
#include "platform/SysUtils.h"

namespace bex {

namespace {

// The structure keeps this many pixels from every side of the control.
constexpr int32_t kMargin = 8;
constexpr int32_t kMinFontSize = 8;
constexpr int32_t kMaxFontSize = 20;
const std::string kEmptyText = "no structure loaded";

}  // namespace

void TChemGraph::Paint() {
  if (FSuppressPaint) return;
  if (!GetVisible() && !GetDesigning()) return;
  TCanvas& Canvas = GetCanvas();
  Canvas.GetFont() = GetFont();
  TBitmap Picture(GetWidth(), GetHeight(), GetPixelRatio());
  PaintOn(Picture.GetCanvas());
  Canvas.SetCopyMode(cmSrcCopy);
  Canvas.Draw(0, 0, Picture);
}

void TChemGraph::PaintOn(TCanvas& Canvas) {
  const int32_t W = GetWidth(), H = GetHeight();
  Canvas.GetFont() = GetFont();
  Canvas.GetBrush().SetStyle(bsSolid);
  Canvas.GetBrush().SetColor(FColorBakG);
  Canvas.GetPen().SetColor(FColorBakG);
  Canvas.Rectangle(0, 0, W, H);
  Canvas.GetFont().SetColor(FMolColor);
  DrawFrame(Canvas, W, H);
  // A client area this small leaves no box to fit into: a zero or negative scale would
  // collapse or mirror the drawing and break the pointer's inverse transform.
  if (W <= 2 * kMargin || H <= 2 * kMargin) return;
  DrawContent(Canvas, W, H);
}

void TChemGraph::DrawFrame(TCanvas& Canvas, int32_t W, int32_t H) const {
  TPen& Pen = Canvas.GetPen();
  Pen.SetColor(FFrameStyle == fsNone           ? FColorBakG
               : FFrameStyle == fsLightTwoTone ? FColWhiteLine
                                               : FColGrayLine);
  Canvas.GetBrush().SetColor(FColorBakG);
  if (FFrameStyle == fsNone || FFrameStyle == fsSingle) {
    Canvas.Rectangle(0, 0, W, H);
    return;
  }
  Canvas.Rectangle(0, 0, W - 1, H - 1);
  struct TPathColors {
    TColor UpperLeft, LowerRight;
  };
  const TPathColors Colors = FFrameStyle == fsSunken   ? TPathColors{FColBlackLine, FColWhiteLine}
                             : FFrameStyle == fsRaised ? TPathColors{FColWhiteLine, FColBlackLine}
                             : FFrameStyle == fsLightTwoTone
                                 ? TPathColors{FColGrayLine, FColGrayLine}
                                 : TPathColors{FColWhiteLine, FColWhiteLine};
  Pen.SetColor(Colors.UpperLeft);
  Canvas.MoveTo(1, H - 3);
  Canvas.LineTo(1, 1);
  Canvas.LineTo(W - 2, 1);
  Pen.SetColor(Colors.LowerRight);
  Canvas.MoveTo(1, H - 1);
  Canvas.LineTo(W - 1, H - 1);
  Canvas.LineTo(W - 1, 0);
}

void TChemGraph::DrawContent(TCanvas& Canvas, int32_t W, int32_t H) {
  if (Structure->GetNAtoms() == 0) {
    Canvas.GetBrush().SetStyle(bsSolid);
    const int32_t TW = Canvas.TextWidth(kEmptyText), TH = Canvas.TextHeight(kEmptyText);
    Canvas.TextOut((W - TW) / 2 + 2, (H - TH) / 2, kEmptyText);
    return;
  }
  if (FDrawAsIs) {
    DrawMolRaw(FDispMode, 1.0, 0.0, 0.0, false, Canvas);
    return;
  }
  const TFitResult Fit = FitWithLabels(Canvas, {kMargin, kMargin, W - kMargin, H - kMargin},
                                       FMaxBondLeng, FDispMode, {0, 0, W, H});
  Canvas.GetFont().SetSize(Fit.FontSize);
  DrawMolRaw(FDispMode, Fit.Transform.Scale, Fit.Transform.XOffset, Fit.Transform.YOffset, false,
             Canvas);
}

// A single atom has no extents of its own (the table reports a fixed frame for it), so the box
// is centred on the atom itself.
TFitResult TChemGraph::FitTransform(int32_t BoxWidth, int32_t BoxHeight, int32_t CenterX,
                                    int32_t CenterY, int32_t MaxBond) const {
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0, CentX = 0, CentY = 0;
  const double MeanBond = Structure->CalcMolExtents(MinX, MinY, MaxX, MaxY, CentX, CentY);
  if (Structure->GetNAtoms() == 1) {
    MinX = MaxX = Structure->GetCoords(1, 1);
    MinY = MaxY = Structure->GetCoords(1, 2);
  }
  const double BW = BoxWidth, BH = BoxHeight;
  const double SX = MaxX == MinX ? BW : BW / (MaxX - MinX);
  const double SY = MaxY == MinY ? BH : BH / (MaxY - MinY);
  double Scale = std::min(SX, SY);
  if (MaxBond > 0) {
    const double Limit = MeanBond > 0 ? MaxBond / MeanBond : MaxBond;
    Scale = std::min(Scale, Limit);
  }
  TFitResult Fit;
  Fit.Transform = {Scale, CenterX - Scale * (MinX + MaxX) / 2,
                   CenterY - YSign() * Scale * (MinY + MaxY) / 2};
  Fit.FontSize = static_cast<int32_t>(
      std::clamp<int64_t>(Round(MeanBond / 5 * Scale) + 4, kMinFontSize, kMaxFontSize));
  return Fit;
}

// How far the labels reach beyond Limit at most, 0 when they stay inside; saturated to int32.
TPoint TChemGraph::LabelOverhang(const TCanvas& Canvas, const TTransForm& Transform,
                                 TCGDispMode DispMode, const TRect& Limit) const {
  int64_t OverX = 0, OverY = 0;
  for (int32_t k = 1; k <= Structure->GetNAtoms(); ++k) {
    if (!IsLabelled(k, DispMode)) continue;
    const std::string Text = LabelText(k, DispMode);
    const int64_t TW = Canvas.TextWidth(Text), TH = Canvas.TextHeight(Text);
    const TPoint P = AtomPixel(k, Transform);
    const int64_t Left = P.X - TW / 2, Top = P.Y - TH / 2;
    OverX = std::max({OverX, Limit.Left - Left, Left + TW - Limit.Right});
    OverY = std::max({OverY, Limit.Top - Top, Top + TH - Limit.Bottom});
  }
  const auto Saturated = [](int64_t V) {
    return static_cast<int32_t>(std::min<int64_t>(V, INT32_MAX));
  };
  return {Saturated(OverX), Saturated(OverY)};
}

// Atom centres are fitted into Box; where a label would then reach beyond Limit (and be cut
// off), the box shrinks by that much and the fit is made again, with its smaller font. The
// shrunk box lies inside the old one, or is empty and the last fit stays.
TFitResult TChemGraph::FitWithLabels(TCanvas& Canvas, TRect Box, int32_t MaxBond,
                                     TCGDispMode DispMode, const TRect& Limit) const {
  const auto CX = static_cast<int32_t>((int64_t{Box.Left} + Box.Right) / 2);
  const auto CY = static_cast<int32_t>((int64_t{Box.Top} + Box.Bottom) / 2);
  TFitResult Fit = FitTransform(Box.Width(), Box.Height(), CX, CY, MaxBond);
  constexpr int kPasses = 3;
  for (int Pass = 0; Pass < kPasses; ++Pass) {
    Canvas.GetFont().SetSize(Fit.FontSize);
    const TPoint Over = LabelOverhang(Canvas, Fit.Transform, DispMode, Limit);
    if (Over.X <= 0 && Over.Y <= 0) break;
    const int64_t Left = int64_t{Box.Left} + Over.X, Right = int64_t{Box.Right} - Over.X;
    const int64_t Top = int64_t{Box.Top} + Over.Y, Bottom = int64_t{Box.Bottom} - Over.Y;
    if (Right <= Left || Bottom <= Top) break;
    Box = {static_cast<int32_t>(Left), static_cast<int32_t>(Top), static_cast<int32_t>(Right),
           static_cast<int32_t>(Bottom)};
    Fit = FitTransform(Box.Width(), Box.Height(), CX, CY, MaxBond);
  }
  return Fit;
}

}  // namespace bex
