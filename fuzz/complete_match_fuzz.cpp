// Fuzzes the complete substructure matcher.
#include "search_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  chemdesk_fuzz::FuzzCompleteMatch(Data, Size);
  return 0;
}
