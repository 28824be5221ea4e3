// The bonds an atom of an element that forms covalent bonds usually makes, for the kekulizer and
// the aromaticity model.
#pragma once

#include <cstdint>

namespace bex::perception {

// The lowest usual valence of the element with this charge; 0 for elements that get none.
// A charge moves the atom to the element with the same number of outer electrons (N+ like C).
int32_t UsualValence(int32_t AtNum, int32_t Charge);
// The usual valence of the element that is at least Used (N 3 or 5, S 2, 4 or 6); the lowest
// when none is.
int32_t ValenceFor(int32_t AtNum, int32_t Charge, int32_t Used);

}  // namespace bex::perception
