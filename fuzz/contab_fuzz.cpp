// Fuzzes the CONTAB reader (keyword search and table), with the CONTAB writer for the round trip.
#include "table_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const chemdesk_fuzz::TableReader kReader{
      chemdesk_fuzz::OnTextFile(&bex::TCTab::ReadFromClearTextFile),
      chemdesk_fuzz::OnTextFile(&bex::TCTab::WriteToClearTextFile),
      chemdesk_fuzz::TableFormat::kClearText};
  chemdesk_fuzz::FuzzTableReader(Data, Size, kReader);
  return 0;
}
