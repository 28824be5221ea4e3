// A structure as the ranking and the stereo code see it: a Kekulé copy of the table, its bonds,
// its aromatic atoms and bonds, and the hydrogens of every atom.
#pragma once

#include "perception/Perception.h"
#include "perception/graph.h"

namespace bex::perception {

class TChemView {
 public:
  explicit TChemView(const TCTab& Table);

  const TCTab& Kekule() const { return FKekule; }
  const TGraph& Graph() const { return FGraph; }
  const TAromaticity& Aromatic() const { return FAromatic; }
  int32_t Size() const { return FGraph.Size(); }
  // The implicit hydrogens of At (stored hydrogen atoms are neighbours like any other).
  int32_t Hydrogens(int32_t At) const { return FHydrogens[static_cast<size_t>(At)]; }
  // The mass number when one is given that differs from the element's reference isotope; else 0
  // (readers store the reference mass number for atoms that name none).
  int32_t Isotope(int32_t At) const;
  // The bond's type with aromatic bonds as btAromatic, whatever Kekulé form the table used.
  uint8_t BondClass(int32_t At1, int32_t At2) const;
  // True when the bond At1-At2 lies in a ring of fewer than Size atoms.
  bool InRingSmallerThan(int32_t At1, int32_t At2, int32_t Size) const;

 private:
  TCTab FKekule;
  TGraph FGraph;
  TAromaticity FAromatic;
  std::array<int32_t, kMaxAtoms + 1> FHydrogens{};
};

// StereogenicOnly and CanonicalRanks over a view already built, so that one view serves a
// caller that needs both (the Kekulé copy and the aromaticity are the costly part).
TStereo StereogenicOnly(const TChemView& View, const TStereo& Stereo);
TRanks CanonicalRanks(const TChemView& View, const TStereo& Stereo, bool KekuleBonds = false);

}  // namespace bex::perception
