// Chemistry beyond the connection table itself: aromaticity, Kekulé forms, a canonical atom
// ranking that does not depend on the order of the atoms, stereo from parities and coordinates,
// and an identity test built on them. Everything here reads a TCTab (and, for stereo, what a file
// said about it); only Kekulize changes its table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ctab/BEX_cstruct.h"

namespace bex {

/// A set of bonds between atoms 1..63, each bond held both ways.
class TBondSet {
 public:
  /// Adds the bond At1-At2; indices outside 1..63 are ignored.
  void Add(int32_t At1, int32_t At2);
  /// True when the bond At1-At2 is in the set.
  bool Has(int32_t At1, int32_t At2) const;
  /// The partners of At in the set, bit j for atom j.
  uint64_t Of(int32_t At) const;
  /// True when the set holds no bond.
  bool Empty() const;

 private:
  std::array<uint64_t, kMaxAtoms + 1> FBits{};
};

/// Which atoms and bonds are aromatic.
struct TAromaticity {
  uint64_t Atoms = 0;  ///< bit i for atom i
  TBondSet Bonds;      ///< the aromatic bonds
  /// True when atom At is aromatic.
  bool HasAtom(int32_t At) const { return At >= 1 && At <= kMaxAtoms && ((Atoms >> At) & 1u); }
};

/// Finds the aromatic rings of Table by the Hückel rule (see the API guide for the model): every
/// ring of the smallest set, and every union of rings fused along shared bonds, whose atoms all
/// carry a p orbital and which hold 4n+2 pi electrons. Aromatic bond codes of the table are
/// first turned into a Kekulé form; where none exists, those bonds count as aromatic as given.
TAromaticity PerceiveAromaticity(const TCTab& Table);

/// Out becomes a copy of Table in which every aromatic bond (PerceiveAromaticity) has the aromatic
/// code and every other bond its Kekulé type, so that two drawings of one ring system agree.
void AromaticForm(const TCTab& Table, TCTab& Out);

/// The complete matcher with bond types compared in aromatic form: a query's aromatic bonds match
/// a target's aromatic bonds whichever Kekulé form either file used, and its other bonds match
/// bonds of the same type that are not aromatic.
class TAromaticMatcher {
 public:
  /// Prepares Query (copied); bond types are always compared.
  explicit TAromaticMatcher(const TCTab& Query, TMatchOptions Options = {});
  /// True when the query occurs in Target; Mapping (when given) receives the first match.
  bool Matches(const TCTab& Target, TAtomMapping* Mapping = nullptr) const;

 private:
  static const TCTab& Prepared(const TCTab& Query, TCTab& Form);

