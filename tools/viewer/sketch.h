// The structure being edited, as the editor keeps it: a table and the stereo of its bonds, with
// the edits a person makes by pointing and typing. Every edit works on the sketch alone; the
// window shows the result and keeps the sketch before and after for undo.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/BEX_ChemGrph.h"

namespace chemdesk_view {

/// A point in structure coordinates.
struct Point {
  double x = 0, y = 0;
};

/// A table and its stereo bonds, copied as a whole.
struct Sketch {
  Sketch();
  Sketch(const Sketch& Other);
  Sketch& operator=(const Sketch& Other);
  ~Sketch();

  std::unique_ptr<bex::TCTab> table;
  bex::TBondStereoMap stereo;
};

/// The sketch of the table and stereo a control shows.
Sketch SketchOf(const bex::TChemGraph& Graph);

/// The mean bond length of the table, or the usual drawn length of 1.5 when it has no bond.
double BondLength(const bex::TCTab& Table);

/// The bond whose line passes within a quarter of a bond length of P, nearest first; {0, 0}
/// when there is none.
std::pair<int32_t, int32_t> BondNear(const bex::TCTab& Table, Point P);

// Each edit returns false, and leaves the sketch as it was, when it cannot be made: a full
// table (63 atoms), an atom or bond that is not there.

/// A lone atom of element AtNum at P (at the origin when the table is empty).
bool AddAtom(Sketch& S, Point P, uint8_t AtNum = 6);
/// A carbon bonded to From one bond length away in the freest direction.
bool AddBondedCarbon(Sketch& S, int32_t From);
/// A carbon at P bonded to From.
bool AddCarbonBondedAt(Sketch& S, int32_t From, Point P);
/// A single bond between two atoms that are not bonded yet.
bool AddBond(Sketch& S, int32_t A, int32_t B);
/// Single to double to triple and back to single (any other order becomes single).
bool CycleBondOrder(Sketch& S, int32_t A, int32_t B);
/// Plain, wedge, hashed wedge, wavy and plain again, narrow at Narrow; single bonds only.
bool CycleStereo(Sketch& S, int32_t Narrow, int32_t Wide);
bool SetElement(Sketch& S, int32_t Atom, uint8_t AtNum);
/// Adds Delta to the charge, within -7..7.
bool ChangeCharge(Sketch& S, int32_t Atom, int Delta);
/// Removes the atom and its bonds; the last atom takes its number.
bool DeleteAtom(Sketch& S, int32_t Atom);
/// Removes several atoms, highest number first.
bool DeleteAtoms(Sketch& S, std::vector<int32_t> Atoms);
bool DeleteBond(Sketch& S, int32_t A, int32_t B);
bool MoveAtoms(Sketch& S, const std::vector<int32_t>& Atoms, Point By);

/// Where a ring template goes: standing alone around a point, sharing an atom, or sharing a
/// bond.
struct RingAnchor {
  Point at;
  int32_t atom = 0;
  std::pair<int32_t, int32_t> bond{0, 0};
};
/// A ring of Size atoms (3..8), with alternating double bonds when Aromatic (benzene).
bool AddRing(Sketch& S, int Size, bool Aromatic, const RingAnchor& Anchor);

}  // namespace chemdesk_view
