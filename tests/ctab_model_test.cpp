// Tests of the connection-table model: empty state, accessors, bond and atom editing,
// copying, the CAS property and which operations notify.
#include <gtest/gtest.h>

#include "ctab/BEX_cstruct.h"
#include "ctab_testing.h"

namespace bex {
namespace {

using namespace bex::testing;

// A table of Count carbon atoms without bonds; atom i sits at x = i.
void FillAtoms(TCTab& Table, int Count) {
  // ASSERT_TRUE in a void helper leaves only the helper, not the calling test; atom i gets x = i.
  for (int i = 1; i <= Count; ++i) ASSERT_TRUE(Table.AddAtom(Atom(6, static_cast<float>(i))));
}

TEST(CTabModelTest, NewAndClearedTablesAreEmpty) {
  TCTab table;
  auto expectEmpty = [&table] {
    EXPECT_EQ(table.GetNAtoms(), 0);
    EXPECT_EQ(table.GetStrucName(), "");
    EXPECT_EQ(table.GetBinCASNr(), 0);
    // A CAS number of 0 is formatted as "0-00-0".
    EXPECT_EQ(table.GetCASNr(), "0-00-0");
    EXPECT_EQ(table.GetCoordUnits(), cuUnknown);
    EXPECT_FALSE(table.GetCoordsPresent());
    const CTElem entry = table.GetAtomEntries(1);
    EXPECT_EQ(entry, CTElem{});
    // The empty entry's display word is 0x80000000 read as a signed 32-bit value.
    EXPECT_EQ(entry.AtDispAtb, static_cast<int32_t>(0x80000000u));
  };
  expectEmpty();

  FillAtoms(table, 3);
  table.MakeConnection(1, 2, 2);
  table.SetStrucName("x");
  table.SetCASNr("7732-18-5");
  table.SetCoordUnits(cuAngstrom);
  NotifyCounter counter(table);
  table.Clear();
  // Clear notifies exactly once.
  EXPECT_EQ(counter.count, 1);
  expectEmpty();
  // Raising N after Clear shows that the old entries were wiped, not just hidden.
  table.SetNAtoms(3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(table.GetAtomEntries(i), CTElem{}) << i;
}

TEST(CTabModelTest, ClearCTElemResetsEveryField) {
  CTElem e = Atom(8, 1, 2, 3);
  // Slot 10 is the highest valid connection slot.
  e.ConnTo[10] = 5;
  e.TypConn[10] = 1;
  e.AtDispAtb = 7;
  e.Charge = -1;
  ClearCTElem(e);
  EXPECT_EQ(e, CTElem{});
}

TEST(CTabModelTest, AddAtomStopsAtSixtyThree) {
  TCTab table;
  FillAtoms(table, kMaxAtoms);
  // The 64th atom is refused and the count stays at the maximum.
  EXPECT_FALSE(table.AddAtom(Atom(6)));
  EXPECT_EQ(table.GetNAtoms(), kMaxAtoms);
}

TEST(CTabModelTest, AddAtomEntersBondsOnItsOwnSideAndKeepsDisplayWord) {
  TCTab table;
  CTElem first = Atom(6, 1, 2, 3);
  // The entry brings its own bond to atom 2 in slot 1, with type 2.
  first.ConnTo[1] = 2;
  first.TypConn[1] = 2;
  first.AtDispAtb = 0x123;
  first.Charge = -2;
  ASSERT_TRUE(table.AddAtom(first));
  ASSERT_TRUE(table.AddAtom(Atom(8)));
  EXPECT_EQ(table.CheckConnect(1, 2), 2);
  // AddAtom enters the bond only on the added atom's side; the other side appears after
  // MakeSymmetricConnections.
  EXPECT_EQ(table.CheckConnect(2, 1), 0);
  // A display word passed in is replaced by the default.
  EXPECT_EQ(table.GetAtomEntries(1).AtDispAtb, kDefaultDispAtb);
  EXPECT_EQ(table.GetCharge(1), -2);
  EXPECT_EQ(table.GetCoords(1, 3), 3.0f);
  table.MakeSymmetricConnections();
  EXPECT_EQ(table.CheckConnect(2, 1), 2);
}

TEST(CTabModelTest, MakeConnectionMakesRetypesAndRemoves) {
  TCTab table;
  FillAtoms(table, 2);
  EXPECT_TRUE(table.MakeConnection(1, 2, 1));
  // Connecting a bonded pair again retypes the bond on both sides rather than adding a second
  // entry.
  EXPECT_TRUE(table.MakeConnection(1, 2, 2));
  EXPECT_EQ(Slots(table, 1), (Pairs{{2, 2}}));
  EXPECT_EQ(Slots(table, 2), (Pairs{{1, 2}}));
  EXPECT_TRUE(table.MakeConnection(1, 2, 0));
  EXPECT_EQ(Slots(table, 1), Pairs{});
  EXPECT_EQ(Slots(table, 2), Pairs{});
  // Removing a bond that does not exist returns false.
  EXPECT_FALSE(table.MakeConnection(1, 2, 0));
}

TEST(CTabModelTest, MakeConnectionRefusesAtomsOutsideTheTable) {
  TCTab table;
  FillAtoms(table, 2);
  // Each pair names an index below 1 or above N (2).
  for (auto [a, b] : {std::pair(0, 1), std::pair(1, 3), std::pair(3, 1), std::pair(-1, 2)})
    EXPECT_FALSE(table.MakeConnection(a, b, 1)) << a << "-" << b;
  EXPECT_EQ(Slots(table, 1), Pairs{});
  EXPECT_EQ(Slots(table, 2), Pairs{});
  EXPECT_EQ(table.GetAtomEntries(3), CTElem{});
}

TEST(CTabModelTest, FullNeighbourListsIgnoreAndPackOnRemoval) {
  TCTab table;
  FillAtoms(table, 12);
  // Fills all ten of atom 1's slots.
  for (int a = 2; a <= 11; ++a) ASSERT_TRUE(table.MakeConnection(1, a, 1));
  EXPECT_TRUE(table.MakeConnection(1, 12, 1));  // true although the full list ignores it
  EXPECT_EQ(table.GetNBonds(1), 10);
  EXPECT_EQ(table.CheckConnect(1, 12), 0);
  // The eleventh bond is entered only on atom 12, so this pair stays one-sided.
  EXPECT_EQ(table.CheckConnect(12, 1), 1);

  table.EnterConn(1, 5, 3);  // a listed neighbour is retyped, not doubled
  EXPECT_EQ(table.GetNBonds(1), 10);
  EXPECT_EQ(table.CheckConnect(1, 5), 3);

  // Removal closes the gap: the remaining neighbours move up in their old order.
  EXPECT_TRUE(table.MakeConnection(1, 4, 0));
  EXPECT_EQ(Slots(table, 1),
            (Pairs{{2, 1}, {3, 1}, {5, 3}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}, {11, 1}}));
}

TEST(CTabModelTest, EnterConnIgnoresIndicesOutsideTheTable) {
  TCTab table;
  FillAtoms(table, 2);
  table.EnterConn(0, 1, 1);
  table.EnterConn(1, 0, 1);
  table.EnterConn(1, 64, 1);
  table.EnterConn(64, 1, 1);
  // 300 would read as 44 in a byte (300 - 256).
  table.EnterConn(1, 300, 1);  // would read as 44 in a byte
  EXPECT_EQ(Slots(table, 1), Pairs{});
  table.EnterConn(1, 40, 1);  // beyond N but inside the table: allowed, for later atoms
  EXPECT_EQ(Slots(table, 1), (Pairs{{40, 1}}));
}

TEST(CTabModelTest, MakeSymmetricConnectionsTakesLowerAtomsType) {
  TCTab table;
  FillAtoms(table, 3);
  // Atoms 1 and 2 disagree on their bond's type, and 3-2 is one-sided.
  table.EnterConn(1, 2, 2);
  table.EnterConn(2, 1, 3);
  table.EnterConn(3, 2, 1);
  table.MakeSymmetricConnections();
  EXPECT_EQ(Slots(table, 1), (Pairs{{2, 2}}));
  // The lower atom's type 2 wins over atom 2's 3, and the one-sided bond is completed on atom 2.
  EXPECT_EQ(Slots(table, 2), (Pairs{{1, 2}, {3, 1}}));
  EXPECT_EQ(Slots(table, 3), (Pairs{{2, 1}}));
}

TEST(CTabModelTest, MaxNBondsKeepsLowestIndex) {
  TCTab table;
  int32_t at = -1;
  // On an empty table the result is 0 and the index argument is left as it was.
  EXPECT_EQ(table.MaxNBonds(at), 0);
  EXPECT_EQ(at, -1);
  FillAtoms(table, 4);
  table.MakeConnection(1, 2, 1);
  table.MakeConnection(2, 3, 1);
  table.MakeConnection(3, 4, 1);
  EXPECT_EQ(table.MaxNBonds(at), 2);
  // Atoms 2 and 3 both have two neighbours; the lower index is returned.
  EXPECT_EQ(at, 2);
}

// The chain 1-2-3 with bond types 1 (1-2) and 2 (2-3).
void MakeChain(TCTab& Table) {
  // Coordinates encode the atom: x = i, y = 10 + i, z = 20 + i.
  Table.AddAtom(Atom(6, 1, 11, 21));
  Table.AddAtom(Atom(7, 2, 12, 22));
  Table.AddAtom(Atom(8, 3, 13, 23));
  Table.MakeConnection(1, 2, 1);
  Table.MakeConnection(2, 3, 2);
}

TEST(CTabModelTest, DeleteMiddleAtomBridgesItsNeighbours) {
  TCTab table;
  MakeChain(table);
  table.DeleteAtom(2);
  EXPECT_EQ(table.GetNAtoms(), 2);
  // The last atom, oxygen, moves into the freed position 2.
  EXPECT_EQ(table.GetAtNum(2), 8);
  // The former neighbours 1 and 3 are now bonded to each other.
  EXPECT_EQ(Slots(table, 1), (Pairs{{2, 2}}));
  EXPECT_EQ(Slots(table, 2), (Pairs{{1, 1}}));
  EXPECT_EQ(table.GetAtomEntries(3), CTElem{});
}

TEST(CTabModelTest, DeleteFirstAtomMovesLastAtomIntoPlace) {
  TCTab table;
  MakeChain(table);
  CTElem first = table.GetAtomEntries(1);
  first.AtDispAtb = 0x42;
  table.SetAtomEntries(1, first);
  table.DeleteAtom(1);
  EXPECT_EQ(table.GetNAtoms(), 2);
  EXPECT_EQ(table.GetAtNum(1), 8);
  EXPECT_EQ(table.GetCoords(1, 1), 3.0f);
  EXPECT_EQ(table.GetCoords(1, 2), 13.0f);
  EXPECT_EQ(table.GetCoords(1, 3), 23.0f);
  // The moved atom takes over its new position's display word.
  EXPECT_EQ(table.GetAtomEntries(1).AtDispAtb, 0x42);  // display stays with the position
  EXPECT_EQ(Slots(table, 1), (Pairs{{2, 2}}));
  EXPECT_EQ(Slots(table, 2), (Pairs{{1, 2}}));
  EXPECT_EQ(table.GetAtomEntries(3), CTElem{});
}

TEST(CTabModelTest, DeleteAtomInRingLeavesNoRepeatedNeighbour) {
  // Triangle 1-2-3: deleting 3 bridges 1 and 2, which are bonded already.
  TCTab table;
  FillAtoms(table, 3);
  table.MakeConnection(1, 2, 1);
  table.MakeConnection(2, 3, 2);
  table.MakeConnection(3, 1, 1);
  table.DeleteAtom(3);
  EXPECT_EQ(Slots(table, 1), (Pairs{{2, 1}}));
  // The bridge finds 1 and 2 already bonded, so each keeps one entry for the other.
  EXPECT_EQ(Slots(table, 2), (Pairs{{1, 1}}));
}

TEST(CTabModelTest, DeleteAtomOutsideTableChangesNothing) {
  TCTab table;
  MakeChain(table);
  TCTab before;
  before.CopyFrom(table);
  for (int index : {0, 4, -1}) {
    table.DeleteAtom(index);
    EXPECT_EQ(table.GetNAtoms(), 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(table.GetAtomEntries(i), before.GetAtomEntries(i));
  }
}

// Each of these eight setters notifies once when its indices are valid.
TEST(CTabModelTest, SettersStoreInsideTheTableAndNotify) {
  TCTab table;
  FillAtoms(table, 2);
  NotifyCounter counter(table);
  table.SetAtNum(1, 8);
  table.SetAtWeight(1, 18);
  table.SetAtFlag(1, 5);
  table.SetAttrib(1, abRing | abRing6);
  table.SetCharge(1, -1);
  table.SetConnTo(1, 10, 2);
  table.SetTypConn(1, 10, 3);
  table.SetCoords(1, 3, 2.5f);
  EXPECT_EQ(counter.count, 8);
  const CTElem e = table.GetAtomEntries(1);
  EXPECT_EQ(e.AtNum, 8);
  EXPECT_EQ(e.AtWeight, 18);
  EXPECT_EQ(e.AtFlag, 5);
  EXPECT_EQ(e.Attrib, abRing | abRing6);
  EXPECT_EQ(e.Charge, -1);
  EXPECT_EQ(e.ConnTo[10], 2);
  EXPECT_EQ(e.TypConn[10], 3);
  EXPECT_EQ(e.Coords[3], 2.5f);
  // Slots 1 to 9 are empty, yet the bond in slot 10 is counted.
  EXPECT_EQ(table.GetNBonds(1), 1);  // holes are counted past
}

TEST(CTabModelTest, SettersOutsideTheTableDoNothing) {
  TCTab table;
  FillAtoms(table, 2);
  NotifyCounter counter(table);
  // Atomic numbers 104 and 0 are refused, as are position 3 (past N), connection slots 0 and 11,
  // and coordinate axes 0 and 4; none of these notify.
  table.SetAtNum(1, 104);
  table.SetAtNum(1, 0);
  table.SetAtNum(3, 8);
  table.SetCharge(0, 1);
  table.SetConnTo(1, 11, 2);
  table.SetConnTo(1, 0, 2);
  table.SetTypConn(3, 1, 2);
  table.SetCoords(1, 4, 1.0f);
  table.SetCoords(1, 0, 1.0f);
  table.SetAtomEntries(3, Atom(8));
  EXPECT_EQ(counter.count, 0);
  EXPECT_EQ(table.GetAtNum(1), 6);
  EXPECT_EQ(table.GetAtomEntries(3), CTElem{});
  EXPECT_EQ(table.GetConnTo(1, 11), 0);
  EXPECT_EQ(table.GetCoords(1, 4), 0.0f);
  // Getters with an index outside the table return 0.
  EXPECT_EQ(table.GetAtNum(0), 0);
  EXPECT_EQ(table.GetNBonds(3), 0);
}

// Bond editing, adding and deleting atoms, and the name, CAS, count, unit and coordinate flags set
// here all change the table without notifying.
TEST(CTabModelTest, SilentOperationsDoNotNotify) {
  TCTab table;
  NotifyCounter counter(table);
  FillAtoms(table, 3);
  table.MakeConnection(1, 2, 1);
  table.EnterConn(2, 3, 1);
  table.MakeSymmetricConnections();
  table.ClearAttributes();
  table.DeleteAtom(3);
  table.SetStrucName("n");
  table.SetBinCASNr(50000);
  table.SetNAtoms(1);
  table.SetCoordUnits(cuPixel);
  table.SetCoordsPresent(true);
  EXPECT_EQ(counter.count, 0);
}

TEST(CTabModelTest, NAtomsStaysWithinTheTable) {
  TCTab table;
  table.SetNAtoms(100);
  // SetNAtoms clamps its argument to 0..kMaxAtoms.
  EXPECT_EQ(table.GetNAtoms(), kMaxAtoms);
  table.SetNAtoms(-5);
  EXPECT_EQ(table.GetNAtoms(), 0);
}

TEST(CTabModelTest, CasPropertyAcceptsOnlyValidNumbersAndAlwaysNotifies) {
  TCTab table;
  NotifyCounter counter(table);
  // Blanks around the number are trimmed before checking.
  table.SetCASNr(" 7732-18-5 ");
  EXPECT_EQ(table.GetBinCASNr(), 7732185);
  EXPECT_EQ(table.GetCASNr(), "7732-18-5");
  // A bad check digit or text that is no number keeps the previous value, yet every call notifies.
  table.SetCASNr("7732-18-6");
  EXPECT_EQ(table.GetBinCASNr(), 7732185);
  table.SetCASNr("water");
  EXPECT_EQ(table.GetBinCASNr(), 7732185);
  EXPECT_EQ(counter.count, 3);
  // The check digit is the sum of the other digits, weighted 1, 2, 3 from the right, modulo 10:
  // for 7732-18-5, 8·1 + 1·2 + 2·3 + 3·4 + 7·5 + 7·6 = 105, giving 5.
  EXPECT_TRUE(TCTab::CheckCASNr(7732185));
  EXPECT_FALSE(TCTab::CheckCASNr(7732186));
}

TEST(CTabModelTest, CoordsPresentAndErasure) {
  TCTab table;
  NotifyCounter counter(table);
  // False notifies even when there is nothing to erase, while setting true leaves the count
  // unchanged.
  table.SetCoordsPresent(false);  // notifies even on an empty table
  EXPECT_EQ(counter.count, 1);
  table.AddAtom(Atom(6));
  EXPECT_FALSE(table.GetCoordsPresent());
  table.AddAtom(Atom(6, 0, 0, -1));
  // An atom with any non-zero coordinate makes coordinates present.
  EXPECT_TRUE(table.GetCoordsPresent());
  table.SetCoordsPresent(true);
  EXPECT_EQ(counter.count, 1);
  // Setting false erases the coordinates, so they read as absent afterwards.
  table.SetCoordsPresent(false);
  EXPECT_EQ(counter.count, 2);
  EXPECT_FALSE(table.GetCoordsPresent());
}

TEST(CTabModelTest, CopyFromCopiesAllPositionsButKeepsDisplayWords) {
  TCTab source;
  MakeChain(source);
  source.SetStrucName("chain");
  source.SetBinCASNr(7732185);
  source.SetCoordUnits(cuAngstrom);
  // Positions 4 and 5, past N = 3, get data that the copy must carry as well.
  source.EnterConn(5, 1, 1);  // beyond N: copied as well
  source.SetNAtoms(5);
  source.SetAtFlag(5, 9);
  source.SetNAtoms(3);

  TCTab dest;
  FillAtoms(dest, 1);
  CTElem shown = dest.GetAtomEntries(1);
  shown.AtDispAtb = 0x55;
  dest.SetAtomEntries(1, shown);
  NotifyCounter counter(dest);
  dest.CopyFrom(source);
  // CopyFrom notifies once.
  EXPECT_EQ(counter.count, 1);
  EXPECT_EQ(dest.GetNAtoms(), 3);
  EXPECT_EQ(dest.GetStrucName(), "chain");
  EXPECT_EQ(dest.GetBinCASNr(), 7732185);
  EXPECT_EQ(dest.GetCoordUnits(), cuAngstrom);
  // The destination keeps its own display word while all else is copied.
  EXPECT_EQ(dest.GetAtomEntries(1).AtDispAtb, 0x55);
  for (int i = 2; i <= 3; ++i) EXPECT_EQ(dest.GetAtomEntries(i), source.GetAtomEntries(i));
  dest.SetNAtoms(5);
  EXPECT_EQ(dest.GetAtFlag(5), 9);
  // The entry past N came along, including its one-sided bond to atom 1.
  EXPECT_EQ(Slots(dest, 5), (Pairs{{1, 1}}));
}

TEST(CTabModelTest, OwnerDestroysTable) {
  TComponent owner;
  // The constructor registers the table as the owner's first component; no delete follows, the
  // owner being left to release it.
  auto* table = new TCTab(&owner);
  EXPECT_EQ(owner.GetComponent(0), table);
  EXPECT_EQ(table->ClassName(), "TCTab");
}

}  // namespace
}  // namespace bex
