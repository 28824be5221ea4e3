// Fuzzes drawing a structure onto recording canvases.
#include "drawing_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  chemdesk_fuzz::FuzzDrawing(Data, Size);
  return 0;
}
