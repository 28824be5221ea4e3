// Helpers shared by the display tests: the lines a recording canvas was given, as
// (x1, y1, x2, y2) from the pen position to the end of each LineTo.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/RecordingCanvas.h"

namespace bex::testing {

using Line = std::array<int32_t, 4>;

inline std::vector<Line> Lines(const TRecordingCanvas& Canvas) {
  std::vector<Line> lines;
  for (const TCanvasCall& call : Canvas.CallsOf(coLineTo))
    lines.push_back({call.Args[0], call.Args[1], call.Args[2], call.Args[3]});
  return lines;
}

}  // namespace bex::testing
