// The bodies of the substructure search targets, on two small tables decoded from the input
// (table_builder.h): each runs the search and aborts with a message when one of its rules
// breaks. The fuzz targets and the replay of kept findings both call them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace chemdesk_fuzz {

/// The classic search, the comparison and the atom template on a query and a target.
void FuzzClassicSearch(const uint8_t* Data, size_t Size);
/// The complete matcher on a query and a target, and on a piece cut out of the target.
void FuzzCompleteMatch(const uint8_t* Data, size_t Size);

}  // namespace chemdesk_fuzz
