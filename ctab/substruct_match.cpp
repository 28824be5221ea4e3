// The complete substructure matcher: a VF2-style depth-first search that places the query atoms
// in a fixed order, each next to an already placed neighbour, over 64-bit atom masks of the
// target. A bond stored on one side only counts as a bond; neighbours outside the table are
// ignored.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "ctab/BEX_cstruct.h"
#include "ctab/atom_mask.h"
#include "ctab/match_screen.h"

namespace bex {

namespace {

using TAdjacency = std::array<TAtomMask, kMaxAtoms + 1>;

constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr uint64_t kEveryByte = 0x0101010101010101ULL;

// The slots among eight bytes of a neighbour list that name an atom 1..N (N < 128), as the high
// bit of each such byte.
uint64_t AtomSlots(uint64_t Slots, int32_t N) {
  const uint64_t filled = (Slots & kLow7) + kLow7;
  const uint64_t aboveN = (Slots & kLow7) + kEveryByte * static_cast<uint64_t>(0x7F - N);
  return (filled & ~aboveN) & ~Slots & ~kLow7;
}

// The slots among eight bytes that AtomSlots marked, packed into the low eight bits.
uint32_t PackedSlots(uint64_t Marked) {
  return static_cast<uint32_t>(((Marked >> 7) * 0x0102040810204080ULL) >> 56);
}

// A neighbour list as two words: slots 1-8, and the last slots with zero bytes after them.
struct TSlotWords {
  uint64_t Head = 0, Tail = 0;
};

TSlotWords SlotWords(const BondListType& Slots) {
  static_assert(BondListType::Count > 8 && BondListType::Count <= 16);
  TSlotWords words;
  std::memcpy(&words.Head, Slots.begin(), 8);
  std::memcpy(&words.Tail, Slots.begin() + 8, BondListType::Count - 8);
  return words;
}

// The first slot (from 0) of Slots that names atom At (1..255), or -1: the slots are compared
// eight at a time, a zero byte of the difference marking a hit.
int32_t FirstSlotOf(const BondListType& Slots, int32_t At) {
  const auto [head, tail] = SlotWords(Slots);
  const auto hits = [pattern = kEveryByte * static_cast<uint8_t>(At)](uint64_t Word) {
    const uint64_t differ = Word ^ pattern;
    return ~(((differ & kLow7) + kLow7) | differ | kLow7);
  };
  if (const uint64_t found = hits(head)) return std::countr_zero(found) / 8;
  // The bytes past the list are zero and At is not, so they never count as hits.
  if (const uint64_t found = hits(tail)) return 8 + std::countr_zero(found) / 8;
  return -1;
}

// Calls Visit(b) for every neighbour b in 1..N in Slots. Most slots are empty, so the list is
// read eight bytes at a time and only the slots that name an atom are visited; the last slots
// are rarely filled and looked at only when they are.
template <typename TVisit>
void ForEachNeighbour(const BondListType& Slots, int32_t N, TVisit Visit) {
  const auto [head, tail] = SlotWords(Slots);
  uint32_t atoms = PackedSlots(AtomSlots(head, N));
  if (tail != 0) atoms |= PackedSlots(AtomSlots(tail, N)) << 8;
  for (; atoms != 0; atoms &= atoms - 1) Visit(Slots.begin()[std::countr_zero(atoms)]);
}

// Neighbour masks with every bond entered on both sides; an atom listed as its own neighbour
// is left out. An atom's own list is gathered in a register; only the other side of each bond
// is written through memory.
TAdjacency Adjacency(const TFixedArray<CTElem, 1, kMaxAtoms>& Entries, int32_t N) {
  TAdjacency adj{};
  const CTElem* atom = Entries.begin();
  for (int32_t a = 1; a <= N; ++a, ++atom) {
    TAtomMask own = 0;
    ForEachNeighbour(atom->ConnTo, N, [&](uint8_t b) {
      own |= Bit(b);
      adj[b] |= Bit(a);
    });
    adj[a] = (adj[a] | own) & ~Bit(a);
  }
  return adj;
}

// The type of the bond a-b from a's list, else from b's.
uint8_t BondType(const TFixedArray<CTElem, 1, kMaxAtoms>& Entries, int32_t a, int32_t b) {
  const CTElem& first = Entries[a];
  if (const int32_t slot = FirstSlotOf(first.ConnTo, b); slot >= 0)
    return first.TypConn.begin()[slot];
  const CTElem& second = Entries[b];
  if (const int32_t slot = FirstSlotOf(second.ConnTo, a); slot >= 0)
    return second.TypConn.begin()[slot];
  return btNone;
}

// True when every bond of atoms 1..N reads the same type from either end. A table may list a
// bond on both sides with different types, and the search reads a bond from the atom placed
// later; only when the sides agree is the type a property of the bond alone.
bool BondTypesAgree(const TFixedArray<CTElem, 1, kMaxAtoms>& Entries, int32_t N) {
  for (int32_t a = 1; a <= N; ++a)
    for (const uint8_t b : Entries[a].ConnTo)
      if (b > a && b <= N && BondType(Entries, a, b) != BondType(Entries, b, a)) return false;
  return true;
}

// Queries of fewer atoms skip the screen: making a target's screen costs about as much as
// searching it for three small queries (bench/workloads), and their element counts and
// candidate sets turn away the non-hits the screen would.
constexpr int32_t kScreenedQueryAtoms = 8;

// How early an atom should be placed when nothing else decides: rare elements first (carbon
// is the commonest, hydrogen next), then the more branched atom.
int32_t Rarity(uint8_t AtNum, int32_t Degree) {
  const int32_t element = AtNum == 6 ? 0 : AtNum == 1 ? 1 : 2;
  return element * 16 + Degree;
}

}  // namespace

TMatchTarget::TMatchTarget(const TCTab& Table)
    : FTable(Table), FN(Table.FNumValidAtoms), FNeighbours(Adjacency(Table.FAtomEntries, FN)) {
  static_assert(std::tuple_size_v<decltype(FAtomsByCode)> == kElementCodes);
  // Each atom goes in at its own degree, then every degree takes in the higher ones: no loop
  // whose length varies from atom to atom.
  int32_t highest = 0;
  const CTElem* atom = Table.FAtomEntries.begin();
  for (int32_t t = 1; t <= FN; ++t, ++atom) {
    const int32_t degree = AtomCount(FNeighbours[t]);
    FAtLeastDegree[degree] |= Bit(t);
    highest = std::max(highest, degree);
    FAtomsByCode[kElementCode[atom->AtNum]] |= Bit(t);
  }
  for (int32_t d = highest - 1; d >= 1; --d) FAtLeastDegree[d] |= FAtLeastDegree[d + 1];
  FAtLeastDegree[0] = ~TAtomMask{0};
}

const TMatchScreen& TMatchTarget::Screen() const {
  if (!FScreened) FScreen = ScreenOf(FTable.FAtomEntries, FN, FNeighbours);
  FScreened = true;
  return FScreen;
}

bool TMatchTarget::BondTypesAgree() const {
  if (!FBondTypesKnown) FBondTypesAgree = bex::BondTypesAgree(FTable.FAtomEntries, FN);
  FBondTypesKnown = true;
  return FBondTypesAgree;
}

uint64_t TMatchTarget::AtomsOf(uint8_t AtNum) const {
  const uint8_t code = kElementCode[AtNum];
  return code == kSharedElementCode ? UncommonAtomsOf(AtNum) : FAtomsByCode[code];
}

// The uncommon elements share one code, so their atoms are sorted out here, once per query.
uint64_t TMatchTarget::UncommonAtomsOf(uint8_t AtNum) const {
  TAtomMask atoms = FAtomsByCode[kSharedElementCode];
  for (TAtomMask rest = atoms; rest != 0; rest &= rest - 1) {
    const int32_t t = std::countr_zero(rest);
    if (FTable.FAtomEntries[t].AtNum != AtNum) atoms &= ~Bit(t);
  }
  return atoms;
}

TSubstructMatcher::TSubstructMatcher(const TCTab& Query, const TMatchOptions& Options)
    : FCount(Query.FNumValidAtoms),
      FOptions(Options),
      FScreen(ScreenOf(Query.FAtomEntries, FCount, Adjacency(Query.FAtomEntries, FCount))),
      FUsesScreen(FCount >= kScreenedQueryAtoms) {
  PlanOrder(Query);
  FindStartOrbit(Query);
}

// Places first the rarest atom, then again and again the atom with the most placed neighbours
// (ties to the rarer one): every atom after the first of its piece is tied to a placed atom,
// so its candidates are the neighbours of that atom's target atom.
void TSubstructMatcher::PlanOrder(const TCTab& Query) {
  const auto& entries = Query.FAtomEntries;
  const TAdjacency adj = Adjacency(entries, FCount);
  std::array<uint8_t, kMaxAtoms + 1> place{};
  TAtomMask placed = 0;
  for (int32_t k = 1; k <= FCount; ++k) {
    int32_t best = 0, bestScore = -1;
    for (int32_t a = 1; a <= FCount; ++a) {
      if (placed & Bit(a)) continue;
      const int32_t score =
          std::popcount(adj[a] & placed) * 1024 + Rarity(entries[a].AtNum, std::popcount(adj[a]));
      if (score > bestScore) best = a, bestScore = score;
    }
    placed |= Bit(best);
    place[best] = static_cast<uint8_t>(k);
    TStep& step = FSteps[k];
    const CTElem& atom = entries[best];
    step.QueryAtom = static_cast<uint8_t>(best);
    step.AtNum = atom.AtNum;
    step.AtWeight = atom.AtWeight;
    step.Charge = atom.Charge;
    step.Degree = static_cast<uint8_t>(std::popcount(adj[best]));
    if (FElementSlot[atom.AtNum] == 0) {
      FElementSlot[atom.AtNum] = static_cast<uint8_t>(++FElements);
      FSlotAtNum[FElements] = atom.AtNum;
    }
    step.ElementSlot = FElementSlot[atom.AtNum];
    ++FElementNeed[step.ElementSlot];
    // Neighbours earlier in the order, the earliest first: it gives the candidates.
    for (int32_t j = 1; j < k; ++j) {
      const int32_t other = FSteps[j].QueryAtom;
      if (!(adj[best] & Bit(other))) continue;
      step.Back[step.NBack] = static_cast<uint8_t>(j);
      step.BackType[step.NBack] = BondType(entries, best, other);
      ++step.NBack;
    }
  }
}

// The state of one search of the query in one prepared target, on the stack.
class TSubstructMatcher::TSearch {
 public:
  TSearch(const TSubstructMatcher& Matcher, const TMatchTarget& Target)
      : FM(Matcher), FT(Target), FEntries(Target.FTable.FAtomEntries) {}

