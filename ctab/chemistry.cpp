// Structure chemistry: hydrogen counts from a small valence table, the molecular formula, the
// average and monoisotopic weights, atom counts, removal of stored hydrogens, and the ring/chain
// attribute bits of every atom.
#include <algorithm>
#include <array>
#include <utility>

#include "chemdata/BEX_CData.h"
#include "ctab/BEX_cstruct.h"
#include "formula/BEX_cform.h"

namespace bex {

namespace {

constexpr uint8_t kHydrogen = 1, kCarbon = 6, kNitrogen = 7, kPhosphorus = 15;

// Valence electrons by atomic number (any byte) of the elements that get implicit hydrogens;
// 0 for all others.
constexpr std::array<uint8_t, 256> kValenceElectrons = [] {
  std::array<uint8_t, 256> electrons{};
  const std::pair<uint8_t, uint8_t> listed[] = {{1, 1},  {5, 3},  {6, 4},  {7, 5},  {8, 6},
                                                {9, 7},  {14, 4}, {15, 5}, {16, 6}, {17, 7},
                                                {32, 4}, {35, 7}, {53, 7}};
  for (auto [atNum, e] : listed) electrons[atNum] = e;
  return electrons;
}();

// The bonds an atom forms to complete its octet: one per electron up to four, one per missing
// electron beyond. A charge changes the electron count, so N+ bonds like carbon (4), C+ like
// boron (3), C- like nitrogen (3), B- like carbon (4) and O- like fluorine (1). Neutral atoms
// get the classic valences (B 3, C 4, N 3, O 2, F 1, Si 4, P 3, S 2, halogens 1). Elements
// outside the list, and charges that empty or overfill the shell, give 0.
int32_t Valence(const CTElem& Atom) {
  const int32_t neutral = kValenceElectrons[Atom.AtNum];
  if (neutral == 0) return 0;
  const int32_t electrons = neutral - Atom.Charge;
  if (electrons <= 0 || electrons >= 8) return 0;
  return electrons <= 4 ? electrons : 8 - electrons;
}

// The number of occupied neighbour slots (holes counted past), as GetNBonds counts them.
int32_t OccupiedSlots(const CTElem& Atom) {
  int32_t n = 0;
  for (uint8_t b : Atom.ConnTo) n += b != 0;
  return n;
}

// Elements that lead the formula, in this order; the others follow by their first atom.
constexpr uint8_t kFormulaOrder[] = {6, 1, 7, 8, 16, 15, 9, 17, 35, 53};

// One (element, mass number) kind of the formula with its count.
struct TFormulaKind {
  uint8_t AtNum = 0;
  uint8_t AtWgt = 0;
  uint8_t Count = 0;
  bool Taken = false;
};

// At most 20 kinds in order of their first appearance.
class TFormulaKinds {
 public:
  /// False when the kind is new and the list is full.
  bool Add(uint8_t AtNum, uint8_t AtWgt, uint8_t Count) {
    for (int32_t k = 0; k < FCount; ++k) {
      if (FKinds[k].AtNum == AtNum && FKinds[k].AtWgt == AtWgt) {
        FKinds[k].Count = static_cast<uint8_t>(FKinds[k].Count + Count);
        return true;
      }
    }
    if (FCount == kMaxFormParts) return false;
    FKinds[FCount++] = {AtNum, AtWgt, Count};
    return true;
  }

  /// The leading elements first, then the rest in list order; kinds of atomic number 0 are
  /// left out.
  void WriteTo(TFormulaRec& Form) {
    Form.FLeng = 0;
    for (uint8_t e : kFormulaOrder) TakeAll(Form, [e](uint8_t z) { return z == e; });
    TakeAll(Form, [](uint8_t z) { return z != 0; });
  }

 private:
  template <typename Filter>
  void TakeAll(TFormulaRec& Form, Filter Wanted) {
    for (int32_t k = 0; k < FCount; ++k) {
      TFormulaKind& kind = FKinds[k];
      if (kind.Taken || !Wanted(kind.AtNum)) continue;
      kind.Taken = true;
      ++Form.FLeng;
      Form.AtNum[Form.FLeng] = kind.AtNum;
      Form.AtWgt[Form.FLeng] = kind.AtWgt;
      Form.AtCnt[Form.FLeng] = kind.Count;
    }
  }

