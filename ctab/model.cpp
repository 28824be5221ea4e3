// The connection-table model: construction, per-atom accessors, bond and atom editing,
// copying, the CAS property and change notification.
#include <algorithm>

#include "chemdata/BEX_CData.h"
#include "ctab/BEX_cstruct.h"
#include "support/corekit.h"

namespace bex {

namespace {

// Keeps the connection table: atoms 1..FNumValidAtoms in FAtomEntries, each with kMaxConn slots of
// neighbour (ConnTo) and bond type (TypConn), where 0 marks an empty slot. The getters answer 0 or
// a cleared entry for an atom, slot or axis index out of range, and the setters ignore one.
// Single-field setters and Clear call Changed, which runs FOnChange when set, but the bond editing
// and atom adding and deleting do not. MakeConnection enters a bond on both atoms, and DeleteAtom
// moves the last atom into the freed number so that numbering stays dense.
bool IsSlot(int32_t ConnIx) {
  return ConnIx >= 1 && ConnIx <= kMaxConn;
}
// Coordinate axes are numbered 1..3, as in CTElem::Coords.
bool IsDim(int32_t DimIx) {
  return DimIx >= 1 && DimIx <= 3;
}

// GetAtomEntries answers this entry for an index outside the table; being static, it is built
// once.
const CTElem& ClearedEntry() {
  static const CTElem cleared{};
  return cleared;
}

// Moves the occupied slots of an entry up in their order, emptying each slot for which Drop
// (given neighbour and the neighbours kept so far) says so. Returns the number dropped.
template <typename DropRule>
int PackSlots(CTElem& Entry, DropRule Drop) {
  // The new lists start zeroed, so the slots after the kept ones end empty. For example,
  // RemoveNeighbour(…, 5) on slots [5,0,7,5] leaves [7,0,0,0] and returns 2.
  BondListType conn{}, typ{};
  int kept = 0, dropped = 0;
  for (int k = 1; k <= kMaxConn; ++k) {
    const uint8_t a = Entry.ConnTo[k];
    if (a == 0) continue;
    if (Drop(a, conn, kept)) {
      ++dropped;
      continue;
    }
    ++kept;
    conn[kept] = a;
    typ[kept] = Entry.TypConn[k];
  }
  Entry.ConnTo = conn;
  Entry.TypConn = typ;
  return dropped;
}

// The count lets MakeConnection tell whether any bond was actually there.
int RemoveNeighbour(CTElem& Entry, int32_t Neighbour) {
  return PackSlots(Entry,
                   [Neighbour](uint8_t a, const BondListType&, int) { return a == Neighbour; });
}

// Keeps the lowest slot of every neighbour and packs the list.
void RemoveRepeats(CTElem& Entry) {
  PackSlots(Entry, [](uint8_t a, const BondListType& kept, int n) {
    return std::find(kept.begin(), kept.begin() + n, a) != kept.begin() + n;
  });
}

// Everything but the display attributes, which stay with the position.
void CopyAtomData(const CTElem& From, CTElem& To) {
  // The display attribute belongs to the entry's position, not to the atom that moves into it.
  const int32_t disp = To.AtDispAtb;
  To = From;
  To.AtDispAtb = disp;
}

// 0 means the list is full.
int FirstEmptySlot(const CTElem& Entry) {
  for (int k = 1; k <= kMaxConn; ++k)
    if (Entry.ConnTo[k] == 0) return k;
  return 0;
}

}  // namespace

void ClearCTElem(CTElem& Elem) {
  Elem = CTElem{};
}

TCTab::TCTab(TComponent* AOwner) : TComponent(AOwner) {}

// --- State and notification ---

void TCTab::Clear() {
  // Every entry up to kMaxAtoms is cleared, not only the valid ones, so stale bonds cannot
  // resurface when the count grows again.
  FNumValidAtoms = 0;
  FStrucName.clear();
  FCASNr = 0;
  FCoordUnit = cuUnknown;
  for (CTElem& e : FAtomEntries) ClearCTElem(e);
  Changed();
}

void TCTab::ClearAttributes() {
  // Sends no change notification.
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) FAtomEntries[i].Attrib = 0;
}