  // Computes the candidates of every place; false when some place has none or an element
  // is too rare in the target.
  bool Prepare() {
    if (FM.FCount < 1 || FT.FN < 1 || FM.FCount > FT.FN) return false;
    if (FM.FUsesScreen && !FT.Screen().Covers(FM.FScreen)) return false;
    std::array<TAtomMask, kMaxAtoms + 1> byElement;  // per element slot of the query
    for (int32_t e = 1; e <= FM.FElements; ++e) {
      byElement[e] = FT.AtomsOf(FM.FSlotAtNum[e]);
      if (!HasAtLeast(byElement[e], FM.FElementNeed[e])) return false;
    }
    for (int32_t k = 1; k <= FM.FCount; ++k) {
      const TStep& step = FM.FSteps[k];
      FCandidates[k] = byElement[step.ElementSlot] & FT.FAtLeastDegree[step.Degree];
      FilterByOptions(step, FCandidates[k]);
      if (FCandidates[k] == 0) return false;
    }
    return true;
  }

  // Runs the search; Report(places, used) is called at each complete match and returns true to
  // stop. Returns true when a report stopped it. A target atom from which no match starts is
  // the image of no query atom that a symmetry of the query maps onto the first one (else
  // that symmetry would turn a match through it into one starting there), so it leaves their
  // candidates.
  template <typename TReport>
  bool Run(TReport& Report) {
    for (TAtomMask starts = FCandidates[1]; starts != 0; starts &= starts - 1) {
      const int32_t t = std::countr_zero(starts);
      const int64_t found = FFound;
      if (RunFrom(t, Report)) return true;
      if (FFound != found || !SymmetryHolds()) continue;
      for (TAtomMask places = FM.FStartOrbit; places != 0; places &= places - 1)
        FCandidates[std::countr_zero(places)] &= ~Bit(t);
    }
    return false;
  }

