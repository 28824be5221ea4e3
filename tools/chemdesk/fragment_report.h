// The fragment part of `chemdesk info`: the atom-centred fragment code and its text per atom,
// and the 29 fragment counts by name.
#pragma once

#include <nlohmann/json.hpp>

#include "ctab/BEX_cstruct.h"

namespace chemdesk_cli {

/// Adds "fragment_codes" and "fragment_texts" (one entry per atom) and "fragment_counts" (an
/// object keyed by the fragment kinds' names) to a record's JSON object.
void AddFragmentKeys(const bex::TCTab& Table, nlohmann::ordered_json& Record);

/// Prints the same as text: a table of codes and texts, then the counts.
void PrintFragments(const bex::TCTab& Table);

}  // namespace chemdesk_cli
