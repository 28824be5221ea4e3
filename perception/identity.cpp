// The identity test: the structure written out in canonical order (atoms, bonds and stereo
// descriptors by rank), so that equal texts mean equal molecules.
#include <algorithm>

#include "perception/Perception.h"
#include "perception/chem_view.h"
#include "perception/stereo_order.h"

namespace bex {

namespace {

using perception::TChemView;

// Writes one entry per atom in rank order: atomic number, charge, isotope mass (0 for the
// reference mass), implicit hydrogens, and an "a" mark for aromatic atoms.
void AppendAtoms(const TChemView& View, const TRanks& Ranks, std::string& Key) {
  std::vector<int32_t> byRank(static_cast<size_t>(View.Size()) + 1);
  // Inverts the ranks into a rank-to-atom table, which needs the ranks to run over 1..Size with no
  // repeats.
  for (int32_t at = 1; at <= View.Size(); ++at) byRank[static_cast<size_t>(Ranks[at])] = at;
  const TCTab& table = View.Kekule();
  for (int32_t rank = 1; rank <= View.Size(); ++rank) {
    const int32_t at = byRank[static_cast<size_t>(rank)];
    Key += std::to_string(table.GetAtNum(at)) + ',' + std::to_string(table.GetCharge(at)) + ',' +
           std::to_string(View.Isotope(at)) + ',' + std::to_string(View.Hydrogens(at)) +
           (View.Aromatic().HasAtom(at) ? "a;" : ";");
  }
}

void AppendBonds(const TChemView& View, const TRanks& Ranks, std::string& Key) {
  std::vector<std::array<int32_t, 3>> bonds;
  for (int32_t at = 1; at <= View.Size(); ++at) {
    const perception::TNeighbours& list = View.Graph()[at];
    for (int32_t k = 0; k < list.Count; ++k) {
      const int32_t other = list.Atom[static_cast<size_t>(k)];
      // Each bond sits in both neighbour lists, so keeping only the end with the lower rank enters
      // it once, lower rank first.
      if (Ranks[at] < Ranks[other])
        bonds.push_back({Ranks[at], Ranks[other], View.BondClass(at, other)});
    }
  }
  // Sorting by rank pair makes the bond list independent of how the table numbered its atoms.
  std::sort(bonds.begin(), bonds.end());
  for (const auto& [a, b, type] : bonds)
    Key += std::to_string(a) + '-' + std::to_string(b) + ':' + std::to_string(type) + ';';
}

void AppendStereo(const TChemView& View, const TRanks& Ranks, const TStereo& Stereo,
                  std::string& Key) {
  for (const auto& [a, b, sense] : perception::StereoItems(View.Graph(), Ranks, Stereo))
    Key += std::to_string(a) + '/' + std::to_string(b) + '=' + std::to_string(sense) + ';';
}

}  // namespace

std::string CanonicalKey(const TCTab& Table, const TStereo& Stereo) {
  TCTab folded;
  TStereo foldedStereo;
  std::vector<int32_t> kept;
  // Folding plain hydrogens first lets a structure drawn with explicit hydrogens give the same key
  // as one drawn without.
  FoldPlainHydrogens(Table, Stereo, folded, foldedStereo, kept);
  const TChemView view(folded);
  const TStereo stereo = perception::StereogenicOnly(view, foldedStereo);
  const TRanks ranks = perception::CanonicalRanks(view, stereo);
  std::string key;
  AppendAtoms(view, ranks, key);
  // The '|' separators keep the atom, bond and stereo sections apart.
  key += '|';
  AppendBonds(view, ranks, key);
  key += '|';
  AppendStereo(view, ranks, stereo, key);
  return key;
}

// Two structures count as the same molecule exactly when their canonical keys are equal strings.
bool SameMolecule(const TCTab& A, const TStereo& StereoA, const TCTab& B, const TStereo& StereoB) {
  return CanonicalKey(A, StereoA) == CanonicalKey(B, StereoB);
}

}  // namespace bex
