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

// The centres of Centres that Centre pairs with across a ring (each with tied neighbours of its
// own, the four on a ring through both), as (rank of the partner, 3 or 4 for the relative
// configuration of the pair) in increasing order; empty when there is none.
std::vector<std::array<int32_t, 2>> RingPairings(const TChemView& View, const TRanks& Ranks,
                                                 const std::vector<TTetraCentre>& Centres,
                                                 const TTetraCentre& Centre);

}  // namespace bex::perception