  TCTab FQuery;
  TSubstructMatcher FMatcher;
};

/// Hydrogens per atom (index 1..63) that Kekulize must respect; -1 leaves the count open.
using THydrogenCounts = std::array<int8_t, kMaxAtoms + 1>;

/// Replaces every aromatic bond code of Table by single and double bonds so that each aromatic
/// atom that needs a double bond gets exactly one. HCounts (when given) fixes the hydrogens an
/// atom keeps. False, with the table unchanged, when no such assignment exists.
bool Kekulize(TCTab& Table, const THydrogenCounts* HCounts = nullptr);

/// A tetrahedral centre: looking from Around[0] towards Atom, Around[1..3] run clockwise when
/// Clockwise is true. An entry 0 stands for the implicit hydrogen (or lone pair).
struct TTetraCentre {
  uint8_t Atom = 0;                 ///< the centre
  std::array<uint8_t, 4> Around{};  ///< its neighbours; 0 for the implicit hydrogen or lone pair
  bool Clockwise = false;           ///< the sense seen from Around[0]
};

/// A double bond At1=At2 whose neighbours Ref1 (of At1) and Ref2 (of At2) lie on the same side
/// when Cis is true.
struct TDoubleBondStereo {
  uint8_t At1 = 0;   ///< one end of the double bond
  uint8_t At2 = 0;   ///< the other end
  uint8_t Ref1 = 0;  ///< a neighbour of At1
  uint8_t Ref2 = 0;  ///< a neighbour of At2
  bool Cis = false;  ///< true when Ref1 and Ref2 lie on the same side
};

/// What is known of a structure's configuration.
struct TStereo {
  std::vector<TTetraCentre> Centres;           ///< tetrahedral centres
  std::vector<TDoubleBondStereo> DoubleBonds;  ///< double bonds
  /// True when nothing is known.
  bool Empty() const { return Centres.empty() && DoubleBonds.empty(); }
};

/// A wedge bond as a 2D drawing shows it: From is the narrow end; Up true for a solid wedge
/// (towards the viewer), false for a hashed one.
struct TWedge {
  uint8_t From = 0;  ///< the narrow end
  uint8_t To = 0;    ///< the wide end
  bool Up = true;    ///< solid (towards the viewer) or hashed
};

/// Atom coordinates by table index (entry 0 unused).
using TAtomCoords = std::vector<std::array<double, 3>>;

/// True when, looking from Order[0] towards the centre, Order[1..3] run clockwise; Order must
/// hold the same four entries as Centre.Around (0 for the implicit hydrogen), in any order.
bool ClockwiseInOrder(const TTetraCentre& Centre, const std::array<uint8_t, 4>& Order);

/// The configuration a drawing shows: tetrahedral centres from wedges (2D) or from the z
/// coordinates (3D), double bonds from the positions of their neighbours. Every candidate is
/// reported; CanonicalRanks keeps only those that are stereogenic.
TStereo StereoFromCoordinates(const TCTab& Table, const TAtomCoords& Coords,
                              const std::vector<TWedge>& Wedges);

/// Tetrahedral centres from MDL parities (index 1..63: 1 odd, 2 even, others none): with the
/// neighbours in increasing index order and the implicit hydrogen last, odd means clockwise seen
/// with the last one pointing away.
std::vector<TTetraCentre> CentresFromParity(const TCTab& Table,
                                            const std::array<uint8_t, kMaxAtoms + 1>& Parity);

/// Table without its plain hydrogen atoms (no isotope, no charge, one single bond to an atom
/// other than hydrogen) where the neighbour keeps its hydrogen count without them; Stereo comes
/// along renumbered (a folded hydrogen becomes the implicit one, 0). Kept[i] is the atom of Table
/// that atom i of Folded is.
void FoldPlainHydrogens(const TCTab& Table, const TStereo& Stereo, TCTab& Folded,
                        TStereo& FoldedStereo, std::vector<int32_t>& Kept);

/// Canonical ranks 1..N, one per atom, all different (entry 0 unused).
using TRanks = std::array<int32_t, kMaxAtoms + 1>;

/// Ranks that depend only on the molecule: element, charge, isotope, bonds and hydrogens,
/// refined over the neighbours until stable, then the configuration of stereogenic centres and
/// double bonds; remaining ties are broken one at a time, so symmetric atoms get their ranks in
/// an order any numbering leads to. Aromatic bond codes and Kekulé forms rank the same; with
/// KekuleBonds, atoms that tie only that way are then told apart by the table's single and
/// double bonds, so that a Kekulé form is written one way whatever the numbering.
TRanks CanonicalRanks(const TCTab& Table, const TStereo& Stereo = {}, bool KekuleBonds = false);

/// The stereo elements of Stereo that are stereogenic in Table (neighbours that differ).
TStereo StereogenicOnly(const TCTab& Table, const TStereo& Stereo);

/// A text that two structures share exactly when they are the same molecule (same atoms, bonds,
/// charges, isotopes, hydrogens and configuration), whatever the numbering of their atoms and
/// whichever Kekulé form they were drawn in.
std::string CanonicalKey(const TCTab& Table, const TStereo& Stereo = {});

/// True when the two structures are the same molecule in the sense of CanonicalKey.
bool SameMolecule(const TCTab& A, const TStereo& StereoA, const TCTab& B, const TStereo& StereoB);

}  // namespace bex
