// Fuzzes CAS number parsing and formatting: an accepted text has a right check digit and reads
// back from its formatted text as the same number; so does any number with a right check digit
// taken from the first four bytes.
#include <cstring>
#include <string>

#include "chemdata/BEX_CData.h"
#include "invariants.h"

namespace {

void RequireFormattedReadsBack(int32_t Number) {
  int32_t again = -1;
  const std::string text = bex::FormatCASNr(Number);
  chemdesk_fuzz::Require(bex::ConvertStrToCASNr(text, again) && again == Number,
                         "formatted number " + text + " reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  int32_t number = -1;
  if (bex::ConvertStrToCASNr(std::string(reinterpret_cast<const char*>(Data), Size), number)) {
    chemdesk_fuzz::Require(bex::CheckCASNr(number), "accepted number has a right check digit");
    RequireFormattedReadsBack(number);
  }
  if (Size < sizeof number) return 0;
  std::memcpy(&number, Data, sizeof number);
  bex::FormatCASNr(number);
  if (bex::CheckCASNr(number)) RequireFormattedReadsBack(number);
  return 0;
}
