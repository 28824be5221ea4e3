// Fuzzes the molfile reader on text files, with the molfile writer for the round trip.
#include "table_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const chemdesk_fuzz::TableReader kReader{
      chemdesk_fuzz::OnTextFile(&bex::TCTab::ReadFromMDLMolFile),
      [](const bex::TCTab& T, std::ostream& Out) {
        bex::TextFile F(Out);
        T.WriteToMDLMolFile(F, "fz", "fuzz", 1, "round trip");
      },
      chemdesk_fuzz::TableFormat::kMDLMolfile};
  chemdesk_fuzz::FuzzTableReader(Data, Size, kReader);
  return 0;
}
