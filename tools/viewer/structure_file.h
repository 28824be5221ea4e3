// Reading a structure file for the viewer: every record of a molfile, SD file or clear-text file,
// kept in memory so that the viewer can step back and forth.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ctab/BEX_cstruct.h"

namespace chemdesk_view {

/// One record: its table when it could be read, else why not.
struct StructureRecord {
  std::unique_ptr<bex::TCTab> table;  // null for a bad record
  std::string error;                  // names the line; empty for a good record
};

/// The records of a file, in order.
struct StructureFile {
  std::string path;
  std::vector<StructureRecord> records;
};

/// Reads every record of Path (plain or gzip). Throws std::runtime_error with a one-line message
/// when the file cannot be opened or read; bad records are kept with their error.
StructureFile ReadStructureFile(const std::string& Path);

}  // namespace chemdesk_view
