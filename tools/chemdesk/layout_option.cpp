// The --layout option and the layout of records read without a drawing.
#include "layout_option.h"

#include "records/RecordLayout.h"

namespace chemdesk_cli {

void AddLayoutOption(CLI::App& Command, LayoutMode& Mode) {
  Mode = LayoutMode::WhereMissing;
  Command.add_flag_callback(
      "--layout", [&Mode] { Mode = LayoutMode::Always; },
      "Compute fresh 2D coordinates for every record (records without coordinates always "
      "get them)");
}

void ApplyLayout(LayoutMode Mode, bex::TMolRecord& Record) {
  if (Mode == LayoutMode::Always && Record.Table().GetNAtoms() > 0) bex::LayOutRecord(Record);
  if (Mode == LayoutMode::WhereMissing) bex::LayOutIfMissing(Record);
}

}  // namespace chemdesk_cli
