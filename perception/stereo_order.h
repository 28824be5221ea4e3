// Parity of reordered neighbour lists, shared by the stereo sources and the ranking.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "perception/Perception.h"
#include "perception/graph.h"

namespace bex::perception {

// True when To is an odd permutation of From (both hold the same four entries); false also when
// they differ in an entry.
bool OddPermutation(const std::array<uint8_t, 4>& From, const std::array<uint8_t, 4>& To);

// 1 or 2: the centre's sense with its neighbours in increasing rank (the implicit hydrogen
// first), 2 for clockwise.
int32_t CentreDescriptor(const TTetraCentre& Centre, const TRanks& Ranks);
// 1 or 2: whether the highest-ranked neighbours of the two ends are trans (1) or cis (2).
int32_t BondDescriptor(const TDoubleBondStereo& Bond, const TGraph& Graph, const TRanks& Ranks);

// The stereo elements as (rank of the centre, 0, descriptor) and (lower end rank, higher end
// rank, descriptor), sorted: the configuration in a form that compares across numberings.
using TStereoItems = std::vector<std::array<int32_t, 3>>;
TStereoItems StereoItems(const TGraph& Graph, const TRanks& Ranks, const TStereo& Stereo);

}  // namespace bex::perception
