// Fuzzes the molfile reader on byte streams, with the stream writer for the round trip.
#include "table_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const chemdesk_fuzz::TableReader kReader{
      [](bex::TCTab& T, std::istream& In) { return T.ReadFromMDLMolStream(In); },
      [](const bex::TCTab& T, std::ostream& Out) {
        T.WriteToMDLMolStream(Out, "fz", "fuzz", 1, "round trip");
      },
      chemdesk_fuzz::TableFormat::kMDLMolfile};
  chemdesk_fuzz::FuzzTableReader(Data, Size, kReader);
  return 0;
}
