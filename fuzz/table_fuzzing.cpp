// Reading, checking and the write-and-read-back round trip of the table reader targets.
#include "table_fuzzing.h"

#include <cmath>
#include <sstream>
#include <string>

#include "invariants.h"
#include "platform/Errors.h"

namespace chemdesk_fuzz {

// Each call wraps the stream in a fresh TextFile and calls the member reader on Table.
ReadCall OnTextFile(bool (bex::TCTab::*Read)(bex::TextFile&)) {
  return [Read](bex::TCTab& Table, std::istream& In) {
    bex::TextFile file(In);
    return (Table.*Read)(file);
  };
}

WriteCall OnTextFile(void (bex::TCTab::*Write)(bex::TextFile&) const) {
  return [Write](const bex::TCTab& Table, std::ostream& Out) {
    bex::TextFile file(Out);
    (Table.*Write)(file);
  };
}

// Bond symmetry is checked first, then all three coordinates of every atom.
void CheckCompleteMDLTable(const bex::TCTab& Table) {
  CheckSymmetric(Table);
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i)
    for (int d = 1; d <= 3; ++d) {
      const float c = Table.GetCoords(i, d);
      // A NaN coordinate fails here, since each comparison with NaN is false.
      Require(c >= 0 && c <= 32767 && c == std::nearbyint(c),
              "coordinate " + std::to_string(c) + " of atom " + std::to_string(i));
    }
}

void FuzzTableReader(const uint8_t* Data, size_t Size, const TableReader& Reader) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(Data), Size));
  bex::TCTab table;
  bool ok = false;
  try {
    ok = Reader.Read(table, in);
  } catch (const bex::EInOutError&) {
    // A reading error is a documented result; the table must still be sound.
  }
  const bool mdl = Reader.Format != TableFormat::kClearText;
  // MDL tables must list only neighbours within their atom count; clear text only within the
  // table.
  CheckTable(table, mdl ? Neighbours::kWithinAtoms : Neighbours::kWithinTable);
  // A false result ends the checks here, without the MDL rules or the round trip.
  if (!ok) return;
  if (mdl) CheckCompleteMDLTable(table);

  std::stringstream written;
  Reader.Write(table, written);
  bex::TCTab reread;
  // A format whose written form needs another reader supplies Reread.
  const ReadCall& readBack = Reader.Reread ? Reader.Reread : Reader.Read;
  Require(readBack(reread, written), "the written table reads back");
  // The MDL comparison is told whether the format is a whole molfile or a bare table.
  if (mdl)
    RequireSameMDLContent(table, reread, Reader.Format == TableFormat::kMDLMolfile);
  else
    RequireSameEntries(table, reread);
}

}  // namespace chemdesk_fuzz
