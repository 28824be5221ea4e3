// The line notations of a record in info --json: canonical SMILES, InChI and InChIKey.
#pragma once

#include <nlohmann/json.hpp>

#include "records/MolRecord.h"

namespace chemdesk_cli {

/// Adds "smiles", "inchi" and "inchikey" (null where there is none) to Object.
void AddIdentifierKeys(const bex::TMolRecord& Record, nlohmann::ordered_json& Object);

}  // namespace chemdesk_cli
