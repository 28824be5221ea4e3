// Fuzzes the CTABG reader; a table it reads must come back unchanged through the CONTAB
// writer and reader, which hold every field CTABG has.
#include "platform/TextFile.h"
#include "table_fuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static const chemdesk_fuzz::TableReader kReader{[](bex::TCTab& T, std::istream& In) {
                                                    bex::TextFile F(In);
                                                    return T.ReadFromClearTextFileCTABG(F);
                                                  },
                                                  [](const bex::TCTab& T, std::ostream& Out) {
                                                    bex::TextFile F(Out);
                                                    T.WriteToClearTextFile(F);
                                                  },
                                                  chemdesk_fuzz::TableFormat::kClearText,
                                                  [](bex::TCTab& T, std::istream& In) {
                                                    bex::TextFile F(In);
                                                    return T.ReadFromClearTextFile(F);
                                                  }};
  chemdesk_fuzz::FuzzTableReader(Data, Size, kReader);
  return 0;
}