void TCTab::Changed() {
  if (FOnChange) FOnChange(this);
}

void TCTab::SetNAtoms(int32_t Value) {
  // Only the count changes; entries that come into range keep whatever they held, and no
  // notification is sent.
  FNumValidAtoms = std::clamp(Value, 0, kMaxAtoms);
}

std::string TCTab::GetCASNr() const {
  return FormatCASNr(FCASNr);
}

void TCTab::SetCASNr(const std::string& Value) {
  int32_t number = 0;
  // A value that does not convert keeps the old number, yet listeners are still notified.
  if (ConvertStrToCASNr(StripLTBlanks(Value), number)) FCASNr = number;
  Changed();
}

bool TCTab::CheckCASNr(int32_t CASNr) {
  return bex::CheckCASNr(CASNr);
}

bool TCTab::GetCoordsPresent() const {
  // A table whose atoms all sit at the origin reads as having no coordinates.
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    for (float c : FAtomEntries[i].Coords)
      if (c != 0.0f) return true;
  return false;
}

void TCTab::SetCoordsPresent(bool Value) {
  // Only false has an effect: it zeroes every valid atom's coordinates.
  if (Value) return;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) FAtomEntries[i].Coords.Fill(0.0f);
  Changed();
}

// --- Per-atom accessors ---

template <typename T>
T TCTab::AtomField(int32_t AtIx, T CTElem::*Field) const {
  return IsAtom(AtIx) ? FAtomEntries[AtIx].*Field : T{};
}

template <typename T>
void TCTab::StoreAtomField(int32_t AtIx, T CTElem::*Field, T Value) {
  if (!IsAtom(AtIx)) return;
  FAtomEntries[AtIx].*Field = Value;
  Changed();
}

uint8_t TCTab::SlotField(int32_t AtIx, int32_t ConnIx, BondListType CTElem::*List) const {
  return IsAtom(AtIx) && IsSlot(ConnIx) ? (FAtomEntries[AtIx].*List)[ConnIx] : 0;
}

void TCTab::StoreSlotField(int32_t AtIx, int32_t ConnIx, BondListType CTElem::*List,
                           uint8_t Value) {
  if (!IsAtom(AtIx) || !IsSlot(ConnIx)) return;
  (FAtomEntries[AtIx].*List)[ConnIx] = Value;
  Changed();
}

uint8_t TCTab::GetAtNum(int32_t AtIx) const {
  return AtomField(AtIx, &CTElem::AtNum);
}
void TCTab::SetAtNum(int32_t AtIx, uint8_t AtNum) {
  // Atomic numbers outside 1..kMaxElement are ignored without notifying.
  if (AtNum >= 1 && AtNum <= kMaxElement) StoreAtomField(AtIx, &CTElem::AtNum, AtNum);
}
uint8_t TCTab::GetAtWeight(int32_t AtIx) const {
  return AtomField(AtIx, &CTElem::AtWeight);
}
void TCTab::SetAtWeight(int32_t AtIx, uint8_t AtWeight) {
  StoreAtomField(AtIx, &CTElem::AtWeight, AtWeight);
}
uint8_t TCTab::GetAtFlag(int32_t AtIx) const {
  return AtomField(AtIx, &CTElem::AtFlag);
}
void TCTab::SetAtFlag(int32_t AtIx, uint8_t AtFlag) {
  StoreAtomField(AtIx, &CTElem::AtFlag, AtFlag);
}
uint8_t TCTab::GetAttrib(int32_t AtIx) const {
  return AtomField(AtIx, &CTElem::Attrib);
}
void TCTab::SetAttrib(int32_t AtIx, uint8_t Attrib) {
  StoreAtomField(AtIx, &CTElem::Attrib, Attrib);
}
int8_t TCTab::GetCharge(int32_t AtIx) const {
  return AtomField(AtIx, &CTElem::Charge);
}
void TCTab::SetCharge(int32_t AtIx, int8_t Charge) {
  StoreAtomField(AtIx, &CTElem::Charge, Charge);
}

