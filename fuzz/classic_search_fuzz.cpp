// Fuzzes the classic substructure search (with the comparison and the atom template).
#include "search_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  chemdesk_fuzz::FuzzClassicSearch(Data, Size);
  return 0;
}
