// Fuzzes the molfile reader on text files, with the molfile writer for the round trip.
#include "platform/TextFile.h"
#include "table_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const chemdesk_fuzz::TableReader kReader{[](bex::TCTab& T, std::istream& In) {
                                                    bex::TextFile F(In);
                                                    return T.ReadFromMDLMolFile(F);
                                                  },
                                                  [](const bex::TCTab& T, std::ostream& Out) {
                                                    bex::TextFile F(Out);
                                                    T.WriteToMDLMolFile(F, "fz", "fuzz", 1,
                                                                        "round trip");
                                                  },
                                                  chemdesk_fuzz::TableFormat::kMDLMolfile};
  chemdesk_fuzz::FuzzTableReader(Data, Size, kReader);
  return 0;
}
