// The viewer reads files with the command-line tool's record reader, so both accept the same
// formats and report bad records the same way.
#include "structure_file.h"

#include "structure_input.h"

namespace chemdesk_view {

StructureFile ReadStructureFile(const std::string& Path) {
  chemdesk_cli::StructureInput Input(Path);
  chemdesk_cli::RecordReader Records = chemdesk_cli::OpenRecords(Input, Path);
  StructureFile File{Path, {}};
  auto Table = std::make_unique<bex::TCTab>();
  chemdesk_cli::RecordResult Result;
  while (Records.Next(*Table, Result)) {
    if (!Result.ok) {
      File.records.push_back({nullptr, Result.error});
      continue;
    }
    File.records.push_back({std::move(Table), ""});
    Table = std::make_unique<bex::TCTab>();
  }
  return File;
}

}  // namespace chemdesk_view
