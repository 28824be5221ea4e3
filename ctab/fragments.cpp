// Atom-centred fragment codes with their text form, and the counts of bond kinds and
// functional groups. Both read the stored table only: no rings, no implicit hydrogens.
#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "ctab/BEX_cstruct.h"
#include "support/numkit.h"

namespace bex {

namespace {

// --- Fragment element table ---

struct FragmentElement {
  uint8_t AtNum;  // 0: an atom of no element
  std::string_view Text;
};

// Element classes 1..15 of the fragment code; class 0 stands for no neighbour.
constexpr std::array<FragmentElement, 16> kFragmentElements = {{
    {0, ""},
    {1, "H"},
    {5, "B"},
    {6, "C"},
    {7, "N"},
    {8, "O"},
    {9, "F"},
    {14, "Si"},
    {15, "P"},
    {16, "S"},
    {17, "Cl"},
    {33, "As"},
    {35, "Br"},
    {50, "Sn"},
    {53, "I"},
    {0, "RR"},
}};

// Bond classes 0..3 (the bond type modulo 4) as FragmentStr writes them.
constexpr std::string_view kBondClassText = "4123";

// The element class of an atomic number; 0 when it has none.
int32_t ElementClass(uint8_t AtNum) {
  for (int32_t x = 1; x < static_cast<int32_t>(kFragmentElements.size()); ++x)
    if (kFragmentElements[x].AtNum == AtNum) return x;
  return 0;
}

constexpr std::array<std::string_view, kFrgTypeCount> kFrgTypeNames = {
    "NSglBnd", "NCCSgl", "NDblBnd", "NCCDbl", "NTrplBnd", "NCCTrpl", "NAroBnd", "NBranch",
    "XCnt",    "COOH",   "COO",     "NO2",    "AnyCO",    "AroCl",   "AroBr",   "AnyOH",
    "PhOH",    "NH2",    "NHR",     "NR2",    "NCON",     "CN",      "CONR2",   "CHO",
    "COX",     "AnySO",  "OCH3",    "NO",     "NNH2"};

// --- Tests shared by the fragment rules ---

enum Element : uint8_t { C = 6, N = 7, O = 8, S = 16, Cl = 17, Br = 35, I = 53 };

using AtomEntries = TFixedArray<CTElem, 1, kMaxAtoms>;

// One atom of a table as the rules see it: slots 1..Bonds() of a packed neighbour list. An
// index naming no atom of the table views an atom of no element without neighbours.
class AtomView {
 public:
  AtomView(const AtomEntries& Atoms, int32_t Count, int32_t AtIx)
      : FAtoms(Atoms), FCount(Count), FEntry(AtIx >= 1 && AtIx <= Count ? Atoms[AtIx] : NoAtom()) {}
  bool Is(uint8_t AtNum) const { return FEntry.AtNum == AtNum; }
  int8_t Charge() const { return FEntry.Charge; }
  int32_t Bonds() const {
    return static_cast<int32_t>(std::count_if(FEntry.ConnTo.begin(), FEntry.ConnTo.end(),
                                              [](uint8_t a) { return a != 0; }));
  }
  uint8_t Type(int32_t Slot) const { return FEntry.TypConn[Slot]; }
  AtomView Neighbour(int32_t Slot) const { return {FAtoms, FCount, FEntry.ConnTo[Slot]}; }
  bool SlotUsed(int32_t Slot) const { return FEntry.ConnTo[Slot] != 0; }

  // Slots 1..LastSlot whose neighbour is AtNum, bonded with Type (0: any type).
  int32_t CountNeighbours(uint8_t AtNum, uint8_t Type, int32_t LastSlot) const {
    int32_t count = 0;
    for (int32_t k = 1; k <= LastSlot; ++k)
      if (Neighbour(k).Is(AtNum) && (Type == 0 || this->Type(k) == Type)) ++count;
    return count;
  }
  // Some slot 1..Bonds() holds AtNum with Type (0: any type).
  bool HasNeighbour(uint8_t AtNum, uint8_t Type = 0) const {
    return CountNeighbours(AtNum, Type, Bonds()) > 0;
  }
  // The atom is a carbon with a double-bonded oxygen.
  bool IsCarbonyl() const { return Is(C) && HasNeighbour(O, btDouble); }
  // Some occupied slot has an aromatic bond.
  bool HasAromaticBond() const {
    for (int32_t k = 1; k <= kMaxConn; ++k)
      if (SlotUsed(k) && Type(k) == btAromatic) return true;
    return false;
  }

 private:
  static const CTElem& NoAtom() {
    static const CTElem cleared{};
    return cleared;
  }

