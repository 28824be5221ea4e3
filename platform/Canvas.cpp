// The backend-independent part of the canvas: pen position bookkeeping and Draw as a copy of a
// whole bitmap.
#include "platform/Canvas.h"

#include <algorithm>
#include <limits>

#include "platform/Bitmap.h"

namespace bex {

namespace {

int32_t SaturatedAdd(int32_t A, int32_t B) {
  constexpr int64_t Lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t Hi = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::clamp(int64_t{A} + B, Lo, Hi));
}

}  // namespace

void TCanvas::LineTo(int32_t X, int32_t Y) {
  DrawLine(FPenPos, {X, Y});
  FPenPos = {X, Y};
}

void TCanvas::Draw(int32_t X, int32_t Y, const TBitmap& Source) {
  const int32_t W = Source.GetWidth();
  const int32_t H = Source.GetHeight();
  CopyRect({X, Y, SaturatedAdd(X, W), SaturatedAdd(Y, H)}, Source, {0, 0, W, H});
}

}  // namespace bex
