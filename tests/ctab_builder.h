// Compact construction of small hand-written molecules for the connection-table tests: atoms
// by element (optionally placed and labelled) and bonds entered on both sides.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "ctab/BEX_cstruct.h"

namespace bex::testmol {

/// One bond of a test molecule between atoms From and To (1-based).
struct BondSpec {
  int32_t From;
  int32_t To;
  uint8_t Type = btSingle;
};

/// An atom entry of element AtNum at (X, Y, Z).
inline CTElem Atom(uint8_t AtNum, float X = 0, float Y = 0, float Z = 0) {
  CTElem e;
  e.AtNum = AtNum;
  e.Coords[1] = X;
  e.Coords[2] = Y;
  e.Coords[3] = Z;
  return e;
}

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

/// The occupied neighbour slots of an atom as (neighbour, type) pairs in slot order.
inline std::vector<std::pair<int, int>> Neighbours(const TCTab& Table, int32_t AtIx) {
  std::vector<std::pair<int, int>> list;
  for (int k = 1; k <= kMaxConn; ++k)
    if (Table.GetConnTo(AtIx, k) != 0)
      list.emplace_back(Table.GetConnTo(AtIx, k), Table.GetTypConn(AtIx, k));
  return list;
}

}  // namespace bex::testmol