  std::array<TFormulaKind, kMaxFormParts> FKinds{};
  int32_t FCount = 0;
};

// The nitrogen of an isocyanide: among its first n slots a triple bond to a carbon that has no
// other neighbour.
bool IsIsocyanideNitrogen(const TCTab& Table, const CTElem& Atom, int32_t n) {
  for (int32_t k = 1; k <= n; ++k) {
    if (Atom.TypConn[k] != btTriple) continue;
    const int32_t b = Atom.ConnTo[k];
    if (Table.GetAtNum(b) == kCarbon && Table.GetNBonds(b) == 1) return true;
  }
  return false;
}

// The Attrib code of one ring by its size.
uint8_t RingSizeCode(int32_t RingSize) {
  if (RingSize == 5) return abRing | abRing5;
  if (RingSize == 6) return abRing | abRing6;
  return abRing | abOtherRing;
}

constexpr uint8_t kAnyRingBits = abOtherRing | abRing5 | abRing6 | abRing;

}  // namespace

namespace {

// The hydrogens on Atom (not hydrogen itself); IsHydrogen(b) tells whether the neighbour index
// b names a stored hydrogen atom. The isocyanide and phosphorus rules describe neutral atoms
// only: with its charges drawn, C[N+]#[C-] already balances, and R4P+ has no hydrogen. The
// isocyanide nitrogen is the one with a fourth bond order (R-N#C), whose carbon counts one
// hydrogen too many; the nitrogen of HC#N or of cyanide is merely saturated.
template <typename IsHydrogenFn>
int32_t CountHydrogens(const TCTab& Table, const CTElem& Atom, IsHydrogenFn IsHydrogen) {
  const int32_t n = OccupiedSlots(Atom);
  int32_t storedH = 0, bondSum = 0, aromatic = 0;
  for (int32_t k = 1; k <= n; ++k) {
    storedH += IsHydrogen(Atom.ConnTo[k]);
    if (Atom.TypConn[k] == btAromatic) {
      ++bondSum;
      aromatic = 1;
    } else {
      bondSum += Atom.TypConn[k];
    }
  }
  const int32_t valence = Valence(Atom);
  if (valence > bondSum + aromatic) return valence - bondSum - aromatic + storedH;
  if (Atom.Charge != 0) return storedH;
  const bool overfull = bondSum + aromatic > valence;
  if (Atom.AtNum == kNitrogen && overfull && IsIsocyanideNitrogen(Table, Atom, n)) return -1;
  if (Atom.AtNum == kPhosphorus && bondSum == 4) return storedH + 1;
  return storedH;
}

}  // namespace

int32_t TCTab::NrHAtoms(int32_t AtIx) const {
  if (!IsAtom(AtIx) || FAtomEntries[AtIx].AtNum == kHydrogen) return 0;
  return CountHydrogens(*this, FAtomEntries[AtIx], [this](int32_t b) {
    return IsAtom(b) && FAtomEntries[b].AtNum == kHydrogen;
  });
}

// Marks the stored hydrogen atoms once, so the neighbour test is a bit test.
int32_t TCTab::CalcMissingH() const {
  uint64_t hydrogens = 0;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    if (FAtomEntries[i].AtNum == kHydrogen) hydrogens |= uint64_t{1} << i;
  const auto isHydrogen = [hydrogens](int32_t b) { return b < 64 && ((hydrogens >> b) & 1u); };
  int32_t total = 0;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    if (FAtomEntries[i].AtNum != kHydrogen)
      total += CountHydrogens(*this, FAtomEntries[i], isHydrogen);
  return total;
}

bool TCTab::CalcMolecularFormula(TFormulaRec& BForm) const {
  TFormulaKinds kinds;
  const int32_t hydrogens = CalcMissingH();
  if (hydrogens > 0) kinds.Add(kHydrogen, 1, static_cast<uint8_t>(hydrogens));
  bool ok = true;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    const CTElem& atom = FAtomEntries[i];
    if (atom.AtNum != kHydrogen) ok = kinds.Add(atom.AtNum, atom.AtWeight, 1) && ok;
  }
  if (ok) kinds.WriteTo(BForm);
  return ok;
}

double TCTab::CalcChemMolWeight() const {
  return CalcChemMolWeight(wtClassic);
}

double TCTab::CalcChemMolWeight(TWeightTable Table) const {
  double weight = CalcMissingH() * ChemAtWeight(kHydrogen, Table);
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    if (FAtomEntries[i].AtNum != kHydrogen) weight += ChemAtWeight(FAtomEntries[i].AtNum, Table);
  return weight;
}

double TCTab::CalcMonoisotopicMolWeight() const {
  // CalcMissingH counts a stored hydrogen once for each neighbour that is not hydrogen, as 1H;
  // a stored hydrogen of another isotope adds its difference that often.
  const auto heavyNeighbours = [this](const CTElem& Atom) {
    int32_t n = 0;
    for (uint8_t b : Atom.ConnTo) n += IsAtom(b) && FAtomEntries[b].AtNum != kHydrogen;
    return n;
  };
  const double protium = EntryIsotopeMass(kHydrogen, 1);
  double weight = CalcMissingH() * protium;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    const CTElem& atom = FAtomEntries[i];
    const double mass = EntryIsotopeMass(atom.AtNum, atom.AtWeight);
    if (mass == 0.0) return 0.0;
    weight += atom.AtNum == kHydrogen ? (mass - protium) * heavyNeighbours(atom) : mass;
  }
  return weight;
}

int32_t TCTab::AtomCount(uint8_t AtNum) const {
  int32_t count = 0;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) count += FAtomEntries[i].AtNum == AtNum;
  return count;
}

bool TCTab::ContainsUnconnectedAtom() const {
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    if (GetNBonds(i) == 0) return true;
  return false;
}

// DeleteAtom moves the last atom into the gap, so the same position is examined again.
void TCTab::RemoveHydrogen() {
  int32_t i = 1;
  while (i <= FNumValidAtoms) {
    if (FAtomEntries[i].AtNum == kHydrogen)
      DeleteAtom(i);
    else
      ++i;
  }
}

int32_t TCTab::CalcAttributes() {
  for (CTElem& atom : FAtomEntries) atom.Attrib = 0;
  RingListType rings;
  const int32_t count = FindSSSR(rings);
  for (int32_t r = 1; r <= count; ++r) {
    const RingType& ring = rings.RList[r];
    const uint8_t code = RingSizeCode(ring.RingSize);
    for (int32_t i = 1; i <= ring.RingSize; ++i) {
      uint8_t& attrib = FAtomEntries[ring.AtList[i]].Attrib;
      const uint8_t shared = (attrib & kAnyRingBits) != 0 ? abMultiRing : 0;
      attrib = static_cast<uint8_t>(attrib | code | shared);
    }
  }
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    uint8_t& attrib = FAtomEntries[i].Attrib;
    const int32_t n = GetNBonds(i);
    if (attrib == 0) attrib = n == 1 ? abChain | abChainEnd : abChain;
    if (n > 2) attrib |= abBranch;
  }
  return count;
}

}  // namespace bex
