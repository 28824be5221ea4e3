// The '/' and '\' marks a SMILES writer puts on single bonds so that they give the configuration
// of its double bonds, planned for all double bonds at once: a single bond between two double
// bonds carries one mark for both, so the marks must agree.
#pragma once

#include <array>
#include <vector>

#include "perception/Perception.h"
#include "perception/graph.h"

namespace bex::smiles {

// The place of each atom (1-based index) in the writing order, 0 for none.
using TVisitOrder = std::array<int32_t, kMaxAtoms + 1>;

// A single bond written from From (the atom written first) to To, with its mark.
struct TDirectionMark {
  int32_t From = 0, To = 0;
  char Mark = 0;
};

// The marks for the double bonds of Stereo; WrittenDouble tells which bonds of Graph the text
// shows as double bonds (an aromatic ring's bonds it does not), Hydrogens which atoms (bits) are
// hydrogen atoms written as atoms.
std::vector<TDirectionMark> PlanDirectionMarks(const perception::TGraph& Graph,
                                               const TVisitOrder& Visit,
                                               const std::vector<TDoubleBondStereo>& Stereo,
                                               const TBondSet& WrittenDouble, uint64_t Hydrogens);

}  // namespace bex::smiles
