// Fuzzes the CTab block reader on text files, with the CTab writer for the round trip.
#include "platform/TextFile.h"
#include "table_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const chemdesk_fuzz::TableReader kReader{[](bex::TCTab& T, std::istream& In) {
                                                    bex::TextFile F(In);
                                                    return T.ReadFromMDLCTabFile(F);
                                                  },
                                                  [](const bex::TCTab& T, std::ostream& Out) {
                                                    bex::TextFile F(Out);
                                                    T.WriteToMDLCTabFile(F);
                                                  },
                                                  chemdesk_fuzz::TableFormat::kMDLCTab};
  chemdesk_fuzz::FuzzTableReader(Data, Size, kReader);
  return 0;
}
