// Fuzzes the CTab block reader on byte streams, with the stream writer for the round trip.
#include "table_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const chemdesk_fuzz::TableReader kReader{
      [](bex::TCTab& T, std::istream& In) { return T.ReadFromMDLCTabStream(In); },
      [](const bex::TCTab& T, std::ostream& Out) { T.WriteToMDLCTabStream(Out); },
      chemdesk_fuzz::TableFormat::kMDLCTab};
  chemdesk_fuzz::FuzzTableReader(Data, Size, kReader);
  return 0;
}
