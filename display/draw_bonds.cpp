// Bond lines: each bond drawn once from its lower-indexed atom, pulled back out of the label
// boxes at its ends, as one, two or three parallel lines or a dashed line.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "display/BEX_ChemGrph.h"
#include "display/pixel_range.h"
#include "platform/SysUtils.h"

namespace bex {

namespace {

// Clipped drawing keeps bond ends this far inside the clip rectangle.
constexpr int64_t kClipInset = 4;

int32_t RoundToPixel(double Value) {
  return static_cast<int32_t>(Round(Value));
}

void Line(TCanvas& Canvas, TPoint From, TPoint To) {
  Canvas.MoveTo(From.X, From.Y);
  Canvas.LineTo(To.X, To.Y);
}

// The offset of the side lines of a double or triple bond: perpendicular to the bond and
// about Distance pixels long.
TPoint SideOffset(TPoint P1, TPoint P2, double Distance) {
  int64_t dx = int64_t{P2.X} - P1.X, dy = int64_t{P2.Y} - P1.Y;
  if ((dx < 0 && dy > 0) || (dx > 0 && dy < 0))
    dy = -dy;
  else
    dx = -dx;
  const auto Length =
      static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
  if (Length == 0) return {};
  return {RoundToPixel(dy * Distance / Length), RoundToPixel(dx * Distance / Length)};
}

void SideLines(TCanvas& Canvas, TPoint P1, TPoint P2, double Distance) {
  const TPoint O = SideOffset(P1, P2, Distance);
  Line(Canvas, {P1.X + O.X, P1.Y + O.Y}, {P2.X + O.X, P2.Y + O.Y});
  Line(Canvas, {P1.X - O.X, P1.Y - O.Y}, {P2.X - O.X, P2.Y - O.Y});
}

// Moves the end (x, y) out of its box of half-width a and half-height b along the line to the
// other end (ox, oy); it stays where the ends share the coordinate that would be divided by.
void MoveEnd(int32_t& x, int32_t& y, int32_t ox, int32_t oy, int32_t a, int32_t b) {
  const int64_t dx = ox - int64_t{x}, dy = oy - int64_t{y};
  if (std::llabs(dx * b) >= std::llabs(dy * a)) {
    if (dx == 0) return;
    const double m = static_cast<double>(dy) / dx, c = y - x * m;
    y = RoundToPixel((x - a) * m + c);
    x -= a;
  } else {
    if (dy == 0) return;
    const double m = static_cast<double>(dx) / dy, c = x - y * m;
    x = RoundToPixel((y - b) * m + c);
    y -= b;
  }
}

// Pulls the bond's ends out of label boxes of L1 and L2 characters; false when nothing of the
// bond is left between the labels.
bool ShortenBond(TPoint& P1, TPoint& P2, int32_t L1, int32_t L2, int32_t Unit) {
  return P1 == P2 || TChemGraph::ShortenLine(P1.X, P1.Y, P2.X, P2.Y, Unit * L1, L1 > 0 ? Unit : 0,
                                             Unit * L2, L2 > 0 ? Unit : 0);
}

}  // namespace

bool TChemGraph::ShortenLine(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2, int32_t a1,
                             int32_t b1, int32_t a2, int32_t b2) {
  const int64_t dx = int64_t{x2} - x1, dy = int64_t{y2} - y1;
  if (dx > 0)
    a1 = -a1;
  else
    a2 = -a2;
  if (dy > 0)
    b1 = -b1;
  else
    b2 = -b2;
  if (dx == 0) {
    y1 -= b1;
    y2 -= b2;
  } else if (dy == 0) {
    x1 -= a1;
    x2 -= a2;
  } else if (a1 != 0 || b1 != 0 || a2 != 0 || b2 != 0) {
    MoveEnd(x1, y1, x2, y2, a1, b1);
    MoveEnd(x2, y2, x1, y1, a2, b2);
  }
  // The ends kept their order only when the line still points the way it did.
  return (int64_t{x2} - x1) * dx + (int64_t{y2} - y1) * dy > 0;
}

TPoint TChemGraph::ClipPoint(TPoint P) const {
  const auto Limit = [](int32_t V, int64_t Low, int64_t High) {
    return ToPixelRange(std::max(std::min<int64_t>(V, High - kClipInset), Low + kClipInset));
  };
  return {Limit(P.X, FClipBounds[diLeft], FClipBounds[diRight]),
          Limit(P.Y, FClipBounds[diTop], FClipBounds[diBottom])};
}

void TChemGraph::DrawConnections(int32_t AtIx, TCGDispMode Mode, bool Clip, TCanvas& Canvas) const {
  // A negative font size writes nothing; its label box must not push bond ends outward.
  const int32_t Unit = std::max(Canvas.GetFont().GetSize(), 0) / 2 + 1;
  for (int32_t Slot = 1; Slot <= kMaxConn; ++Slot) {
    const int32_t Nb = Structure->GetConnTo(AtIx, Slot);
    if (Nb <= AtIx || Nb > Structure->GetNAtoms()) continue;
    const uint8_t Type = Structure->GetTypConn(AtIx, Slot);
    bool NarrowAtNb = false;
    const TBondStereo Stereo = Type == btSingle ? StereoOf(AtIx, Nb, NarrowAtNb) : bstNone;
    TPoint P1 = AtomPixel(AtIx), P2 = AtomPixel(Nb);
    if (Stereo == bstNone) {
      DrawBond(P1, P2, Type, LabelLength(AtIx, Mode), LabelLength(Nb, Mode), Unit, Clip, Canvas);
      continue;
    }
    if (!ShortenBond(P1, P2, LabelLength(AtIx, Mode), LabelLength(Nb, Mode), Unit)) continue;
    if (Clip) {
      P1 = ClipPoint(P1);
      P2 = ClipPoint(P2);
    }
    if (NarrowAtNb) std::swap(P1, P2);
    DrawStereoBond(P1, P2, Stereo, Unit, Canvas);
  }
}

TBondStereo TChemGraph::StereoOf(int32_t AtIx, int32_t Nb, bool& NarrowAtNb) const {
  const TBondStereo Forward = GetBondStereo(AtIx, Nb);
  NarrowAtNb = Forward == bstNone;
  return NarrowAtNb ? GetBondStereo(Nb, AtIx) : Forward;
}

void TChemGraph::DrawBond(TPoint P1, TPoint P2, uint8_t Type, int32_t L1, int32_t L2, int32_t Unit,
                          bool Clip, TCanvas& Canvas) const {
  if (!ShortenBond(P1, P2, L1, L2, Unit)) return;
  if (Clip) {
    P1 = ClipPoint(P1);
    P2 = ClipPoint(P2);
  }
  TPen& Pen = Canvas.GetPen();
  switch (Type) {
    case btSingle:
      Line(Canvas, P1, P2);
      break;
    case btDouble:
      SideLines(Canvas, P1, P2, 1.65);
      break;
    case btTriple:
      Line(Canvas, P1, P2);
      SideLines(Canvas, P1, P2, 3.0);
      break;
    case btAromatic:
      Pen.SetWidth(1);
      Pen.SetStyle(psDash);
      Line(Canvas, P1, P2);
      Pen.SetStyle(psSolid);
      break;
    default:
      break;
  }
}

}  // namespace bex
