// Stereo bonds: a solid wedge, a hashed wedge or a wavy line from the stereo centre, all built
// from plain lines so that every canvas can draw them.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/BEX_ChemGrph.h"
#include "display/pixel_range.h"
#include "platform/SysUtils.h"

namespace bex {

namespace {

// Caps on the lines one stereo bond is made of, so that a bond drawn huge stays cheap.
constexpr int kMaxHashLines = 64;
constexpr int kMaxWaveSteps = 256;
// Pixels between the hash lines and along one full wave.
constexpr double kHashSpacing = 4.0;
constexpr double kWaveLength = 6.0;
constexpr double kMaxHalfWidth = 16.0;

// A point along the bond: At(t, s) is t of the way from Narrow to Wide and s pixels to its side.
class TBondFrame {
 public:
  TBondFrame(TPoint Narrow, TPoint Wide)
      : FX(Narrow.X),
        FY(Narrow.Y),
        FDx(double(Wide.X) - Narrow.X),
        FDy(double(Wide.Y) - Narrow.Y),
        FLength(std::hypot(FDx, FDy)) {}

  double Length() const { return FLength; }

  TPoint At(double t, double s) const {
    const double nx = -FDy / FLength, ny = FDx / FLength;
    return {ToPixelRange(Round(FX + FDx * t + nx * s)), ToPixelRange(Round(FY + FDy * t + ny * s))};
  }

 private:
  double FX, FY, FDx, FDy, FLength;
};

void Line(TCanvas& Canvas, TPoint From, TPoint To) {
  Canvas.MoveTo(From.X, From.Y);
  Canvas.LineTo(To.X, To.Y);
}

// Lines from the tip fanned across the wide end, half a pixel apart, fill the wedge.
void SolidWedge(TCanvas& Canvas, const TBondFrame& Bond, double HalfWidth) {
  const TPoint Tip = Bond.At(0, 0);
  for (double s = -HalfWidth; s <= HalfWidth; s += 0.5) Line(Canvas, Tip, Bond.At(1, s));
}

// Cross lines that widen from the tip to the wide end.
void HashedWedge(TCanvas& Canvas, const TBondFrame& Bond, double HalfWidth) {
  const int Count = std::clamp(static_cast<int>(Bond.Length() / kHashSpacing), 2, kMaxHashLines);
  for (int k = 1; k <= Count; ++k) {
    const double t = double(k) / Count, s = std::max(HalfWidth * t, 1.0);
    Line(Canvas, Bond.At(t, -s), Bond.At(t, s));
  }
}

void WavyLine(TCanvas& Canvas, const TBondFrame& Bond, double Amplitude) {
  const int Steps = std::clamp(static_cast<int>(Bond.Length()), 4, kMaxWaveSteps);
  const double Waves = std::max(1.0, std::round(Bond.Length() / kWaveLength));
  TPoint Previous = Bond.At(0, 0);
  for (int k = 1; k <= Steps; ++k) {
    const double t = double(k) / Steps;
    const TPoint Next = Bond.At(t, Amplitude * std::sin(2 * std::numbers::pi * Waves * t));
    Line(Canvas, Previous, Next);
    Previous = Next;
  }
}

}  // namespace

void TChemGraph::DrawStereoBond(TPoint Narrow, TPoint Wide, TBondStereo Stereo, int32_t Unit,
                                TCanvas& Canvas) {
  const TBondFrame Bond(Narrow, Wide);
  if (Bond.Length() == 0) return;
  // The wide end spans about one label unit, as a double bond does; a huge font must not make
  // the fan of lines huge.
  const double HalfWidth = std::clamp(Unit / 2.0, 2.0, kMaxHalfWidth);
  switch (Stereo) {
    case bstUp:
      SolidWedge(Canvas, Bond, HalfWidth);
      break;
    case bstDown:
      HashedWedge(Canvas, Bond, HalfWidth);
      break;
    case bstEither:
      WavyLine(Canvas, Bond, HalfWidth / 1.5);
      break;
    default:
      Line(Canvas, Narrow, Wide);
      break;
  }
}

}  // namespace bex