  // The same with the first query atom placed on target atom t, a candidate of it.
  template <typename TReport>
  bool RunFrom(int32_t t, TReport& Report) {
    FPlaced[1] = static_cast<uint8_t>(t);
    FUsed = Bit(t);
    const bool stop = Extend(2, Report);
    FUsed = 0;
    return stop;
  }

  // A symmetry of the query carries matches over when bond types are not compared or both
  // tables give each bond one type (BondTypesAgree).
  bool SymmetryHolds() const {
    return FM.FStartOrbit != Bit(1) && (!FM.FOptions.CompareBonds || FT.BondTypesAgree());
  }

  bool IsCandidate(int32_t Place, int32_t t) const { return HasBit(FCandidates[Place], t); }

  void Fill(TAtomMapping& Mapping) const {
    Mapping.Fill(0);
    for (int32_t k = 1; k <= FM.FCount; ++k) Mapping[FM.FSteps[k].QueryAtom] = FPlaced[k];
  }
  TAtomMask Used() const { return FUsed; }

 private:
  void FilterByOptions(const TStep& Step, TAtomMask& Candidates) const {
    const bool charges = FM.FOptions.CompareCharges;
    const bool isotopes = FM.FOptions.CompareIsotopes && Step.AtWeight != 0;
    if (!charges && !isotopes) return;
    for (TAtomMask rest = Candidates; rest != 0; rest &= rest - 1) {
      const int32_t t = std::countr_zero(rest);
      if ((charges && FEntries[t].Charge != Step.Charge) ||
          (isotopes && FEntries[t].AtWeight != Step.AtWeight))
        Candidates &= ~Bit(t);
    }
  }

