// Fuzzes the CTab block reader on text files, with the CTab writer for the round trip.
#include "table_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const chemdesk_fuzz::TableReader kReader{
      chemdesk_fuzz::OnTextFile(&bex::TCTab::ReadFromMDLCTabFile),
      chemdesk_fuzz::OnTextFile(&bex::TCTab::WriteToMDLCTabFile),
      chemdesk_fuzz::TableFormat::kMDLCTab};
  chemdesk_fuzz::FuzzTableReader(Data, Size, kReader);
  return 0;
}
