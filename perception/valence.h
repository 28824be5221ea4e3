// The bonds an atom of an element that forms covalent bonds usually makes, for the kekulizer and
// the aromaticity model, and the hydrogens an atom holds as atoms of their own.
#pragma once

#include <cstdint>

#include "ctab/BEX_cstruct.h"

namespace bex::perception {

// The lowest usual valence of the element with this charge; 0 for elements that get none.
// A charge moves the atom to the element with the same number of outer electrons (N+ like C).
int32_t UsualValence(int32_t AtNum, int32_t Charge);
// The usual valence of the element that is at least Used (N 3 or 5, S 2, 4 or 6); the lowest
// when none is.
int32_t ValenceFor(int32_t AtNum, int32_t Charge, int32_t Used);
// The hydrogen atoms in At's neighbour slots, counted slot by slot as NrHAtoms counts them.
int32_t StoredHydrogens(const TCTab& Table, int32_t At);

}  // namespace bex::perception
