// A structure record: the connection table together with everything its file said that the table
// cannot hold (header lines, coordinates in the file's units, stereo, property lines, data items),
// so that a writer gives back what was read and an edited structure keeps what still applies.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ctab/BEX_cstruct.h"
#include "perception/Perception.h"

namespace bex {

/// The structure file formats of the record layer.
enum class TRecordFormat : uint8_t {
  Molfile,  ///< an MDL molfile (V2000 or V3000): one structure
  SDFile,   ///< an SD file: molfiles with data items, each record ended by "$$$$"
  CTab,     ///< an MDL CTab block without header lines: one structure
  Contab,   ///< CONTAB clear-text tables
  Ctabg,    ///< CTABG clear-text tables
  Smiles,   ///< SMILES: one structure a line, optionally followed by a blank and a name
  InChI,    ///< InChI and InChIKey lines (output only)
};

/// The version of MDL atom and bond blocks.
enum class TMDLVersion : uint8_t { V2000, V3000 };

/// One SD data item, kept byte for byte.
struct TDataItem {
  std::string Header;  ///< the header line as read, e.g. "> <MELTP> (12)"
  std::string Name;    ///< the text between the header's first '<' and the next '>'; "" if none
  std::string Value;   ///< the value lines, each ended by '\n'; the closing blank line is not part
  int64_t Line = 0;    ///< the input line of the header; 0 for an item not read from a file
};

/// An atom as an MDL file gave it. Fields the format marks "not given" are 0.
struct TFileAtom {
  std::string Symbol;                    ///< as written: "C", "D", "R#", "*" ...
  std::array<double, 3> Coords{};        ///< x, y, z in the file's units
  std::array<std::string, 3> CoordText;  ///< the coordinates as written, blanks trimmed
  int32_t Charge = 0;                    ///< formal charge, after the property block
  int32_t MassDiff = 0;                  ///< the V2000 atom block's mass difference
  int32_t MassNumber = 0;                ///< from "M  ISO" or MASS=; 0 when none
  uint8_t Radical = 0;                   ///< 0 none, 1 singlet, 2 doublet, 3 triplet
  uint8_t Parity = 0;                    ///< stereo parity: 0 none, 1 odd, 2 even, 3 either
  int32_t HCount = 0;                    ///< query hydrogen count (V2000 hhh)
  int32_t StereoBox = 0;                 ///< V2000 bbb
  int32_t Valence = 0;                   ///< V2000 vvv: 0 none, 1..14, 15 for zero
  int32_t MapNumber = 0;                 ///< atom-atom mapping number
  int32_t InvRet = 0;                    ///< inversion/retention flag
  int32_t ExactChange = 0;               ///< exact change flag
  std::string Keywords;                  ///< V3000 keywords beyond those above, as written
  int64_t Line = 0;                      ///< the input line it was read from; 0 when made
};

/// A bond as an MDL file gave it.
struct TFileBond {
  int32_t At1 = 0, At2 = 0;    ///< file atom numbers, 1-based, in the file's order
  int32_t Type = 1;            ///< 1 single, 2 double, 3 triple, 4 aromatic, 5..8 query types
  uint8_t Stereo = 0;          ///< V2000 code: single 0, 1 up, 4 either, 6 down; double 0, 3 either
  int32_t Topology = 0;        ///< 0 either, 1 ring, 2 chain
  int32_t ReactingCenter = 0;  ///< reacting-centre status
  std::string Keywords;        ///< V3000 keywords beyond those above, as written
  int64_t Line = 0;            ///< the input line it was read from; 0 when made
};

/// The molfile part of a record as the file gave it.
struct TMolBlock {
  TMDLVersion Version = TMDLVersion::V2000;
  std::array<std::string, 3> Header;       ///< the three header lines (8-bit text)
  bool Chiral = false;                     ///< the counts line's chiral flag
  std::vector<TFileAtom> Atoms;            ///< every atom of the file, in order
  std::vector<TFileBond> Bonds;            ///< every bond line, in order
  std::vector<std::string> PropertyLines;  ///< V2000 property lines other than charge, radical,
                                           ///< isotope and "M  END", verbatim and in order
  std::vector<std::string> V3000Blocks;    ///< V3000 blocks other than atoms and bonds
                                           ///< (collections, S-groups ...), verbatim
};

/// MDL bond stereo codes of table bonds, by their table atoms with the narrow end (a wedge's
/// stereo centre) first.
using TBondStereoCodes = std::map<std::pair<int32_t, int32_t>, uint8_t>;

/// How the reader turned file coordinates into table coordinates:
/// table = Round((file - Min) * Scale) per axis. Scale 1 and Min 0 mean unchanged.
struct TCoordScaling {
  double Scale = 1.0;
  std::array<double, 3> Min{};
};

class TMolRecord;
// The readers' reset of all but the molfile block and the data items, which also forgets the
// stereo codes set on a record.
namespace records {
void ResetAllButFileParts(TMolRecord& Record);
}

/// One record of a structure file. The table holds what the table can hold; the rest stays
/// here for the writers. A record read and not edited is written back as it was read.
class TMolRecord {
 public:
  /// An empty record with an empty table.
  TMolRecord();
  TMolRecord(TMolRecord&&) noexcept;
  TMolRecord& operator=(TMolRecord&&) noexcept;
  ~TMolRecord();

