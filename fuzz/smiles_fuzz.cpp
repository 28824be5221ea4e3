// Fuzzes the SMILES reader and the canonical writer: a record that reads must write a SMILES
// that reads back as the same molecule and writes the same text again.
#include <string>
#include <string_view>

#include "invariants.h"
#include "records/Smiles.h"

namespace {

using chemdesk_fuzz::Require;

void RequireCanonicalRoundTrip(const bex::TMolRecord& Record, const bex::TSmilesOptions& Options) {
  const std::string written = bex::WriteSmiles(Record, Options);
  bex::TMolRecord reread;
  Require(bex::ReadSmiles(written, reread), "the written SMILES reads back: " + written);
  Require(bex::SameMolecule(Record, reread), "the written SMILES holds the same molecule");
  Require(bex::WriteSmiles(reread, Options) == written, "the written SMILES is canonical");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view text(reinterpret_cast<const char*>(Data), Size);
  bex::TMolRecord record;
  const bool ok = bex::ReadSmiles(text, record);
  Require(ok == record.Ok && ok == record.Error.empty(), "an error exactly when refused");
  if (!ok) return 0;
  Require(record.Table().GetNAtoms() <= bex::kMaxAtoms, "at most 63 atoms");
  RequireCanonicalRoundTrip(record, {});
  RequireCanonicalRoundTrip(record, {true, false});
  return 0;
}
