// What `chemdesk info` tells about a structure's chemistry: formula, nominal, average and
// monoisotopic weight, hydrogens per atom, the smallest set of smallest rings and the attribute
// byte per atom, as JSON keys of a record and as text lines.
#pragma once

#include <nlohmann/json.hpp>

#include "ctab/BEX_cstruct.h"

namespace chemdesk_cli {

/// Adds "formula", "nominal", "chemical", "monoisotopic", "hydrogens", "rings" and
/// "attributes" to Record; formula and nominal are null when the structure has more than 20
/// formula kinds, monoisotopic when an atom names an isotope that the isotope table lacks.
void AddChemistryJson(const bex::TCTab& Table, nlohmann::ordered_json& Record);
/// Prints the same as text: one line per quantity, one per ring, then a line per atom.
void PrintChemistryText(const bex::TCTab& Table);

}  // namespace chemdesk_cli
