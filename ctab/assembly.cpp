// Fragment assembly: joining a fragment onto atoms with the same label, linking a fragment by
// new bonds between labelled atoms, and stripping chains down to rings and their links.
#include <algorithm>
#include <cstdint>

#include "ctab/BEX_cstruct.h"

namespace bex {

namespace {

using AtomEntries = TFixedArray<CTElem, 1, kMaxAtoms>;
using AtomMap = TFixedArray<int32_t, 1, kMaxAtoms>;

// Entry with every neighbour v replaced by NewIndex(v); a 0 from NewIndex drops the bond.
// The kept bonds stay in slot order, packed from slot 1.
template <typename Renumber>
CTElem Renumbered(const CTElem& Entry, Renumber NewIndex) {
  CTElem out = Entry;
  out.ConnTo.Fill(0);
  out.TypConn.Fill(0);
  int kept = 0;
  for (int k = 1; k <= kMaxConn; ++k) {
    const int32_t v = Entry.ConnTo[k] != 0 ? NewIndex(Entry.ConnTo[k]) : 0;
    if (v == 0) continue;
    ++kept;
    out.ConnTo[kept] = static_cast<uint8_t>(v);
    out.TypConn[kept] = Entry.TypConn[k];
  }
  return out;
}

// Entry slot for slot, with every neighbour index moved up by Offset. An index that would pass
// the byte's range is dropped, its slot emptied, rather than wrapped round onto another atom.
CTElem Shifted(const CTElem& Entry, int32_t Offset) {
  CTElem out = Entry;
  for (int k = 1; k <= kMaxConn; ++k) {
    if (Entry.ConnTo[k] == 0) continue;
    const int32_t v = Entry.ConnTo[k] + Offset;
    if (v <= UINT8_MAX) {
      out.ConnTo[k] = static_cast<uint8_t>(v);
    } else {
      out.ConnTo[k] = 0;
      out.TypConn[k] = 0;
    }
  }
  return out;
}

// The highest of atoms 1..Count carrying Label; 0 when none does.
int32_t LastWithLabel(const AtomEntries& Atoms, int32_t Count, uint8_t Label) {
  for (int32_t j = Count; j >= 1; --j)
    if (Atoms[j].AtFlag == Label) return j;
  return 0;
}

// Where each fragment atom goes: onto the last atom of the table with its label, or appended.
// Unlabelled atoms and labels the table does not carry are appended; appended atoms that would
// lie beyond the 63rd get 0 (dropped).
AtomMap MapFragment(const AtomEntries& Table, int32_t TableCount, const AtomEntries& Fragment,
                    int32_t FragmentCount) {
  AtomMap map{};
  int32_t next = TableCount;
  for (int32_t i = 1; i <= FragmentCount; ++i) {
    const uint8_t label = Fragment[i].AtFlag;
    const int32_t fused = label != 0 ? LastWithLabel(Table, TableCount, label) : 0;
    if (fused != 0)
      map[i] = fused;
    else if (next < kMaxAtoms)
      map[i] = ++next;
  }
  return map;
}

}  // namespace

// Works on a copy of the source, so that joining a table onto itself reads the original.
void TCTab::JoinFragment(const TCTab& CTabSource) {
  const AtomEntries fragment = CTabSource.FAtomEntries;
  const int32_t count = CTabSource.FNumValidAtoms;
  const int32_t tableCount = FNumValidAtoms;
  const AtomMap map = MapFragment(FAtomEntries, tableCount, fragment, count);
  for (int32_t i = 1; i <= count; ++i) {
    const int32_t m = map[i];
    if (m == 0) continue;
    // Bonds to dropped or foreign atoms vanish, and so do bonds between two atoms fused into
    // the same one: no atom is bonded to itself.
    const CTElem entry = Renumbered(fragment[i], [&](int32_t v) {
      const int32_t target = v <= count ? map[v] : 0;
      return target != m ? target : 0;
    });
    if (m > tableCount) {
      AddAtom(entry);
      continue;
    }
    CTElem& fused = FAtomEntries[m];
    fused.AtNum = entry.AtNum;
    fused.AtWeight = entry.AtWeight;
    fused.Charge = entry.Charge;
    for (int k = 1; k <= kMaxConn && entry.ConnTo[k] != 0; ++k)
      EnterConn(m, entry.ConnTo[k], entry.TypConn[k]);
  }
}

// The appended atoms are the source entries slot for slot, so a host that knows a bond by its
// slot finds it there; they keep their labels, so linking the same fragment again also bonds the
// new copy to the labelled atoms of the copy before it.
void TCTab::LinkFragment(const TCTab& CtabSource) {
  const int32_t before = FNumValidAtoms;
  const int32_t count = CtabSource.FNumValidAtoms;
  if (before + count > kMaxAtoms) return;
  const AtomEntries fragment = CtabSource.FAtomEntries;
  for (int32_t i = 1; i <= count; ++i) FAtomEntries[before + i] = Shifted(fragment[i], before);
  FNumValidAtoms = before + count;
  for (int32_t i = 1; i <= before; ++i) {
    const uint8_t label = FAtomEntries[i].AtFlag;
    if (label == 0) continue;
    for (int32_t j = before + 1; j <= FNumValidAtoms; ++j) {
      if (FAtomEntries[j].AtFlag != label) continue;
      EnterConn(i, j, btSingle);
      EnterConn(j, i, btSingle);
    }
  }
}

// DeleteAtom moves the last atom into the freed position; that atom is examined in the next
// pass, which keeps every pass a plain walk upward.
int32_t TCTab::StripfromChains() {
  bool deleted = true;
  while (deleted) {
    deleted = false;
    for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
      if (GetNBonds(i) != 1) continue;
      DeleteAtom(i);
      deleted = true;
    }
  }
  if (FNumValidAtoms == 1) {
    ClearCTElem(FAtomEntries[1]);
    FNumValidAtoms = 0;
  }
  return FNumValidAtoms;
}

int32_t TCTab::FindNextEndAtom(int32_t AtIx) const {
  for (int32_t a = std::max(AtIx, 1); a <= FNumValidAtoms; ++a)
    if (GetNBonds(a) == 1) return a;
  return 0;
}

}  // namespace bex