  // Places From.. still need distinct free target atoms: for each place's free candidates M,
  // the places whose free candidates all lie in M must number no more than M has atoms. Without
  // this a piece that cannot fit is found out only after every arrangement of the atoms before
  // it, which for a few interchangeable atoms is factorial work.
  bool RestCanFit(int32_t From) const {
    for (int32_t j = From; j <= FM.FCount; ++j) {
      const TAtomMask m = FCandidates[j] & ~FUsed;
      int32_t within = 0;
      for (int32_t i = From; i <= FM.FCount; ++i)
        if ((FCandidates[i] & ~FUsed & ~m) == 0) ++within;
      if (!HasAtLeast(m, within)) return false;
    }
    return true;
  }

  // Target atom t keeps every bond of the step to its placed neighbours. The candidates are
  // neighbours of the first one's atom already (Extend), so that bond is there.
  bool KeepsBonds(const TStep& Step, int32_t t) const {
    for (int32_t i = 0; i < Step.NBack; ++i) {
      const int32_t other = FPlaced[Step.Back[i]];
      if (i > 0 && !(FT.FNeighbours[t] & Bit(other))) return false;
      if (FM.FOptions.CompareBonds && BondType(FEntries, t, other) != Step.BackType[i])
        return false;
    }
    return true;
  }