  int32_t Number = 0;       ///< 1-based position in the input
  int64_t FirstLine = 0;    ///< the input line the record starts on
  bool Ok = false;          ///< true when the table holds the structure
  bool WellFormed = false;  ///< true when the text is a sound record, even if the table
                            ///< cannot hold it (too many atoms, query bonds)
  std::string Error;        ///< why not Ok, naming the line; empty when Ok
  TRecordFormat Format = TRecordFormat::Molfile;  ///< the format it was read from
  std::vector<std::string> Warnings;              ///< what was repaired or left out, one each

  TProps Props;                      ///< the numeric SD properties the table knows
  TMolBlock Block;                   ///< the MDL atoms, bonds and lines as read (MDL input only)
  std::vector<TDataItem> DataItems;  ///< every SD data item, in order
  std::vector<int32_t> FileAtoms;    ///< table atom i's atom in Block is FileAtoms[i - 1]
  TCoordScaling Scaling;             ///< file to table coordinates
  std::string Text;                  ///< the record as read (LF line ends), for copying it whole
  size_t BlockEnd = 0;               ///< where the molfile part of Text ends (after "M  END")
  TStereo Stereo;              ///< the configuration a SMILES gave (MDL stereo stays in Block)
  TAromaticity Aromatic;       ///< the atoms and bonds a SMILES wrote as aromatic
  bool NoCoordinates = false;  ///< true when the input gave no coordinates (SMILES)

  /// The table; it belongs to the record.
  TCTab& Table() { return *FTable; }
  const TCTab& Table() const { return *FTable; }
  /// A deep copy (the table through CopyFrom).
  TMolRecord Clone() const;

  /// Remembers the table as it stands as the table as read; readers call it.
  void MarkAsRead();
  /// True when the table differs from the table as read in a way a file shows: atoms, bonds,
  /// charges, mass numbers, coordinates, name or CAS number; or when the stereo codes set
  /// change what is written of a bond. A record never read is edited.
  bool Edited() const;
  /// For each table atom i, at [i - 1], the atom of the table as read that it is (1-based), or 0
  /// for an atom the reader did not give. While the atom count is as read, atom i is atom i
  /// where its element or its place is unchanged; otherwise an atom is recognised by its
  /// coordinates, at its own index first, then anywhere with the same element (deleting atoms
  /// moves others to new indices but leaves them where they stand).
  std::vector<int32_t> ReadAtomsOfTable() const;
  /// True when table atom AtIx stands where atom ReadIx of the table as read stood.
  bool CoordinatesUnchanged(int32_t AtIx, int32_t ReadIx) const;

  /// Sets the MDL stereo code of the table's bond Narrow-Wide, written with Narrow first: 0
  /// plain, 1 wedge, 4 either, 6 hashed wedge on a single bond; 0 or 3 (either) on a double
  /// bond. It replaces what the file said of the bond. The atom numbers are the table's as they
  /// stand, so set it after editing the table; a code whose bond is gone is not written. False,
  /// and nothing set, when the atoms are not bonded or the code does not fit the bond.
  bool SetBondStereo(int32_t Narrow, int32_t Wide, uint8_t Code);
  /// The codes SetBondStereo set, plain ones included.
  const TBondStereoCodes& StereoSet() const { return FStereoSet; }
  /// The stereo code each table bond is written with, where it is not plain: the one set, else
  /// the file's for a bond the file had whose type is unchanged.
  TBondStereoCodes BondStereos() const;

 private:
  friend void records::ResetAllButFileParts(TMolRecord& Record);

  std::unique_ptr<TCTab> FTable;
  bool FRead = false;
  int32_t FReadAtoms = 0;
  std::vector<CTElem> FReadEntries;
  std::string FReadName;
  int32_t FReadCAS = 0;
  TBondStereoCodes FStereoSet;
};

}  // namespace bex
