// Centres whose configuration shows only relative to another centre across a ring, as in the cis
// and trans forms of a 1,4-disubstituted cyclohexane: two neighbours of each centre tie in rank
// because they lead round the same ring, so neither centre is stereogenic alone, but the pair is.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "perception/chem_view.h"

namespace bex::perception {

// The ranks of the centre's four entries (0 for the implicit hydrogen or lone pair); empty when
// they are not the atom's neighbours and its one implicit hydrogen.
std::vector<int32_t> CentreEntryRanks(const TChemView& View, const TRanks& Ranks,
                                      const TTetraCentre& Centre);

// The two neighbours of Centre that tie in rank while its other entries differ; nullopt when the
// entries are not like that.
std::optional<std::array<uint8_t, 2>> TiedNeighbours(const TChemView& View, const TRanks& Ranks,
                                                     const TTetraCentre& Centre);

// The centre of Centres that Centre pairs with across a ring: one with tied neighbours of its own,
// one of which ends the shortest path from a tied neighbour of Centre round the ring. The lowest
// ranked when several qualify; nullptr when none does.
const TTetraCentre* RingPartner(const TChemView& View, const TRanks& Ranks,
                                const std::vector<TTetraCentre>& Centres,
                                const TTetraCentre& Centre);

// 3 or 4 by the relative configuration of Centre and its ring partner, the same value for both.
int32_t RingPairDescriptor(const TChemView& View, const TRanks& Ranks, const TTetraCentre& Centre,
                           const TTetraCentre& Partner);

// Which of the tied neighbours Tied of Centre must take the lower rank for the centre's descriptor
// to become 1, so that breaking the tie depends on the configuration, not on the numbering.
int32_t TieBreakingNeighbour(const TRanks& Ranks, const TTetraCentre& Centre,
                             const std::array<uint8_t, 2>& Tied);

}  // namespace bex::perception
