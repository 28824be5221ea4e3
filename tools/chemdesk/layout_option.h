// Fresh 2D layouts in the structure commands: where a record has no drawing, and everywhere
// with --layout.
#pragma once

#include "CLI/CLI.hpp"
#include "records/MolRecord.h"

namespace chemdesk_cli {

enum class LayoutMode {
  AsRead,        // coordinates as the file gave them
  WhereMissing,  // a layout for records without coordinates
  Always,        // a layout for every record (--layout)
};

/// Lays out records without coordinates from now on, and adds --layout, which lays out every
/// record, to Command.
void AddLayoutOption(CLI::App& Command, LayoutMode& Mode);

/// Gives the record a fresh layout as Mode asks.
void ApplyLayout(LayoutMode Mode, bex::TMolRecord& Record);

}  // namespace chemdesk_cli