  const AtomEntries& FAtoms;
  int32_t FCount;
  const CTElem& FEntry;
};

// --- Fragment rules: each gives what one atom adds to the count ---

using AtomRule = int32_t (*)(const AtomView&);

// Bond ends of the given type at the atom (carbon-carbon ones only when CarbonOnly).
template <uint8_t Type, bool CarbonOnly>
int32_t BondEnds(const AtomView& A) {
  if (CarbonOnly && !A.Is(C)) return 0;
  int32_t ends = 0;
  const int32_t bonds = A.Bonds();
  for (int32_t k = 1; k <= bonds; ++k)
    if (A.Type(k) == Type && (!CarbonOnly || A.Neighbour(k).Is(C))) ++ends;
  return ends;
}

int32_t Branch(const AtomView& A) {
  return A.Bonds() > 2;
}

int32_t ChlorineOrBromine(const AtomView& A) {
  return A.Is(Cl) || A.Is(Br);
}

// A carbon with three neighbours, =O and -O, where the single-bonded oxygen is terminal (acid)
// or bonded on (ester).
template <bool Terminal>
int32_t CarboxylGroup(const AtomView& A) {
  if (!A.Is(C) || A.Bonds() != 3 || A.CountNeighbours(O, btDouble, 3) == 0) return 0;
  for (int32_t k = 1; k <= 3; ++k) {
    const AtomView o = A.Neighbour(k);
    if (o.Is(O) && A.Type(k) == btSingle && (o.Bonds() == 1) == Terminal) return 1;
  }
  return 0;
}

// N(=O)=O, or the charge-separated form N+(=O)O- with the charge on the nitrogen.
int32_t Nitro(const AtomView& A) {
  if (!A.Is(N) || A.Bonds() != 3) return 0;
  const int32_t doubleO = A.CountNeighbours(O, btDouble, 3);
  const int32_t singleO = A.CountNeighbours(O, btSingle, 3);
  return doubleO == 2 || (doubleO == 1 && singleO == 1 && A.Charge() == 1);
}

int32_t Carbonyl(const AtomView& A) {
  return A.Bonds() <= 3 && A.IsCarbonyl();
}

// A halogen whose neighbour in slot 1 has an aromatic bond.
template <uint8_t Halogen>
int32_t AromaticHalogen(const AtomView& A) {
  return A.Is(Halogen) && A.SlotUsed(1) && A.Neighbour(1).HasAromaticBond();
}

int32_t Hydroxy(const AtomView& A) {
  return A.Is(O) && A.Bonds() == 1 && A.Type(1) == btSingle;
}

int32_t Phenol(const AtomView& A) {
  return Hydroxy(A) && A.Neighbour(1).Is(C) && A.Neighbour(1).HasAromaticBond();
}

// A nitrogen with exactly Substituents single bonds, none to nitrogen or a carbonyl carbon.
template <int32_t Substituents>
int32_t Amine(const AtomView& A) {
  if (!A.Is(N) || A.Bonds() != Substituents) return 0;
  for (int32_t k = 1; k <= Substituents; ++k) {
    const AtomView m = A.Neighbour(k);
    if (A.Type(k) != btSingle || m.Is(N) || m.IsCarbonyl()) return 0;
  }
  return 1;
}

// A carbon with three neighbours, one =O and NitrogenCount single-bonded nitrogens.
template <int32_t NitrogenCount>
int32_t CarbonylWithNitrogens(const AtomView& A) {
  return A.Is(C) && A.Bonds() == 3 && A.CountNeighbours(O, btDouble, 3) == 1 &&
         A.CountNeighbours(N, btSingle, 3) == NitrogenCount;
}

int32_t Nitrile(const AtomView& A) {
  return A.Is(C) && A.Bonds() == 2 && A.CountNeighbours(N, btTriple, 2) > 0;
}

int32_t Aldehyde(const AtomView& A) {
  const bool cumulated = A.Type(1) == btDouble && A.Type(2) == btDouble;
  return A.Bonds() <= 2 && !cumulated && A.IsCarbonyl();
}

int32_t AcidHalide(const AtomView& A) {
  return Carbonyl(A) && (A.HasNeighbour(Cl) || A.HasNeighbour(Br) || A.HasNeighbour(I));
}

int32_t SulfurOxide(const AtomView& A) {
  return A.Is(S) && A.Bonds() <= 3 && A.HasNeighbour(O, btDouble);
}

int32_t Methoxy(const AtomView& A) {
  if (!A.Is(O) || A.Bonds() != 2) return 0;
  const auto isMethyl = [](const AtomView& m) { return m.Is(C) && m.Bonds() == 1; };
  return isMethyl(A.Neighbour(1)) || isMethyl(A.Neighbour(2));
}

int32_t Nitroso(const AtomView& A) {
  return A.Is(N) && A.Bonds() == 2 && A.CountNeighbours(O, btDouble, 2) > 0;
}

// A nitrogen with two neighbours: 1 for each terminal nitrogen neighbour, counted when the
// nitrogen's bond to its other neighbour is single.
int32_t Hydrazine(const AtomView& A) {
  if (!A.Is(N) || A.Bonds() != 2) return 0;
  const auto isTerminalN = [](const AtomView& m) {
    return m.Is(N) && m.Bonds() == 1 && m.Type(1) <= btDouble;
  };
  return (A.Type(1) == btSingle && isTerminalN(A.Neighbour(2))) +
         (A.Type(2) == btSingle && isTerminalN(A.Neighbour(1)));
}

// Indexed by FrgType.
constexpr std::array<AtomRule, kFrgTypeCount> kFragmentRules = {
    BondEnds<btSingle, false>,
    BondEnds<btSingle, true>,
    BondEnds<btDouble, false>,
    BondEnds<btDouble, true>,
    BondEnds<btTriple, false>,
    BondEnds<btTriple, true>,
    BondEnds<btAromatic, false>,
    Branch,
    ChlorineOrBromine,
    CarboxylGroup<true>,
    CarboxylGroup<false>,
    Nitro,
    Carbonyl,
    AromaticHalogen<Cl>,
    AromaticHalogen<Br>,
    Hydroxy,
    Phenol,
    Amine<1>,
    Amine<2>,
    Amine<3>,
    CarbonylWithNitrogens<2>,
    Nitrile,
    CarbonylWithNitrogens<1>,
    Aldehyde,
    AcidHalide,
    SulfurOxide,
    Methoxy,
    Nitroso,
    Hydrazine,
};

// --- Fragment code layout ---

constexpr int32_t kMaxCodedNeighbours = 4;
constexpr int32_t kStoredEntries = 8;
constexpr int32_t kElementBits = 4;
constexpr int32_t kEntryBits = 6;

}  // namespace

std::string_view FrgTypeName(int32_t Ordinal) {
  return Ordinal >= 0 && Ordinal < kFrgTypeCount ? kFrgTypeNames[Ordinal] : "";
}

// The neighbour entries are sorted largest first so that atoms with the same environment get
// the same code whatever the slot order. Only eight entries are kept: an atom with more than
// four neighbours gets -2 anyway.
int32_t TCTab::FragmentCode(int32_t AtIx, int32_t& NOuterBonds) const {
  NOuterBonds = 0;
  if (AtIx < 1 || AtIx > kMaxAtoms) return -1;
  const CTElem atom = GetAtomEntries(AtIx);  // a free entry reads as the cleared one
  const int32_t central = ElementClass(atom.AtNum);
  if (central == 0) return -1;
  std::array<int32_t, kStoredEntries> entries{};
  int32_t n = 0;
  bool foreign = false;
  for (int32_t k = 1; k <= kMaxConn; ++k) {
    const int32_t m = atom.ConnTo[k];
    if (m == 0) continue;
    NOuterBonds += GetNBonds(m) - 1;
    const int32_t element = ElementClass(GetAtNum(m));
    foreign = foreign || element == 0;
    if (n < kStoredEntries) entries[n] = 4 * element + atom.TypConn[k] % 4;
    ++n;
  }
  if (foreign) return -1;
  SortArray(std::span<int32_t>(entries), false);
  if (n > kMaxCodedNeighbours) return -2;
  int32_t code = central;
  for (int32_t b = 0; b < n; ++b) code |= entries[b] << (kElementBits + kEntryBits * b);
  return code;
}

std::string FragmentStr(int32_t Code) {
  if (Code < 0) return "ERROR";
  auto rest = static_cast<uint32_t>(Code);
  std::string text(kFragmentElements[rest & 15].Text);
  rest >>= kElementBits;
  for (int32_t b = 0; b < kMaxCodedNeighbours && rest != 0; ++b) {
    text += kBondClassText[rest & 3];
    text += kFragmentElements[(rest >> 2) & 15].Text;
    rest >>= kEntryBits;
  }
  return text;
}

// Bond counts see every bond from both ends, so their sums are halved.
int32_t TCTab::FragmentCount(FrgType FrgCode) const {
  if (FrgCode >= kFrgTypeCount) return 0;
  const AtomRule rule = kFragmentRules[FrgCode];
  int32_t sum = 0;
  for (int32_t a = 1; a <= FNumValidAtoms; ++a)
    sum += rule(AtomView(FAtomEntries, FNumValidAtoms, a));
  return FrgCode <= NAroBnd ? sum / 2 : sum;
}

}  // namespace bex