uint8_t TCTab::GetConnTo(int32_t AtIx, int32_t ConnIx) const {
  return SlotField(AtIx, ConnIx, &CTElem::ConnTo);
}
void TCTab::SetConnTo(int32_t AtIx, int32_t ConnIx, uint8_t ConnTo) {
  StoreSlotField(AtIx, ConnIx, &CTElem::ConnTo, ConnTo);
}
uint8_t TCTab::GetTypConn(int32_t AtIx, int32_t ConnIx) const {
  return SlotField(AtIx, ConnIx, &CTElem::TypConn);
}
void TCTab::SetTypConn(int32_t AtIx, int32_t ConnIx, uint8_t Typ) {
  StoreSlotField(AtIx, ConnIx, &CTElem::TypConn, Typ);
}

float TCTab::GetCoords(int32_t AtIx, int32_t DimIx) const {
  return IsAtom(AtIx) && IsDim(DimIx) ? FAtomEntries[AtIx].Coords[DimIx] : 0.0f;
}

void TCTab::SetCoords(int32_t AtIx, int32_t DimIx, float Coord) {
  if (!IsAtom(AtIx) || !IsDim(DimIx)) return;
  FAtomEntries[AtIx].Coords[DimIx] = Coord;
  Changed();
}

CTElem TCTab::GetAtomEntries(int32_t AtIx) const {
  return IsAtom(AtIx) ? FAtomEntries[AtIx] : ClearedEntry();
}

void TCTab::SetAtomEntries(int32_t AtIx, const CTElem& AE) {
  if (!IsAtom(AtIx)) return;
  // The neighbour lists are copied as given; nothing enters the other side of their bonds.
  FAtomEntries[AtIx] = AE;
  Changed();
}

// --- Bonds ---

int32_t TCTab::GetNBonds(int32_t AtIx) const {
  if (!IsAtom(AtIx)) return 0;
  const BondListType& conn = FAtomEntries[AtIx].ConnTo;
  // Counts occupied slots wherever they lie, so gaps in a list do not hide later neighbours.
  return static_cast<int32_t>(
      std::count_if(conn.begin(), conn.end(), [](uint8_t a) { return a != 0; }));
}

int32_t TCTab::MaxNBonds(int32_t& AtIx) const {
  // AtIx is left untouched when no atom has a bond; on ties the lowest atom number is kept.
  int32_t most = 0;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    if (GetNBonds(i) > most) {
      most = GetNBonds(i);
      AtIx = i;
    }
  }
  return most;
}

uint8_t TCTab::CheckConnect(int32_t At1, int32_t At2) const {
  uint8_t type = 0;
  const int32_t n = GetNBonds(At1);
  // Only the first GetNBonds slots are searched, so a neighbour behind an empty slot is missed;
  // when a neighbour appears twice, the later slot's type is returned.
  for (int32_t k = 1; k <= n; ++k)
    if (FAtomEntries[At1].ConnTo[k] == At2) type = FAtomEntries[At1].TypConn[k];
  return type;
}

void TCTab::EnterConn(int32_t AtIx, int32_t Connto, int32_t TypConn) {
  // The bound is kMaxAtoms, not the current atom count, so the readers can enter bonds before
  // completing the table.
  if (AtIx < 1 || AtIx > kMaxAtoms || Connto < 1 || Connto > kMaxAtoms) return;
  CTElem& e = FAtomEntries[AtIx];
  // An existing neighbour only gets its type updated; when every slot is taken by others, the bond
  // is silently not entered.
  for (int k = 1; k <= kMaxConn; ++k) {
    if (e.ConnTo[k] == Connto) {
      e.TypConn[k] = static_cast<uint8_t>(TypConn);
      return;
    }
    if (e.ConnTo[k] == 0) {
      e.ConnTo[k] = static_cast<uint8_t>(Connto);
      e.TypConn[k] = static_cast<uint8_t>(TypConn);
      return;
    }
  }
}

