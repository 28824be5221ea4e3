// Handing a record to the IUPAC InChI library: atoms with their implicit hydrogens, Kekulé
// bonds, and the configuration as 0D stereo parities.
#include "records/InChI.h"

#include <inchi_api.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "chemdata/BEX_CData.h"
#include "perception/valence.h"
#include "records/Smiles.h"

namespace bex {

namespace {

// Frees what the library allocated, whatever happens after the call.
struct TOutputGuard {
  inchi_Output Output{};
  ~TOutputGuard() { FreeStdINCHI(&Output); }
};

// Builds one library atom per table atom, at index atom − 1. Each bond is listed once, on its
// lower-numbered atom, with the 0-based index of its partner.
std::vector<inchi_Atom> InChIAtoms(const TCTab& Table) {
  std::vector<inchi_Atom> atoms(static_cast<size_t>(Table.GetNAtoms()));
  for (int32_t at = 1; at <= Table.GetNAtoms(); ++at) {
    inchi_Atom& atom = atoms[static_cast<size_t>(at - 1)];
    const std::string symbol = CElemSymb(Table.GetAtNum(at));
    std::strncpy(atom.elname, symbol.c_str(), ATOM_EL_LEN - 1);
    atom.charge = static_cast<S_CHAR>(Table.GetCharge(at));
    const int32_t mass = Table.GetAtWeight(at);
    // An isotopic mass is set only when the stored weight is nonzero and differs from the
    // element's integer weight, so plain atoms stay unlabelled.
    if (mass != 0 && mass != IntAtWeight(Table.GetAtNum(at)))
      atom.isotopic_mass = static_cast<AT_NUM>(mass);
    // Slot 0 holds the implicit hydrogens: the atom's hydrogen count minus the hydrogens stored as
    // atoms, never below zero. For example, 3 − 1 gives 2.
    atom.num_iso_H[0] = static_cast<S_CHAR>(
        std::max(0, Table.NrHAtoms(at) - perception::StoredHydrogens(Table, at)));
    for (int32_t k = 1; k <= kMaxConn; ++k) {
      const int32_t other = Table.GetConnTo(at, k);
      // Skips the lower-numbered side of each bond, which that atom has already listed. Also skips
      // partners out of range and bonds past the library's limit.
      if (other <= at || other > Table.GetNAtoms() || atom.num_bonds >= MAXVAL) continue;
      atom.neighbor[atom.num_bonds] = static_cast<AT_NUM>(other - 1);
      atom.bond_type[atom.num_bonds] = static_cast<S_CHAR>(Table.GetTypConn(at, k));
      ++atom.num_bonds;
    }
  }
  return atoms;
}

std::vector<inchi_Stereo0D> InChIStereo(const TStereo& Stereo) {
  std::vector<inchi_Stereo0D> result;
  for (const TTetraCentre& centre : Stereo.Centres) {
    inchi_Stereo0D item{};
    item.type = INCHI_StereoType_Tetrahedral;
    item.central_atom = static_cast<AT_NUM>(centre.Atom - 1);
    // With an implicit hydrogen or lone pair the centre stands first, in its place.
    std::array<uint8_t, 4> order = centre.Around;
    // Moves zero entries to the front and keeps the other neighbours in order. For example,
    // {5,0,7,9} becomes {0,5,7,9}, and the 0 then becomes the centre atom.
    std::stable_partition(order.begin(), order.end(), [](uint8_t a) { return a == 0; });
    for (size_t k = 0; k < 4; ++k)
      item.neighbor[k] = static_cast<AT_NUM>((order[k] == 0 ? centre.Atom : order[k]) - 1);
    item.parity = ClockwiseInOrder(centre, order) ? INCHI_PARITY_EVEN : INCHI_PARITY_ODD;
    result.push_back(item);
  }
  for (const TDoubleBondStereo& bond : Stereo.DoubleBonds) {
    inchi_Stereo0D item{};
    item.type = INCHI_StereoType_DoubleBond;
    item.central_atom = NO_ATOM;
    // Reference atoms surround the bond atoms in the order the library expects: Ref1, At1, At2,
    // Ref2.
    const std::array<uint8_t, 4> atoms{bond.Ref1, bond.At1, bond.At2, bond.Ref2};
    for (size_t k = 0; k < 4; ++k) item.neighbor[k] = static_cast<AT_NUM>(atoms[k] - 1);
    item.parity = bond.Cis ? INCHI_PARITY_ODD : INCHI_PARITY_EVEN;
    result.push_back(item);
  }
  return result;
}

}  // namespace

// Works on a copy of the table, so kekulizing leaves the record unchanged.
TInChI RecordInChI(const TMolRecord& Record) {
  TInChI result;
  TCTab table;
  table.CopyFrom(Record.Table());
  // With no atoms, the result stays not Ok and carries only a message.
  if (table.GetNAtoms() == 0) {
    result.Message = "no atoms";
    return result;
  }
  // Kekulizes before the atoms are built, so the bond types are single and double bonds.
  Kekulize(table);
  std::vector<inchi_Atom> atoms = InChIAtoms(table);
  std::vector<inchi_Stereo0D> stereo = InChIStereo(RecordStereo(Record));
  char options[] = "";
  inchi_Input input{};
  input.atom = atoms.data();
  input.stereo0D = stereo.empty() ? nullptr : stereo.data();
  input.szOptions = options;
  input.num_atoms = static_cast<AT_NUM>(atoms.size());
  input.num_stereo0D = static_cast<AT_NUM>(stereo.size());
  // The IUPAC library keeps global state, so records worked on in several threads take turns.
  static std::mutex libraryTurn;
  const std::lock_guard<std::mutex> turn(libraryTurn);
  // Declared after the lock, so the library's output is freed before the lock is released.
  TOutputGuard guard;
  const int code = GetStdINCHI(&input, &guard.Output);
  // The message is kept on success as well, so warnings reach the caller.
  if (guard.Output.szMessage) result.Message = guard.Output.szMessage;
  if ((code != inchi_Ret_OKAY && code != inchi_Ret_WARNING) || !guard.Output.szInChI) {
    if (result.Message.empty()) result.Message = "the InChI library gave no InChI";
    return result;
  }
  result.InChI = guard.Output.szInChI;
  char key[32] = {};
  char extra1[80] = {}, extra2[80] = {};
  // A failed key leaves Key empty, but the InChI still counts as Ok.
  if (GetINCHIKeyFromINCHI(result.InChI.c_str(), 0, 0, key, extra1, extra2) == INCHIKEY_OK)
    result.Key = key;
  result.Ok = true;
  return result;
}

}  // namespace bex
