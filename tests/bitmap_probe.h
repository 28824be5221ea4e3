// Pixel probes shared by the tests that look at rendered bitmaps: counting pixels of a colour
// and finding the box of everything drawn over a background.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Graphics.h"

namespace bex::test {

/// The number of pixels of Bitmap that are exactly Color.
inline int CountPixels(const TBitmap& Bitmap, TColor Color) {
  int Count = 0;
  for (int32_t Y = 0; Y < Bitmap.GetHeight(); ++Y) {
    for (int32_t X = 0; X < Bitmap.GetWidth(); ++X) Count += Bitmap.GetPixel(X, Y) == Color;
  }
  return Count;
}

/// The smallest rectangle holding every pixel that differs from Background; an empty rectangle
/// (Left >= Right) when there is none.
inline TRect InkBox(const TBitmap& Bitmap, TColor Background) {
  TRect Box{Bitmap.GetWidth(), Bitmap.GetHeight(), 0, 0};
  for (int32_t Y = 0; Y < Bitmap.GetHeight(); ++Y) {
    for (int32_t X = 0; X < Bitmap.GetWidth(); ++X) {
      if (Bitmap.GetPixel(X, Y) == Background) continue;
      Box = {std::min(Box.Left, X), std::min(Box.Top, Y), std::max(Box.Right, X + 1),
             std::max(Box.Bottom, Y + 1)};
    }
  }
  return Box;
}

}  // namespace bex::test
