// Canonical SMILES and InChI keys of info --json.
#include "identifier_json.h"

#include "records/InChI.h"
#include "records/Smiles.h"

namespace chemdesk_cli {

// A record that is not Ok, or that has no atoms, still gets all three keys, set to null.
void AddIdentifierKeys(const bex::TMolRecord& Record, nlohmann::ordered_json& Object) {
  if (!Record.Ok || Record.Table().GetNAtoms() == 0) {
    Object["smiles"] = Object["inchi"] = Object["inchikey"] = nullptr;
    return;
  }
  Object["smiles"] = bex::WriteSmiles(Record);
  const bex::TInChI inchi = bex::RecordInChI(Record);
  // A failed InChI leaves "inchi" null. The key is also null when it comes back empty, even if the
  // InChI itself succeeded.
  Object["inchi"] = inchi.Ok ? nlohmann::ordered_json(inchi.InChI) : nullptr;
  Object["inchikey"] = inchi.Ok && !inchi.Key.empty() ? nlohmann::ordered_json(inchi.Key) : nullptr;
}

}  // namespace chemdesk_cli
