// Fuzzes the 2D layout of tables without coordinates.
#include "layout_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  chemdesk_fuzz::FuzzLayout(Data, Size);
  return 0;
}
