// The record layer's MDL pieces: a record's text cut into lines, the molfile part read into a
// TMolBlock and written back from one (V2000 or V3000), SD data items, and the table built from a
// block. Internal to the library.
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "records/MolRecord.h"

namespace bex::records {

/// A reading error at a line of the input; the reader turns it into the record's Error.
class TRecordError : public std::runtime_error {
 public:
  TRecordError(int64_t Line, const std::string& Message)
      : std::runtime_error("line " + std::to_string(Line) + ": " + Message) {}
};

/// The lines of one record's text (without line ends) and the input line of the first.
struct TRecordLines {
  std::vector<std::string_view> Lines;
  int64_t FirstLine = 1;

  /// Splits Text at its line feeds.
  void Split(std::string_view Text, int64_t First);
  /// The input line number of line Index (0-based).
  int64_t LineOf(size_t Index) const { return FirstLine + static_cast<int64_t>(Index); }
  /// The offset of line Index in Text, which the lines were split from; its size past the last.
  size_t OffsetOf(size_t Index, std::string_view Text) const {
    if (Index >= Lines.size()) return Text.size();
    return static_cast<size_t>(Lines[Index].data() - Text.data());
  }
};

/// True when Line has the shape of a counts line: count fields with a number of atoms, or the
/// V2000/V3000 stamp.
bool LooksLikeCountsLine(std::string_view Line);
/// True when Line is a counts line with the V2000/V3000 stamp, as writers put it.
bool IsStampedCountsLine(std::string_view Line);

/// Makes Block empty, keeping the storage of its lists for the next record.
void ClearBlock(TMolBlock& Block);
// Empties everything a reader fills, so that a record can be read into again.
void ResetRecord(TMolRecord& Record);
// ResetRecord but for the molfile block and the data items, which ReadFileParts reads into the
// storage of the record read before.
void ResetAllButFileParts(TMolRecord& Record);
// Empties the molfile block and the data items.
void ClearFileParts(TMolRecord& Record);
/// Reads the molfile part from line Index on (the header lines first unless WithoutHeader) into
/// Block, whatever it held before, and returns the index of the line after "M  END" (or after the
/// last line of the part when the property block has no end line). Throws TRecordError for a part
/// it cannot read, leaving Block partly read; codes outside the format that it takes as they
/// stand go to Warnings.
size_t ReadMolBlock(const TRecordLines& Text, size_t Index, bool WithoutHeader, TMolBlock& Block,
                    std::vector<std::string>& Warnings);
/// Reads the data items from line Index to the "$$$$" line (or the end) into Items, whatever it
/// held before. Throws TRecordError where another molfile starts without a "$$$$" line before
/// it, with the items before that line in Items.
void ReadDataItems(const TRecordLines& Text, size_t Index, std::vector<TDataItem>& Items);

/// Reads the molfile part (setting BlockEnd) and the data items of Record from Lines, split from
/// its Text, as ReadMolBlock and ReadDataItems do. The block and the data items are empty when
/// the molfile part cannot be read.
void ReadFileParts(const TRecordLines& Lines, bool WithoutHeader, TMolRecord& Record);

/// Gives Record's Props and CAS number from its data items, as the SD reader takes them. A
/// known numeric item that holds no number stays a data item only, with a warning.
void TakeKnownItems(TMolRecord& Record);

/// Fills Record's table, empty since the reset, from its Block (folding explicit hydrogens into
/// their neighbours when asked), and sets FileAtoms, Scaling, Ok and Error. Bonds the table cannot
/// take as written (to a missing atom or the atom itself, an eleventh neighbour, a pair listed
/// twice with different types) are reported in Record's Warnings.
void BuildTable(TMolRecord& Record, bool FoldHydrogens);

/// The molfile part in the given version: header lines, atoms, bonds, property lines, "M  END".
/// Warnings receives what the version cannot hold. WithoutHeader leaves the header lines out
/// (a CTab block).
std::string WriteMolBlock(const TMolBlock& Block, TMDLVersion Version, bool WithoutHeader,
                          std::vector<std::string>& Warnings);
/// The data items of an SD record, each with its closing blank line.
std::string WriteDataItems(const std::vector<TDataItem>& Items);

/// The block to write for an edited record (or one not read from an MDL file): the table's
/// atoms, bonds, charges and mass numbers, coordinates in the file's units, and what the record
/// still knows of atoms and bonds that survive.
TMolBlock BlockFromTable(const TMolRecord& Record, std::vector<std::string>& Warnings);

/// True when an MDL stereo code can stand on a bond of the given type.
bool StereoFitsBond(int32_t Type, uint8_t Code);
/// The stereo code each table bond would be written with, where it is not plain, given the
/// codes set on the record (Set) over the file's.
TBondStereoCodes TableBondStereo(const TMolRecord& Record, const TBondStereoCodes& Set);

/// The coordinates of each table atom (at [i - 1]) in the file's units: as read where the atom
/// has not moved, else through the inverse of the read scaling.
std::vector<std::array<double, 3>> FileCoordinates(const TMolRecord& Record);

}  // namespace bex::records
