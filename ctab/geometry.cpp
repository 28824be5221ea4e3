// Geometry of a connection table: centre, extents with the mean bond length, hit tests for
// the atom in a box or nearest to a point, and the rotation onto principal axes.
#include <array>
#include <cmath>

#include "ctab/BEX_cstruct.h"
#include "platform/SysUtils.h"
#include "support/corekit.h"
#include "support/numkit.h"

namespace bex {

namespace {

// The frame reported for fewer than two atoms: a drawing area of 10000 x 7000.
constexpr double kFrameMinX = 1.0, kFrameMinY = 1.0;
constexpr double kFrameMaxX = 10000.0, kFrameMaxY = 7000.0;
constexpr double kFrameCentX = 5000.0, kFrameCentY = 3500.0;

double PlaneDistance(const CTElem& A, const CTElem& B) {
  return std::hypot(double{A.Coords[1]} - B.Coords[1], double{A.Coords[2]} - B.Coords[2]);
}

bool IsWhole(float Value) {
  return std::trunc(Value) == Value;
}

// The first two principal axes of the last analysis, each as its weights of x, y and z.
using PlaneAxes = std::array<std::array<double, 3>, 2>;

// The axes turned so that they form a rotation of the plane, not a mirror image: the sign of
// each eigenvector is arbitrary, so the second one is flipped where needed.
PlaneAxes ProperAxes() {
  PlaneAxes axes{};
  for (int axis = 0; axis < 2; ++axis)
    for (int k = 0; k < 3; ++k) axes[axis][k] = GetEigenResult(axis + 1, k + 1);
  if (axes[0][0] * axes[1][1] - axes[0][1] * axes[1][0] < 0.0)
    for (double& w : axes[1]) w = -w;
  return axes;
}

}  // namespace

void TCTab::CalcMolCenter(double& spx, double& spy, double& spz) const {
  double sum[3] = {0.0, 0.0, 0.0};
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    for (int d = 0; d < 3; ++d) sum[d] += FAtomEntries[i].Coords[d + 1];
  const double n = FNumValidAtoms > 0 ? FNumValidAtoms : 1;
  spx = sum[0] / n;
  spy = sum[1] / n;
  spz = sum[2] / n;
}

// Extents start from the first atom, so drawings lying beyond the fixed frame or at negative
// coordinates get their true bounds. Bonds stored on both sides are measured from each end,
// which leaves the mean unchanged; a neighbour index naming no atom is not measured.
double TCTab::CalcMolExtents(double& MinX, double& MinY, double& MaxX, double& MAxY, double& CentX,
                             double& CentY) const {
  if (FNumValidAtoms < 2) {
    MinX = kFrameMinX, MinY = kFrameMinY, MaxX = kFrameMaxX, MAxY = kFrameMaxY;
    CentX = kFrameCentX, CentY = kFrameCentY;
    return 0.0;
  }
  MinX = MaxX = FAtomEntries[1].Coords[1];
  MinY = MAxY = FAtomEntries[1].Coords[2];
  float sumX = 0.0f, sumY = 0.0f;
  double total = 0.0;
  int32_t count = 0;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    const CTElem& atom = FAtomEntries[i];
    const float x = atom.Coords[1], y = atom.Coords[2];
    sumX += x;
    sumY += y;
    MinX = std::fmin(MinX, x), MaxX = std::fmax(MaxX, x);
    MinY = std::fmin(MinY, y), MAxY = std::fmax(MAxY, y);
    for (uint8_t j : atom.ConnTo) {
      if (!IsAtom(j)) continue;
      total += PlaneDistance(atom, FAtomEntries[j]);
      ++count;
    }
  }
  CentX = double{sumX} / FNumValidAtoms;
  CentY = double{sumY} / FNumValidAtoms;
  return count > 0 ? total / count : 0.0;
}

int32_t TCTab::FindAtomInBox(double x, double y, double z, double XRange, double YRange,
                             double ZRange) const {
  int32_t found = -1;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    const auto& c = FAtomEntries[i].Coords;
    if (std::fabs(c[1] - x) <= XRange && std::fabs(c[2] - y) <= YRange &&
        std::fabs(c[3] - z) <= ZRange)
      found = i;
  }
  return found;
}

void TCTab::FindClosestAtom(double x, double y, double z, int32_t& ClosestAtom,
                            double& Dist) const {
  ClosestAtom = 0;
  Dist = uc_MaxDouble;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    const auto& c = FAtomEntries[i].Coords;
    const double d =
        std::sqrt((x - c[1]) * (x - c[1]) + (y - c[2]) * (y - c[2]) + (z - c[3]) * (z - c[3]));
    if (d < Dist) {
      Dist = d;
      ClosestAtom = i;
    }
  }
}

// z is entered as 0 so that only the drawing plane is analysed, and it is left as it was.
// Rounding keeps whole-numbered (normalised) drawings whole; fractional coordinates, such as
// angstrom values, keep their precision.
void TCTab::RotateWithPCA() {
  const int32_t n = FNumValidAtoms;
  TMatrix data;
  data.Resize(3, n);
  bool whole = true;
  for (int32_t i = 1; i <= n; ++i) {
    const auto& c = FAtomEntries[i].Coords;
    data.SetVal(1, i, c[1]);
    data.SetVal(2, i, c[2]);
    data.SetVal(3, i, 0.0);
    whole = whole && IsWhole(c[1]) && IsWhole(c[2]);
  }
  if (!CalcPrincComp(data, 1, 3, 1, n, 1)) return;
  const PlaneAxes axes = ProperAxes();
  for (int32_t i = 1; i <= n; ++i) {
    for (int axis = 0; axis < 2; ++axis) {
      double v = 0.0;
      for (int k = 0; k < 3; ++k) v += data.GetVal(k + 1, i) * axes[axis][k];
      FAtomEntries[i].Coords[axis + 1] =
          static_cast<float>(whole ? static_cast<double>(Round(v)) : v);
    }
  }
}

}  // namespace bex