  template <typename TReport>
  bool Extend(int32_t k, TReport& Report) {
    if (k > FM.FCount) {
      ++FFound;
      return Report(*this);
    }
    const TStep& step = FM.FSteps[k];
    // A further piece starts here: check once that it and the rest can still find room. A
    // connected query never pays for this.
    if (step.NBack == 0 && !RestCanFit(k)) return false;
    TAtomMask candidates = FCandidates[k] & ~FUsed;
    if (step.NBack > 0) candidates &= FT.FNeighbours[FPlaced[step.Back[0]]];
    for (; candidates != 0; candidates &= candidates - 1) {
      const int32_t t = std::countr_zero(candidates);
      if (!KeepsBonds(step, t)) continue;
      FPlaced[k] = static_cast<uint8_t>(t);
      FUsed |= Bit(t);
      const bool stop = Extend(k + 1, Report);
      FUsed &= ~Bit(t);
      if (stop) return true;
    }
    return false;
  }

  const TSubstructMatcher& FM;
  const TMatchTarget& FT;
  const TFixedArray<CTElem, 1, kMaxAtoms>& FEntries;
  std::array<TAtomMask, kMaxAtoms + 1> FCandidates;  // set by Prepare up to the query's count
  std::array<uint8_t, kMaxAtoms + 1> FPlaced{};
  TAtomMask FUsed = 0;
  int64_t FFound = 0;  // matches reported so far
};

// The places whose query atom a symmetry of the query maps the first placed atom onto: a match
// of the query into itself places the first atom there (being one to one and onto, it keeps
// every bond). Found once, with the options of the matcher, so that every symmetry respects
// what the searches compare.
void TSubstructMatcher::FindStartOrbit(const TCTab& Query) {
  FStartOrbit = Bit(1);
  if (FOptions.CompareBonds && !BondTypesAgree(Query.FAtomEntries, FCount)) return;
  const TMatchTarget self(Query);
  TSearch search(*this, self);
  if (!search.Prepare()) return;
  auto found = [](const TSearch&) { return true; };
  for (int32_t k = 2; k <= FCount; ++k) {
    const int32_t atom = FSteps[k].QueryAtom;
    if (search.IsCandidate(1, atom) && search.RunFrom(atom, found)) FStartOrbit |= Bit(k);
  }
}

bool TSubstructMatcher::Matches(const TCTab& Target, TAtomMapping* Mapping) const {
  return Matches(TMatchTarget(Target), Mapping);
}

bool TSubstructMatcher::Matches(const TMatchTarget& Target, TAtomMapping* Mapping) const {
  TSearch search(*this, Target);
  if (!search.Prepare()) return false;
  auto first = [Mapping](const TSearch& Found) {
    if (Mapping != nullptr) Found.Fill(*Mapping);
    return true;
  };
  return search.Run(first);
}

int64_t TSubstructMatcher::ForEachMatch(
    const TCTab& Target, const std::function<bool(const TAtomMapping&)>& OnMatch) const {
  const TMatchTarget prepared(Target);
  TSearch search(*this, prepared);
  if (!search.Prepare()) return 0;
  int64_t count = 0;
  TAtomMapping mapping;
  auto each = [&](const TSearch& Found) {
    Found.Fill(mapping);
    ++count;
    return !OnMatch(mapping);
  };
  search.Run(each);
  return count;
}

int64_t TSubstructMatcher::CountUniqueMatches(const TCTab& Target) const {
  const TMatchTarget prepared(Target);
  TSearch search(*this, prepared);
  if (!search.Prepare()) return 0;
  std::vector<TAtomMask> seen;
  auto collect = [&seen](const TSearch& Found) {
    seen.push_back(Found.Used());
    return false;
  };
  search.Run(collect);
  std::sort(seen.begin(), seen.end());
  return std::unique(seen.begin(), seen.end()) - seen.begin();
}

}  // namespace bex
