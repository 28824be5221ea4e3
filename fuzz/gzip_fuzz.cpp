// Fuzzes the gzip path: any bytes inflate or fail with EInOutError, and the input compressed
// and then cut short anywhere must fail too, never read as a shorter success.
#include <array>
#include <sstream>
#include <string>

#include "invariants.h"
#include "platform/Errors.h"
#include "records/GzipStream.h"

namespace {

using chemdesk_fuzz::Require;

// The inflated bytes of Data; throws EInOutError for damaged gzip data.
std::string Inflate(const std::string& Data) {
  std::istringstream raw(Data);
  bex::TInflatingBuffer buffer(*raw.rdbuf(), "fuzz.gz");
  std::string text;
  std::array<char, 4096> chunk;
  for (std::streamsize n; (n = buffer.sgetn(chunk.data(), chunk.size())) > 0;)
    text.append(chunk.data(), static_cast<size_t>(n));
  return text;
}

std::string Compress(const std::string& Text) {
  std::ostringstream packed;
  bex::TGzipOStream gzip(packed);
  gzip << Text;
  gzip.Finish();
  return packed.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string bytes(reinterpret_cast<const char*>(Data), Size);
  try {
    Inflate(bytes);
  } catch (const bex::EInOutError&) {
  }
  const std::string packed = Compress(bytes);
  Require(Inflate(packed) == bytes, "compressed data inflates to itself");
  // Cut where the first bytes say; every cut short of the end must fail.
  const size_t cut = Size >= 2 ? (Data[0] * 256u + Data[1]) % packed.size() : packed.size() / 2;
  if (cut < 2) return 0;  // too short to be taken for gzip data
  bool failed = false;
  try {
    Inflate(packed.substr(0, cut));
  } catch (const bex::EInOutError&) {
    failed = true;
  }
  Require(failed, "gzip data cut at byte " + std::to_string(cut) + " is an error");
  return 0;
}
