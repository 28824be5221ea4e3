// Tests of fragment assembly: joining on labels, linking by new bonds, stripping chains and
// finding chain ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ctab/BEX_cstruct.h"
#include "ctab_testing.h"

namespace bex {
namespace {

using testing::Atom;
using testing::Build;
using testing::Labelled;
using testing::Pairs;
using testing::Slots;

// The largest neighbour index any slot of atoms 1..N holds.
int MaxNeighbourIndex(const TCTab& Table) {
  int most = 0;
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i)
    for (auto [neighbour, type] : Slots(Table, i)) most = std::max(most, neighbour);
  return most;
}

// A table of Count unbonded carbons.
void FillCarbons(TCTab& Table, int Count) {
  for (int i = 0; i < Count; ++i) Table.AddAtom(Atom(6));
}

// Moves the bond in slot From of atom AtIx to the empty slot To, leaving slot From empty.
void MoveSlot(TCTab& Table, int32_t AtIx, int From, int To) {
  Table.SetConnTo(AtIx, To, Table.GetConnTo(AtIx, From));
  Table.SetTypConn(AtIx, To, Table.GetTypConn(AtIx, From));
  Table.SetConnTo(AtIx, From, 0);
  Table.SetTypConn(AtIx, From, 0);
}

// Propane C1-C2-C3 with atom 2 labelled 5.
void LabelledPropane(TCTab& Table) {
  Build(Table, {Atom(6, 0, 0), Labelled(Atom(6, 1, 0), 5), Atom(6, 2, 0)}, {{1, 2}, {2, 3}});
}

TEST(CTabJoinTest, LabelledAtomFusesAndTheRestIsAppended) {
  TCTab table, fragment;
  LabelledPropane(table);
  CTElem x = Labelled(Atom(7, 40, 40), 5);
  x.AtWeight = 15;
  x.Charge = 1;
  Build(fragment, {Atom(8, 30, 30), x}, {{1, 2, btDouble}});
  table.JoinFragment(fragment);

  ASSERT_EQ(table.GetNAtoms(), 4);
  // Atom 2 takes the element, mass and charge and keeps its place and label.
  EXPECT_EQ(table.GetAtNum(2), 7);
  EXPECT_EQ(table.GetAtWeight(2), 15);
  EXPECT_EQ(table.GetCharge(2), 1);
  EXPECT_EQ(table.GetAtFlag(2), 5);
  EXPECT_EQ(table.GetCoords(2, 1), 1.0f);
  EXPECT_EQ(Slots(table, 2), (Pairs{{1, 1}, {3, 1}, {4, 2}}));
  // The oxygen is appended with its own coordinates and bonded on both sides.
  EXPECT_EQ(table.GetAtNum(4), 8);
  EXPECT_EQ(table.GetCoords(4, 1), 30.0f);
  EXPECT_EQ(Slots(table, 4), (Pairs{{2, 2}}));
  // The source is not changed.
  EXPECT_EQ(fragment.GetNAtoms(), 2);
  EXPECT_EQ(Slots(fragment, 1), (Pairs{{2, 2}}));
}

TEST(CTabJoinTest, UnlabelledFragmentIsAppendedAsASeparatePiece) {
  TCTab table, fragment;
  LabelledPropane(table);
  Build(fragment, {Atom(8, 7, 8), Atom(6, 9, 10)}, {{1, 2}});
  table.JoinFragment(fragment);
  ASSERT_EQ(table.GetNAtoms(), 5);
  EXPECT_EQ(Slots(table, 4), (Pairs{{5, 1}}));
  EXPECT_EQ(Slots(table, 5), (Pairs{{4, 1}}));
  EXPECT_EQ(Slots(table, 3), (Pairs{{2, 1}}));
  EXPECT_EQ(table.GetCoords(5, 2), 10.0f);
}

TEST(CTabJoinTest, LabelTheTableDoesNotCarryIsAppendedKeepingTheFragmentWhole) {
  TCTab table, fragment;
  LabelledPropane(table);
  Build(fragment, {Atom(8), Labelled(Atom(7), 9)}, {{1, 2}});
  table.JoinFragment(fragment);
  ASSERT_EQ(table.GetNAtoms(), 5);
  EXPECT_EQ(table.GetAtNum(5), 7);
  EXPECT_EQ(table.GetAtFlag(5), 9);
  EXPECT_EQ(Slots(table, 4), (Pairs{{5, 1}}));
  EXPECT_EQ(Slots(table, 5), (Pairs{{4, 1}}));
}

TEST(CTabJoinTest, SameLabelsFuseWithTheHighestCarrierAndNeverBondAnAtomToItself) {
  TCTab table, fragment;
  Build(table, {Labelled(Atom(6), 5), Atom(6), Labelled(Atom(6), 5)}, {{1, 2}, {2, 3}});
  // Two bonded atoms labelled 5 and an oxygen on the second.
  Build(fragment, {Labelled(Atom(7), 5), Labelled(Atom(16), 5), Atom(8)}, {{1, 2}, {2, 3}});
  table.JoinFragment(fragment);
  ASSERT_EQ(table.GetNAtoms(), 4);
  EXPECT_EQ(table.GetAtNum(1), 6);
  EXPECT_EQ(table.GetAtNum(3), 16);  // the last fused source atom sets the element
  EXPECT_EQ(Slots(table, 3), (Pairs{{2, 1}, {4, 1}}));
  EXPECT_EQ(Slots(table, 4), (Pairs{{3, 1}}));
}

TEST(CTabJoinTest, AtomsBeyondTheLastPlaceAreDroppedWithTheirBonds) {
  TCTab table, fragment;
  FillCarbons(table, 62);
  table.SetAtFlag(1, 1);
  // X(label 1) - O - N - S: the oxygen takes place 63, nitrogen and sulfur find no room.
  Build(fragment, {Labelled(Atom(9), 1), Atom(8), Atom(7), Atom(16)}, {{1, 2}, {2, 3}, {3, 4}});
  table.JoinFragment(fragment);
  ASSERT_EQ(table.GetNAtoms(), 63);
  EXPECT_EQ(table.GetAtNum(63), 8);
  EXPECT_EQ(Slots(table, 63), (Pairs{{1, 1}}));
  EXPECT_EQ(Slots(table, 1), (Pairs{{63, 1}}));
  EXPECT_EQ(MaxNeighbourIndex(table), 63);

  TCTab full;
  FillCarbons(full, 63);
  full.JoinFragment(fragment);  // only the fused atom 1 changes; its bond partner is dropped
  EXPECT_EQ(full.GetNAtoms(), 63);
  EXPECT_EQ(MaxNeighbourIndex(full), 0);
}

TEST(CTabJoinTest, JoiningATableOntoItselfReadsTheOriginal) {
  TCTab table;
  Build(table, {Atom(6), Atom(8)}, {{1, 2, btDouble}});
  table.JoinFragment(table);
  ASSERT_EQ(table.GetNAtoms(), 4);
  EXPECT_EQ(Slots(table, 3), (Pairs{{4, 2}}));
  EXPECT_EQ(Slots(table, 1), (Pairs{{2, 2}}));
}

TEST(CTabLinkTest, LabelledAtomsAreBondedToTheAppendedCopy) {
  TCTab table, fragment;
  Build(table, {Atom(6), Atom(6), Labelled(Atom(6), 1)}, {{1, 2}, {2, 3}});
  CTElem n = Labelled(Atom(7, 5, 6), 1);
  n.AtDispAtb = 42;
  Build(fragment, {n});
  fragment.SetAtomEntries(1, n);

  table.LinkFragment(fragment);
  ASSERT_EQ(table.GetNAtoms(), 4);
  EXPECT_EQ(table.GetAtomEntries(4).AtDispAtb, 42);  // the whole entry is taken
  EXPECT_EQ(Slots(table, 3), (Pairs{{2, 1}, {4, 1}}));
  EXPECT_EQ(Slots(table, 4), (Pairs{{3, 1}}));
  EXPECT_EQ(fragment.GetNAtoms(), 1);
  EXPECT_TRUE(Slots(fragment, 1).empty());

  // The copy keeps its label, so a second link bonds the next copy to both labelled atoms.
  table.LinkFragment(fragment);
  ASSERT_EQ(table.GetNAtoms(), 5);
  EXPECT_EQ(Slots(table, 5), (Pairs{{3, 1}, {4, 1}}));
  EXPECT_EQ(Slots(table, 3), (Pairs{{2, 1}, {4, 1}, {5, 1}}));
  EXPECT_EQ(Slots(table, 4), (Pairs{{3, 1}, {5, 1}}));
}

// Every neighbour index moves up by the table's atom count, one that names no atom of the
// fragment included: it still names no atom afterwards.
TEST(CTabLinkTest, AppendedBondsAreRenumbered) {
  TCTab table, fragment;
  Build(table, {Labelled(Atom(6), 2), Atom(6)}, {{1, 2}});
  CTElem dangling = Atom(8);
  dangling.ConnTo[2] = 40;  // names no atom of the fragment
  dangling.TypConn[2] = 1;
  Build(fragment, {dangling, Labelled(Atom(7), 2)}, {{1, 2, btDouble}});
  table.LinkFragment(fragment);
  ASSERT_EQ(table.GetNAtoms(), 4);
  EXPECT_EQ(Slots(table, 3), (Pairs{{42, 1}, {4, 2}}));
  EXPECT_EQ(table.CheckConnect(3, 4), btDouble);
  EXPECT_EQ(Slots(table, 4), (Pairs{{3, 2}, {1, 1}}));
  EXPECT_EQ(Slots(table, 1), (Pairs{{2, 1}, {4, 1}}));
}

// An appended atom is the source entry slot for slot: a bond stays in its slot and an empty
// slot stays empty until a new link bond fills it (was: the slots were packed, so bond 2-4
// moved from slot 3 to slot 1 and bond 4-3 from slot 2 to slot 1).
TEST(CTabLinkTest, NeighbourSlotsStayInPlace) {
  TCTab table, fragment;
  Build(table, {Labelled(Atom(6), 1)});
  Build(fragment, {Labelled(Atom(7), 1), Atom(6), Atom(8)}, {{1, 2, btDouble}, {2, 3}});
  MoveSlot(fragment, 1, 1, 3);
  MoveSlot(fragment, 3, 1, 2);
  table.LinkFragment(fragment);
  ASSERT_EQ(table.GetNAtoms(), 4);
  EXPECT_EQ(Slots(table, 2), (Pairs{{1, 1}, {0, 0}, {3, 2}}));  // the link bond took slot 1
  EXPECT_EQ(Slots(table, 3), (Pairs{{2, 2}, {4, 1}}));
  EXPECT_EQ(Slots(table, 4), (Pairs{{0, 0}, {3, 1}}));
  EXPECT_EQ(Slots(table, 1), (Pairs{{2, 1}}));
}

// Near the byte's end a shifted index would wrap round onto a real atom; it is dropped instead.
TEST(CTabLinkTest, NeighbourIndexBeyondAByteIsDropped) {
  TCTab table, fragment;
  Build(table, {Atom(6), Atom(6)});
  Build(fragment, {Atom(8)});
  fragment.SetConnTo(1, 1, 255);
  fragment.SetTypConn(1, 1, btSingle);
  table.LinkFragment(fragment);
  ASSERT_EQ(table.GetNAtoms(), 3);
  EXPECT_TRUE(Slots(table, 3).empty());
}

TEST(CTabLinkTest, ResultBeyond63AtomsChangesNothing) {
  struct Case {
    int tableAtoms, fragmentAtoms, expected;
  };
  for (const Case& c : {Case{60, 10, 60}, Case{60, 3, 63}, Case{0, 63, 63}}) {
    TCTab table, fragment;
    FillCarbons(table, c.tableAtoms);
    FillCarbons(fragment, c.fragmentAtoms);
    table.LinkFragment(fragment);
    EXPECT_EQ(table.GetNAtoms(), c.expected) << c.tableAtoms << " + " << c.fragmentAtoms;
  }
}

struct StripCase {
  const char* name;
  std::vector<uint8_t> elements;
  std::vector<testing::BondSpec> bonds;
  int32_t left;
};

TEST(CTabStripTest, StripfromChainsLeavesRingsAndTheirLinks) {
  const std::vector<StripCase> cases = {
      {"toluene",
       {6, 6, 6, 6, 6, 6, 6},
       {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {1, 7}},
       6},
      {"propane", {6, 6, 6}, {{1, 2}, {2, 3}}, 0},
      {"single atom", {6}, {}, 0},
      {"two unbonded atoms", {6, 8}, {}, 2},
      // Two three-rings linked by a two-atom chain with a methyl branch and an ethyl tail.
      {"linked rings",
       {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
       {{1, 2},
        {2, 3},
        {3, 1},
        {3, 4},
        {4, 5},
        {5, 6},
        {6, 7},
        {7, 8},
        {8, 6},
        {4, 9},
        {8, 10},
        {10, 11}},
       8},
  };
  for (const StripCase& c : cases) {
    TCTab table;
    Build(table, c.elements, c.bonds);
    EXPECT_EQ(table.StripfromChains(), c.left) << c.name;
    EXPECT_EQ(table.GetNAtoms(), c.left) << c.name;
    for (int32_t i = 1; i <= table.GetNAtoms(); ++i)
      EXPECT_GE(table.GetNBonds(i), c.left == 2 ? 0 : 2) << c.name << " atom " << i;
  }
}

TEST(CTabStripTest, EmptiedTableKeepsClearedEntries) {
  TCTab table;
  Build(table, {Atom(6, 1, 2, 3), Atom(8, 4, 5, 6)}, {{1, 2}});
  EXPECT_EQ(table.StripfromChains(), 0);
  table.SetNAtoms(2);
  EXPECT_EQ(table.GetAtomEntries(1), CTElem{});
  EXPECT_EQ(table.GetAtomEntries(2), CTElem{});
}

TEST(CTabStripTest, FindNextEndAtom) {
  TCTab table;
  Build(table, {6, 6, 6}, {{1, 2}, {2, 3}});
  const std::vector<std::pair<int32_t, int32_t>> cases = {{1, 1}, {2, 3}, {3, 3},
                                                          {4, 0}, {0, 1}, {-5, 1}};
  for (auto [from, expected] : cases) EXPECT_EQ(table.FindNextEndAtom(from), expected) << from;
  TCTab empty;
  EXPECT_EQ(empty.FindNextEndAtom(1), 0);
}

}  // namespace
}  // namespace bex