bool TCTab::MakeConnection(int32_t At1, int32_t At2, uint8_t CType) {
  if (!IsAtom(At1) || !IsAtom(At2)) return false;
  // btNone removes the bond from both atoms; any other type enters or retypes both sides.
  if (CType != btNone) {
    EnterConn(At1, At2, CType);
    EnterConn(At2, At1, CType);
    return true;
  }
  const int removed =
      RemoveNeighbour(FAtomEntries[At1], At2) + RemoveNeighbour(FAtomEntries[At2], At1);
  return removed > 0;
}

void TCTab::MakeSymmetricConnections() {
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    for (int k = 1; k <= kMaxConn; ++k) {
      const CTElem& e = FAtomEntries[i];
      // An existing reverse slot takes this side's type, so when the two sides disagree, the side
      // scanned later wins.
      if (e.ConnTo[k] != 0) EnterConn(e.ConnTo[k], i, e.TypConn[k]);
    }
}

// --- Atoms ---

bool TCTab::AddAtom(const CTElem& AtomRec) {
  if (FNumValidAtoms >= kMaxAtoms) return false;
  ++FNumValidAtoms;
  CTElem& e = FAtomEntries[FNumValidAtoms];
  e.AtNum = AtomRec.AtNum;
  e.AtWeight = AtomRec.AtWeight;
  e.AtFlag = AtomRec.AtFlag;
  e.Attrib = AtomRec.Attrib;
  e.Charge = AtomRec.Charge;
  e.Coords = AtomRec.Coords;
  for (int k = 1; k <= kMaxConn; ++k)
    if (AtomRec.ConnTo[k] != 0) EnterConn(FNumValidAtoms, AtomRec.ConnTo[k], AtomRec.TypConn[k]);
  return true;
}

void TCTab::DeleteAtom(int32_t AtomNr) {
  if (!IsAtom(AtomNr)) return;
  // Bridging must come first, while the deleted atom's own neighbour list is still in place.
  BridgeNeighboursOf(AtomNr);
  const int32_t last = FNumValidAtoms;
  // Example: with atoms 1..5, deleting 2 moves atom 5's data into entry 2 and then renames every
  // reference to 5 as 2.
  if (AtomNr < last) CopyAtomData(FAtomEntries[last], FAtomEntries[AtomNr]);
  --FNumValidAtoms;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    std::replace(FAtomEntries[i].ConnTo.begin(), FAtomEntries[i].ConnTo.end(),
                 static_cast<uint8_t>(last), static_cast<uint8_t>(AtomNr));
  ClearCTElem(FAtomEntries[last]);
  // Bridging can give an atom the same neighbour twice; only the first of each is kept.
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) RemoveRepeats(FAtomEntries[i]);
}

// Every atom that lists D loses that slot and gains D's other neighbours, each with the type
// of D's bond to it, in its first empty slots; pairs that find no slot are dropped.
void TCTab::BridgeNeighboursOf(int32_t D) {
  // Entry D itself is skipped for its own neighbours, because a == i excludes D.
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    CTElem& e = FAtomEntries[i];
    for (int s = 1; s <= kMaxConn; ++s) {
      if (e.ConnTo[s] != D) continue;
      e.ConnTo[s] = 0;
      e.TypConn[s] = 0;
      const CTElem& removed = FAtomEntries[D];
      for (int k = 1; k <= kMaxConn; ++k) {
        const uint8_t a = removed.ConnTo[k];
        const int free = FirstEmptySlot(e);
        // A neighbour that is atom i itself is skipped, so no atom is bonded to itself, and once
        // the list is full the remaining pairs are lost.
        if (a == 0 || a == i || free == 0) continue;
        const uint8_t type = removed.TypConn[k];
        e.ConnTo[free] = a;
        e.TypConn[free] = type;
      }
    }
  }
}

void TCTab::CopyFrom(const TCTab& CTabSource) {
  FNumValidAtoms = CTabSource.FNumValidAtoms;
  FStrucName = CTabSource.FStrucName;
  FCoordUnit = CTabSource.FCoordUnit;
  FCASNr = CTabSource.FCASNr;
  // All kMaxAtoms entries are copied, but each keeps this table's display attribute.
  for (int32_t i = 1; i <= kMaxAtoms; ++i)
    CopyAtomData(CTabSource.FAtomEntries[i], FAtomEntries[i]);
  Changed();
}

}  // namespace bex
