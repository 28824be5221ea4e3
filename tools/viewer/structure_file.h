// Reading a structure file for the viewer through the library's record layer: every record of a
// molfile, SD file or clear-text file, kept in memory so that the viewer can step back and forth.
#pragma once

#include <string>
#include <vector>

#include "records/MolRecord.h"

namespace chemdesk_view {

/// The records of a file, in order; a bad record keeps its error.
struct StructureFile {
  std::string path;
  std::vector<bex::TMolRecord> records;
};

/// Reads every record of Path (plain or gzip); good records without coordinates (SMILES, for
/// one) are given a 2D layout. Throws std::runtime_error with a one-line message
/// when the file cannot be opened or read; bad records are kept with their error.
StructureFile ReadStructureFile(const std::string& Path);

}  // namespace chemdesk_view
