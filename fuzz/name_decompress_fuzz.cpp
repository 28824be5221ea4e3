// Fuzzes name decompression on any bytes; for text without code characters, compressing and
// decompressing must give the name back in lower case.
#include <algorithm>
#include <string>

#include "chemdata/BEX_CData.h"
#include "invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string text(reinterpret_cast<const char*>(Data), Size);
  bex::DeCompressChemName(text);
  if (std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; })) return 0;
  std::string lower = text;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  chemdesk_fuzz::Require(bex::DeCompressChemName(bex::CompressChemName(text)) == lower,
                         "compressed name decompresses to itself");
  return 0;
}
