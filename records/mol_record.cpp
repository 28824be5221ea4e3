// The record's own bookkeeping: ownership of its table, the table as read, and recognising the
// atoms of an edited table again.
#include "records/MolRecord.h"

#include <algorithm>

#include "records/mdl_block.h"

namespace bex {

// The table is created with the record, so Table() always has one to return.
TMolRecord::TMolRecord() : FTable(std::make_unique<TCTab>()) {}
TMolRecord::TMolRecord(TMolRecord&&) noexcept = default;
TMolRecord& TMolRecord::operator=(TMolRecord&&) noexcept = default;
TMolRecord::~TMolRecord() = default;

// The table cannot be copied through its unique_ptr, so the copy's own table takes the content via
// CopyFrom. The read snapshot and the stereo codes go along, so Edited answers on the copy as on
// the original.
TMolRecord TMolRecord::Clone() const {
  TMolRecord copy;
  copy.Number = Number;
  copy.FirstLine = FirstLine;
  copy.Ok = Ok;
  copy.WellFormed = WellFormed;
  copy.Error = Error;
  copy.Format = Format;
  copy.Warnings = Warnings;
  copy.Props = Props;
  copy.Block = Block;
  copy.DataItems = DataItems;
  copy.FileAtoms = FileAtoms;
  copy.Scaling = Scaling;
  copy.Text = Text;
  copy.BlockEnd = BlockEnd;
  copy.Stereo = Stereo;
  copy.Aromatic = Aromatic;
  copy.NoCoordinates = NoCoordinates;
  copy.FTable->CopyFrom(*FTable);
  copy.FRead = FRead;
  copy.FReadAtoms = FReadAtoms;
  copy.FReadEntries = FReadEntries;
  copy.FReadName = FReadName;
  copy.FReadCAS = FReadCAS;
  copy.FStereoSet = FStereoSet;
  return copy;
}

// Snapshot of the table as read: its atom count, each atom's entries (table index i at slot i-1),
// name and CAS number. Edited and ReadAtomsOfTable compare against it.
void TMolRecord::MarkAsRead() {
  FRead = true;
  FReadAtoms = FTable->GetNAtoms();
  FReadEntries.resize(static_cast<size_t>(FReadAtoms));
  for (int32_t i = 1; i <= FReadAtoms; ++i)
    FReadEntries[static_cast<size_t>(i - 1)] = FTable->GetAtomEntries(i);
  FReadName = FTable->GetStrucName();
  FReadCAS = FTable->GetBinCASNr();
}

namespace {

// The neighbours of an entry with their bond types, in a fixed order, so that tables whose
// lists hold the same bonds in other slots compare equal.
std::array<uint16_t, kMaxConn> BondsOf(const CTElem& Atom) {
  // Each slot becomes one key with the neighbour in the high byte: neighbour 3 by type 2 gives
  // 0x0302. Sorting makes the order of the slots irrelevant; empty slots sort first.
  std::array<uint16_t, kMaxConn> bonds{};
  for (int k = 1; k <= kMaxConn; ++k)
    bonds[static_cast<size_t>(k - 1)] =
        static_cast<uint16_t>(Atom.ConnTo[k] << 8 | Atom.TypConn[k]);
  std::sort(bonds.begin(), bonds.end());
  return bonds;
}

// Bond lists nobody touched are equal slot for slot, which spares the sorting.
bool SameBonds(const CTElem& A, const CTElem& B) {
  // The slot-for-slot comparison is tried first, so sorting is needed only when the slots differ.
  return (A.ConnTo == B.ConnTo && A.TypConn == B.TypConn) || BondsOf(A) == BondsOf(B);
}

bool SameAtom(const CTElem& A, const CTElem& B) {
  // Only these fields decide whether an atom is the same; any other field of the entry may change
  // unnoticed.
  return A.AtNum == B.AtNum && A.AtWeight == B.AtWeight && A.Charge == B.Charge &&
         A.Coords == B.Coords && SameBonds(A, B);
}

}  // namespace

bool TMolRecord::Edited() const {
  const TCTab& table = *FTable;
  // Never marked as read counts as edited, as does any change of atom count, name or CAS number.
  if (!FRead || table.GetNAtoms() != FReadAtoms || table.GetStrucName() != FReadName ||
      table.GetBinCASNr() != FReadCAS)
    return true;
  for (int32_t i = 1; i <= FReadAtoms; ++i)
    if (!SameAtom(table.GetAtomEntries(i), FReadEntries[static_cast<size_t>(i - 1)])) return true;
  // The stereo codes set count only when they change the bond stereo from what the table gives
  // without them.
  return !FStereoSet.empty() &&
         records::TableBondStereo(*this, {}) != records::TableBondStereo(*this, FStereoSet);
}

bool TMolRecord::SetBondStereo(int32_t Narrow, int32_t Wide, uint8_t Code) {
  const int32_t n = FTable->GetNAtoms();
  // Both atoms must be in the table and distinct, bonded, and the code must fit the bond's type;
  // otherwise false and nothing is stored.
  if (Narrow < 1 || Narrow > n || Wide < 1 || Wide > n || Narrow == Wide) return false;
  const uint8_t type = FTable->CheckConnect(Narrow, Wide);
  if (type == 0 || !records::StereoFitsBond(type, Code)) return false;
  // One entry per bond: setting (2,5) removes an earlier (5,2), and the narrow end comes first in
  // the key.
  FStereoSet.erase({Wide, Narrow});
  FStereoSet[{Narrow, Wide}] = Code;
  return true;
}

TBondStereoCodes TMolRecord::BondStereos() const {
  return records::TableBondStereo(*this, FStereoSet);
}

std::vector<int32_t> TMolRecord::ReadAtomsOfTable() const {
  const TCTab& table = *FTable;
  const int32_t n = table.GetNAtoms();
  // For each table atom its read index, or 0 when none is found.
  std::vector<int32_t> readAtoms(static_cast<size_t>(n), 0);
  if (!FRead) return readAtoms;
  const auto readEntry = [&](int32_t ReadIx) -> const CTElem& {
    return FReadEntries[static_cast<size_t>(ReadIx - 1)];
  };
  // When the count is unchanged and every atom keeps its element or its coordinates at its index,
  // the atoms stay in place and the mapping is the identity.
  bool samePlaces = n == FReadAtoms;
  for (int32_t i = 1; samePlaces && i <= n; ++i)
    samePlaces = table.GetAtNum(i) == readEntry(i).AtNum ||
                 table.GetAtomEntries(i).Coords == readEntry(i).Coords;
  if (samePlaces) {
    for (int32_t i = 1; i <= n; ++i) readAtoms[static_cast<size_t>(i - 1)] = i;
    return readAtoms;
  }
  // Sized one more so the 1-based read index can be used directly.
  std::vector<bool> taken(FReadEntries.size() + 1, false);
  const auto take = [&](int32_t AtIx, int32_t ReadIx) {
    taken[static_cast<size_t>(ReadIx)] = true;
    readAtoms[static_cast<size_t>(AtIx - 1)] = ReadIx;
  };
  // First, atoms whose coordinates equal the read atom at the same index; then each one left takes
  // the first free read atom with the same element and coordinates.
  for (int32_t i = 1; i <= std::min(n, FReadAtoms); ++i)
    if (table.GetAtomEntries(i).Coords == readEntry(i).Coords) take(i, i);
  for (int32_t i = 1; i <= n; ++i) {
    if (readAtoms[static_cast<size_t>(i - 1)] != 0) continue;
    const CTElem atom = table.GetAtomEntries(i);
    for (int32_t r = 1; r <= FReadAtoms; ++r)
      if (!taken[static_cast<size_t>(r)] && readEntry(r).AtNum == atom.AtNum &&
          readEntry(r).Coords == atom.Coords) {
        take(i, r);
        break;
      }
  }
  return readAtoms;
}

bool TMolRecord::CoordinatesUnchanged(int32_t AtIx, int32_t ReadIx) const {
  // False for either index out of range, including when nothing was read.
  if (ReadIx < 1 || ReadIx > FReadAtoms || AtIx < 1 || AtIx > FTable->GetNAtoms()) return false;
  return FTable->GetAtomEntries(AtIx).Coords ==
         FReadEntries[static_cast<size_t>(ReadIx - 1)].Coords;
}

namespace records {

void ResetRecord(TMolRecord& Record) {
  ResetAllButFileParts(Record);
  ClearFileParts(Record);
}

void ClearFileParts(TMolRecord& Record) {
  ClearBlock(Record.Block);
  Record.DataItems.clear();
}

void ReadFileParts(const TRecordLines& Lines, bool WithoutHeader, TMolRecord& Record) {
  size_t end = 0;
  try {
    // On failure, block and data items are cleared before the error is passed on; BlockEnd and
    // DataItems are set only after a successful read.
    end = ReadMolBlock(Lines, 0, WithoutHeader, Record.Block, Record.Warnings);
  } catch (...) {
    // Nothing of the record read before may show through a part that could not be read.
    ClearFileParts(Record);
    throw;
  }
  // BlockEnd is the offset in Text of the line after the mol block, where the data items start.
  Record.BlockEnd = Lines.OffsetOf(end, Record.Text);
  ReadDataItems(Lines, end, Record.DataItems);
}

void ResetAllButFileParts(TMolRecord& Record) {
  // Block, DataItems, Number, FirstLine, Format and Text are left as they are; every property is
  // reset to its default.
  Record.Ok = false;
  Record.WellFormed = false;
  Record.Error.clear();
  Record.Warnings.clear();
  Record.FileAtoms.clear();
  Record.Scaling = {};
  Record.BlockEnd = 0;
  Record.Stereo = {};
  Record.Aromatic = {};
  Record.NoCoordinates = false;
  Record.FStereoSet.clear();
  Record.Table().Clear();
  for (TPropRec& prop : Record.Props) prop = {};
}

}  // namespace records

}  // namespace bex
