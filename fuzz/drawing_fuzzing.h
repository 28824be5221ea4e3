// The body of the drawing target: draws a table decoded from the input (table_builder.h) onto
// recording canvases and aborts with a message when a rule of the drawing breaks. The fuzz
// target and the replay of kept findings both call it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace chemdesk_fuzz {

/// Draws the decoded table fitted into a box, with a given transform and as the whole control.
void FuzzDrawing(const uint8_t* Data, size_t Size);

}  // namespace chemdesk_fuzz
