// Fuzzes CAS number parsing: an accepted number has a right check digit and reads back from
// its formatted text as the same number.
#include <string>

#include "chemdata/BEX_CData.h"
#include "invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  int32_t number = -1;
  if (!bex::ConvertStrToCASNr(std::string(reinterpret_cast<const char*>(Data), Size), number))
    return 0;
  chemdesk_fuzz::Require(bex::CheckCASNr(number), "accepted number has a right check digit");
  int32_t again = -1;
  const std::string text = bex::FormatCASNr(number);
  chemdesk_fuzz::Require(bex::ConvertStrToCASNr(text, again) && again == number,
                         "formatted number " + text + " reads back");
  return 0;
}
