// Checks shared by the fuzz targets: what must hold of a connection table after any reader
// call, and what must survive writing a table and reading it back. A broken rule aborts with a
// message, which libFuzzer reports as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ctab/BEX_cstruct.h"

namespace chemdesk_fuzz {

[[noreturn]] inline void Fail(const std::string& What) {
  std::fprintf(stderr, "invariant broken: %s\n", What.c_str());
  std::abort();
}

inline void Require(bool Holds, const std::string& What) {
  if (!Holds) Fail(What);
}
// The same without making a string each time it holds.
inline void Require(bool Holds, const char* What) {
  if (!Holds) Fail(What);
}

/// Where neighbour numbers may point: the MDL readers keep bonds inside the structure; the
/// clear-text readers take lists as written, so any table entry 1..63 may be named.
enum class Neighbours { kWithinAtoms, kWithinTable };

/// Atom count 0..63, every neighbour within its range, no atom listing itself twice.
void CheckTable(const bex::TCTab& Table, Neighbours Range);
/// Every bond is listed by both of its atoms with one type (after a complete MDL read).
void CheckSymmetric(const bex::TCTab& Table);

/// The MDL round trip keeps atoms, element, charge and mass where the atom block can carry them,
/// the bonds as sets per atom, and the name with its line breaks as blanks. Coordinates are left
/// out: reading rescales them.
void RequireSameMDLContent(const bex::TCTab& Read, const bex::TCTab& Reread, bool CompareNames);
/// The clear-text round trip keeps every stored field of every atom, and the name.
void RequireSameEntries(const bex::TCTab& Read, const bex::TCTab& Reread);

/// Everything a table holds, to see that a call left it alone.
class TableContent {
 public:
  explicit TableContent(const bex::TCTab& Table);
  /// Equal fields everywhere, coordinates compared bit for bit (so NaN equals NaN).
  bool operator==(const TableContent& Other) const;

 private:
  std::string FName;
  int32_t FCASNr;
  bex::CoordUnitType FUnits;
  std::vector<bex::CTElem> FEntries;
};

/// Aborts unless Table still holds Before; What names the table in the message.
void RequireUnchanged(const TableContent& Before, const bex::TCTab& Table, const std::string& What);

}  // namespace chemdesk_fuzz
