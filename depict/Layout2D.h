// 2D coordinates for connection tables that have none: structures read from line notations or
// built atom by atom with AddAtom.
#pragma once

#include <cstdint>
#include <vector>

#include "ctab/BEX_cstruct.h"

namespace bex {

/// A point of a computed layout, in bond lengths.
struct TLayoutPoint {
  double X = 0.0;  ///< to the right
  double Y = 0.0;  ///< upwards
};

/// A 2D layout of atoms 1..N of Table, atom i at [i - 1], every bond about one unit long: ring
/// systems as regular polygons fused along shared bonds (bridges as arcs, spiro rings turned
/// away from the shared atom), chains as zigzags, substituents spread round each atom, separate
/// pieces side by side from left to right; crowded branches are mirrored and the whole relaxed.
/// A bond counts when either atom lists it. Deterministic: the same table gives the same layout.
/// The table is not changed.
std::vector<TLayoutPoint> ComputeLayout(const TCTab& Table);

/// The layout in ångström, bonds kStandardBondLength long, as a molfile would give it.
std::vector<TLayoutPoint> ComputeLayoutAngstrom(const TCTab& Table);

/// The bond length of ComputeLayoutAngstrom, the usual length of drawn molfiles.
inline constexpr double kStandardBondLength = 1.5;

/// How Compute2DCoords took the ångström layout into the table: per axis,
/// table = Round((layout - Min) * Scale), as the MDL readers take a file's coordinates.
struct TLayoutScaling {
  double Scale = 0.0;  ///< table units per ångström; 0 when every atom stands on one spot
  double MinX = 0.0;   ///< the smallest x of the layout, in ångström
  double MinY = 0.0;   ///< the smallest y of the layout, in ångström
};

/// Gives Table fresh 2D coordinates from ComputeLayoutAngstrom, scaled into 0..32767 as the MDL
/// readers scale what they read; z becomes 0. Notifies once. An empty table stays as it is.
TLayoutScaling Compute2DCoords(TCTab& Table);

/// Stores a layout in ångström (one point per atom, as ComputeLayoutAngstrom gives it) in
/// Table as Compute2DCoords does; nothing when the count of points is not the atom count.
TLayoutScaling StoreLayout(TCTab& Table, const std::vector<TLayoutPoint>& Angstrom);

}  // namespace bex
