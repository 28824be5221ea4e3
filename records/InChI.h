// IUPAC InChI and InChIKey of a record, computed by the IUPAC library (Debian's libinchi).
#pragma once

#include <string>

#include "records/MolRecord.h"

namespace bex {

/// The standard InChI of a structure and its key, or why there is none.
struct TInChI {
  bool Ok = false;
  std::string InChI;    ///< "InChI=1S/..."
  std::string Key;      ///< the 27-character InChIKey
  std::string Message;  ///< the library's warning or error; empty when it had nothing to say
};

/// The standard InChI of the record's table with its hydrogens, charges, isotopes and the
/// configuration RecordStereo gives. Safe to call from several threads: the calls into the
/// library, which is not, take turns.
TInChI RecordInChI(const TMolRecord& Record);

}  // namespace bex
