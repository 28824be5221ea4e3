// The body of the layout target: lays out a table decoded from the input (table_builder.h) and
// aborts with a message when a rule of the layout breaks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace chemdesk_fuzz {

/// Lays the decoded table out twice and stores the layout in it.
void FuzzLayout(const uint8_t* Data, size_t Size);

}  // namespace chemdesk_fuzz
