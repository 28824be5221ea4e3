// The viewer reads files with the library's record reader, as the command-line tool does, so
// both accept the same formats and report bad records the same way.
#include "structure_file.h"

#include "records/RecordLayout.h"
#include "records/RecordReader.h"

namespace chemdesk_view {

StructureFile ReadStructureFile(const std::string& Path) {
  bex::TRecordReader reader(Path);
  StructureFile file{Path, {}};
  bex::TMolRecord record;
  while (reader.Next(record)) {
    // SMILES and tables written without coordinates are drawn as laid out, not on one point.
    if (record.Ok) bex::LayOutIfMissing(record);
    file.records.push_back(record.Clone());
  }
  return file;
}

}  // namespace chemdesk_view
