// Helpers shared by the connection-table tests: neighbour lists as pairs, whole-table
// comparison, notification counting, reading from text and building small molecules.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ctab/BEX_cstruct.h"
#include "platform/TextFile.h"

namespace bex::testing {

using Pairs = std::vector<std::pair<int, int>>;

/// The neighbours of an atom as (neighbour, type) pairs in slot order, trailing empty slots cut.
inline Pairs Slots(const TCTab& Table, int AtIx) {
  Pairs slots;
  for (int k = 1; k <= kMaxConn; ++k)
    slots.emplace_back(Table.GetConnTo(AtIx, k), Table.GetTypConn(AtIx, k));
  while (!slots.empty() && slots.back() == std::pair(0, 0)) slots.pop_back();
  return slots;
}

enum SlotOrder { kSameSlotOrder, kAnySlotOrder };

/// The entry with its (neighbour, type) pairs sorted, for tables whose readers build the
/// neighbour lists in an order of their own.
inline CTElem WithSortedSlots(CTElem Entry) {
  std::vector<std::pair<uint8_t, uint8_t>> slots;
  for (int k = 1; k <= kMaxConn; ++k)
    if (Entry.ConnTo[k] != 0) slots.emplace_back(Entry.ConnTo[k], Entry.TypConn[k]);
  std::sort(slots.begin(), slots.end());
  Entry.ConnTo.Fill(0);
  Entry.TypConn.Fill(0);
  for (size_t k = 0; k < slots.size(); ++k) {
    Entry.ConnTo[static_cast<int>(k + 1)] = slots[k].first;
    Entry.TypConn[static_cast<int>(k + 1)] = slots[k].second;
  }
  return Entry;
}

/// Every field of two tables, the 63 entries included, is equal.
inline void ExpectSameTable(TCTab& Actual, TCTab& Expected, SlotOrder Order = kSameSlotOrder) {
  EXPECT_EQ(Actual.GetNAtoms(), Expected.GetNAtoms());
  EXPECT_EQ(Actual.GetStrucName(), Expected.GetStrucName());
  EXPECT_EQ(Actual.GetBinCASNr(), Expected.GetBinCASNr());
  EXPECT_EQ(Actual.GetCoordUnits(), Expected.GetCoordUnits());
  const int32_t actualCount = Actual.GetNAtoms(), expectedCount = Expected.GetNAtoms();
  Actual.SetNAtoms(kMaxAtoms);
  Expected.SetNAtoms(kMaxAtoms);
  for (int i = 1; i <= kMaxAtoms; ++i) {
    CTElem actual = Actual.GetAtomEntries(i), expected = Expected.GetAtomEntries(i);
    if (Order == kAnySlotOrder) {
      actual = WithSortedSlots(actual);
      expected = WithSortedSlots(expected);
    }
    EXPECT_EQ(actual, expected) << "atom " << i;
  }
  Actual.SetNAtoms(actualCount);
  Expected.SetNAtoms(expectedCount);
}

/// Counts the notifications of a table.
struct NotifyCounter {
  explicit NotifyCounter(TCTab& Table) {
    Table.SetOnChange([this, &Table](TObject* sender) {
      EXPECT_EQ(sender, &Table);
      ++count;
    });
  }
  int count = 0;
};

/// An atom entry with an element and coordinates.
inline CTElem Atom(uint8_t AtNum, float X = 0, float Y = 0, float Z = 0) {
  CTElem e;
  e.AtNum = AtNum;
  e.Coords[1] = X;
  e.Coords[2] = Y;
  e.Coords[3] = Z;
  return e;
}

/// One bond of a test molecule between atoms From and To (1-based).
struct BondSpec {
  int32_t From;
  int32_t To;
  uint8_t Type = btSingle;
};

/// The atom entry with the label byte AtFlag set.
inline CTElem Labelled(CTElem Entry, uint8_t Label) {
  Entry.AtFlag = Label;
  return Entry;
}

/// Appends the atoms to Table and makes every bond on both sides.
inline void Build(TCTab& Table, const std::vector<CTElem>& Atoms,
                  const std::vector<BondSpec>& Bonds = {}) {
  for (const CTElem& a : Atoms) Table.AddAtom(a);
  for (const BondSpec& b : Bonds) Table.MakeConnection(b.From, b.To, b.Type);
}

/// Appends one atom per element (all at the origin) and makes every bond on both sides.
inline void Build(TCTab& Table, const std::vector<uint8_t>& Elements,
                  const std::vector<BondSpec>& Bonds = {}) {
  std::vector<CTElem> atoms;
  for (uint8_t z : Elements) atoms.push_back(Atom(z));
  Build(Table, atoms, Bonds);
}

}  // namespace bex::testing
