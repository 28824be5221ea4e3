// The body shared by the fuzz targets of the table readers: read the input, check the table,
// and after a true result write the table, read it back and compare. A new table reader is
// fuzzed by naming its read and write calls and its format in a few lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <ostream>

#include "ctab/BEX_cstruct.h"
#include "platform/TextFile.h"

namespace chemdesk_fuzz {

enum class TableFormat { kMDLCTab, kMDLMolfile, kClearText };

using ReadCall = std::function<bool(bex::TCTab&, std::istream&)>;
using WriteCall = std::function<void(const bex::TCTab&, std::ostream&)>;

/// The call of a reader that takes a text file.
ReadCall OnTextFile(bool (bex::TCTab::*Read)(bex::TextFile&));
/// The call of a writer that takes a text file.
WriteCall OnTextFile(void (bex::TCTab::*Write)(bex::TextFile&) const);

struct TableReader {
  ReadCall Read;
  WriteCall Write;
  TableFormat Format;
  ReadCall Reread = nullptr;  // reads what Write wrote; Read when not given
};

/// Runs Reader over the bytes; aborts when a table rule or the round trip breaks.
void FuzzTableReader(const uint8_t* Data, size_t Size, const TableReader& Reader);

/// The MDL rules that hold after a true result: symmetric bonds, coordinates 0..32767 integral.
void CheckCompleteMDLTable(const bex::TCTab& Table);

}  // namespace chemdesk_fuzz
