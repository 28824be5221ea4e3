// The SMILES grammar on its own: a string becomes a list of atoms and bonds as written, with the
// order in which each atom met its neighbours (which chirality refers to). The chemistry (the
// table, Kekulé form, hydrogens, stereo) is smiles_read.cpp's business.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bex::smiles {

// A grammar error at a 0-based position of the text.
class TSyntaxError : public std::runtime_error {
 public:
  TSyntaxError(size_t Position, const std::string& Reason)
      : std::runtime_error(Reason), FPosition(Position) {}
  size_t Position() const { return FPosition; }

 private:
  size_t FPosition;
};

struct TParsedAtom {
  int32_t AtNum = 0;
  int32_t Isotope = 0;  // 0 when not written
  int32_t Charge = 0;
  int32_t HCount = -1;  // -1 for organic-subset atoms, whose hydrogens are implied
  int32_t AtomClass = 0;
  uint8_t Chirality = 0;  // 0 none, 1 '@', 2 '@@'
  bool Aromatic = false;
  size_t Position = 0;              // where the atom starts in the text
  bool HasPreceding = false;        // bonded to an atom written before it (not by a ring closure)
  std::vector<int32_t> Neighbours;  // 0-based atom indices in the order written at this atom
};

struct TParsedBond {
  int32_t From = 0, To = 0;  // 0-based; From is written first
  char Symbol = 0;           // 0 when none was written, else one of - = # $ : / \.
  size_t Position = 0;
};

struct TParsedSmiles {
  std::vector<TParsedAtom> Atoms;
  std::vector<TParsedBond> Bonds;
};

// Parses Text; throws TSyntaxError naming the position and the reason.
TParsedSmiles ParseSmiles(std::string_view Text);

}  // namespace bex::smiles
