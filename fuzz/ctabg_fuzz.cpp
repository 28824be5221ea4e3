// Fuzzes the CTABG reader; a table it reads must come back unchanged through the CONTAB
// writer and reader, which hold every field CTABG has.
#include "table_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const chemdesk_fuzz::TableReader kReader{
      chemdesk_fuzz::OnTextFile(&bex::TCTab::ReadFromClearTextFileCTABG),
      chemdesk_fuzz::OnTextFile(&bex::TCTab::WriteToClearTextFile),
      chemdesk_fuzz::TableFormat::kClearText,
      chemdesk_fuzz::OnTextFile(&bex::TCTab::ReadFromClearTextFile)};
  chemdesk_fuzz::FuzzTableReader(Data, Size, kReader);
  return 0;
}
