// Comparing two tables field by field, the element-count containment test, the classic
// substructure search (a walk over atom pairs along the query's bonds, with its trace file) and the
// selection of atoms by a template of element, neighbour count and bonds.
#include <algorithm>
#include <array>
#include <fstream>
#include <optional>

#include "ctab/BEX_cstruct.h"
#include "ctab/atom_mask.h"
#include "platform/Errors.h"
#include "support/corekit.h"

namespace bex {

namespace {

std::string UpperLetters(std::string Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Text;
}

uint16_t EntryDifferences(const CTElem& A, const CTElem& B) {
  uint16_t bits = 0;
  if (A.AtNum != B.AtNum) bits |= cbAtNum;
  if (A.AtWeight != B.AtWeight) bits |= cbAtWeight;
  if (A.AtFlag != B.AtFlag) bits |= cbAtFlag;
  if (A.Attrib != B.Attrib) bits |= cbAttrib;
  if (A.Charge != B.Charge) bits |= cbCharge;
  const TCompareBit coordBits[] = {cbCoordX, cbCoordY, cbCoordZ};
  for (int32_t d = 1; d <= 3; ++d)
    if (A.Coords[d] != B.Coords[d]) bits |= coordBits[d - 1];
  if (A.ConnTo != B.ConnTo) bits |= cbConnTo;
  if (A.TypConn != B.TypConn) bits |= cbTypConn;
  return bits;
}

// (element, count) pairs for up to 30 elements; atoms of a 31st element are not counted. A free
// pair is marked apart from element 0 (an atom of unknown symbol), which the next element would
// otherwise take over, so that such a table did not even contain itself.
class TElementTally {
 public:
  TElementTally() { FPairs.fill({kFree, 0}); }
  void Add(uint8_t AtNum, int32_t Delta) {
    for (auto& [element, count] : FPairs)
      if (element == AtNum || element == kFree) {
        element = AtNum;
        count += Delta;
        return;
      }
  }
  bool NoneNegative() const {
    return std::none_of(FPairs.begin(), FPairs.end(), [](const auto& p) { return p.second < 0; });
  }

 private:
  static constexpr int32_t kFree = -1;
  std::array<std::pair<int32_t, int32_t>, 30> FPairs;
};

// The number of separate pieces of the structure (bonds read from either side).
int32_t PieceCount(const TCTab& Table) {
  const int32_t n = Table.GetNAtoms();
  std::array<int32_t, kMaxAtoms + 1> piece{};
  int32_t pieces = 0;
  for (int32_t start = 1; start <= n; ++start) {
    if (piece[start] != 0) continue;
    piece[start] = ++pieces;
    for (bool grew = true; grew;) {
      grew = false;
      for (int32_t a = 1; a <= n; ++a)
        for (int32_t k = 1; k <= kMaxConn; ++k) {
          const int32_t b = Table.GetConnTo(a, k);
          if (b < 1 || b > n || (piece[a] == pieces) == (piece[b] == pieces)) continue;
          piece[a] = piece[b] = pieces;
          grew = true;
        }
    }
  }
  return pieces;
}

// Independent rings: bonds - atoms + pieces, so that a structure in several pieces is not
// counted short.
int32_t RingCount(const TCTab& Table) {
  return Table.RingsInMolecule() - 1 + PieceCount(Table);
}

// The trace file of one search: opened at its first line, written through one buffered stream.
// Nothing is formatted while it is off.
class TSearchTrace {
 public:
  explicit TSearchTrace(bool On) : FOn(On) {}

  void Step(int32_t Level, int32_t pb, int32_t ps, int32_t b, int32_t s) {
    if (FOn)
      Line("level=" + std::to_string(Level) + "  " + std::to_string(pb) + " " + std::to_string(ps) +
           " " + std::to_string(b) + " " + std::to_string(s));
  }
  void Verdict(bool Ok, bool Closes) {
    if (FOn) Line(BoolToStr(Ok, 1) + " " + BoolToStr(Closes, 1));
  }
  void Final(bool Ok) {
    if (!FOn) return;
    Line("final: " + BoolToStr(Ok, 1));
    Line("--------------");
  }
  // Makes sure everything reached the file.
  void Finish() {
    if (FOut && !FOut->flush())
      throw EInOutError(std::string("cannot write to '") + kFileName + "'");
  }

 private:
  void Line(const std::string& Text) {
    if (!FOut) {
      FOut.emplace(kFileName, std::ios::app | std::ios::binary);
      if (!*FOut) throw EInOutError(std::string("cannot open '") + kFileName + "' for appending");
    }
    *FOut << Text << '\n';
  }

  static constexpr const char* kFileName = "substrct.txt";
  bool FOn;
  std::optional<std::ofstream> FOut;
};

using TNeighbourList = std::array<int32_t, kMaxConn + 1>;  // 1-based, up to 10 neighbours
// The target atoms of an accepted pair and of all pairs accepted below it; none when refused.
using TAcceptedAtoms = std::optional<TAtomMask>;

// The shared state of one classic search and its pair steps.
class TPairSearch {
 public:
  TPairSearch(const TCTab& Target, const TCTab& Query, AtFlagType& Matched, bool CompareBonds)
      : FTarget(Target),
        FQuery(Query),
        FMatched(Matched),
        FCompareBonds(CompareBonds),
        FTrace(Target.GetSubstrucTrace()) {}

  bool Start(int32_t TargetAtom, int32_t QueryAtom) {
    const TAcceptedAtoms accepted = PairStep(0, 0, TargetAtom, QueryAtom);
    for (int32_t t = 1; accepted && t <= kMaxAtoms; ++t)
      if (HasBit(*accepted, t)) FMatched[t] = 1;
    return accepted.has_value();
  }
  void Finish() { FTrace.Finish(); }

 private:
  using TFlags = std::array<uint8_t, kMaxAtoms + 1>;

  TAcceptedAtoms PairStep(int32_t pb, int32_t ps, int32_t b, int32_t s) {
    FTrace.Step(FLevel, pb, ps, b, s);
    if (pb == 0) Reset();
    bool closes = false;
    bool ok = Compatible(pb, ps, b, s, closes);
    FTrace.Verdict(ok, closes);
    TAtomMask accepted = 0;
    if (ok) {
      FQueryUsed[s] = FTargetUsed[b] = 1;
      ++FLevel;
      FQueryAt[FLevel] = s;
      FTargetAt[FLevel] = b;
      accepted = Bit(b);
      const int32_t back = pb == 0 ? 0 : 1;
      const int32_t nt = FTarget.GetNBonds(b) - back, nq = FQuery.GetNBonds(s) - back;
      if (nq > 0 && !closes) {
        const TAcceptedAtoms below = TExtension(*this, b, s, pb, ps, nt, nq).Run();
        ok = below.has_value();
        if (ok) accepted |= *below;
      }
      FQueryUsed[s] = FTargetUsed[b] = 0;
      FQueryAt[FLevel] = FTargetAt[FLevel] = 0;
      --FLevel;
    }
    FTrace.Final(ok);
    return ok ? TAcceptedAtoms(accepted) : std::nullopt;
  }

  void Reset() {
    FLevel = 0;
    FMatched.Fill(0);
    FQueryAt = FTargetAt = FQueryUsed = FTargetUsed = TFlags{};
  }

  bool Compatible(int32_t pb, int32_t ps, int32_t b, int32_t s, bool& closes) const {
    closes = false;
    if (b < 1 || b > FTarget.GetNAtoms() || s < 1 || s > FQuery.GetNAtoms()) return false;
    if (FQuery.GetAtNum(s) != FTarget.GetAtNum(b)) return false;
    if ((FQuery.GetAttrib(s) & ~FTarget.GetAttrib(b)) != 0) return false;
    if (FQuery.GetNBonds(s) > FTarget.GetNBonds(b)) return false;
    // Two query atoms on one path never share a target atom.
    if (FTargetUsed[b] != 0) return false;
    if (FCompareBonds && ps > 0 && FQuery.CheckConnect(ps, s) != FTarget.CheckConnect(pb, b))
      return false;
    bool ok = true;
    for (int32_t k = 1; k <= FQuery.GetNBonds(s); ++k) {
      const int32_t x = FQuery.GetConnTo(s, k);
      if (x == ps || x < 1 || x > kMaxAtoms || FQueryUsed[x] == 0) continue;
      closes = true;
      if (!IsNeighbour(FTarget, b, TargetOnPath(x))) ok = false;
    }
    return ok;
  }

  int32_t TargetOnPath(int32_t QueryAtom) const {
    for (int32_t j = 1; j <= FLevel; ++j)
      if (FQueryAt[j] == QueryAtom) return FTargetAt[j];
    return 0;
  }

  static bool IsNeighbour(const TCTab& Table, int32_t a, int32_t b) {
    for (int32_t k = 1; k <= kMaxConn; ++k)
      if (b != 0 && Table.GetConnTo(a, k) == b) return true;
    return false;
  }

  // The neighbours of the atom from slots 1..min(n + 1, 10), without the one the step came from.
  static TNeighbourList Neighbours(const TCTab& Table, int32_t AtIx, int32_t From, int32_t n) {
    TNeighbourList list{};
    int32_t count = 0;
    for (int32_t k = 1; k <= std::min(n + 1, kMaxConn); ++k) {
      const int32_t x = Table.GetConnTo(AtIx, k);
      if (x != 0 && x != From && count < kMaxConn) list[++count] = x;
    }
    return list;
  }

  // One extension of the pair (b, s): the nq query neighbours each need a distinct one of the nt
  // target neighbours whose pair step succeeds. A pair step depends only on the path, which every
  // step restores, so each pair is stepped at most once and the assignment is found by
  // augmenting paths: trying the arrangements one by one took up to 10! of them at one atom.
  class TExtension {
   public:
    TExtension(TPairSearch& Search, int32_t b, int32_t s, int32_t pb, int32_t ps, int32_t nt,
               int32_t nq)
        : FSearch(Search),
          FB(b),
          FS(s),
          FNt(nt),
          FNq(nq),
          FQn(Neighbours(Search.FQuery, s, ps, nq)),
          FTn(Neighbours(Search.FTarget, b, pb, nt)) {}

    TAcceptedAtoms Run() {
      for (int32_t i = 1; i <= FNq; ++i) {
        std::array<bool, kMaxConn + 1> visited{};
        if (!Assign(i, visited)) return std::nullopt;
      }
      TAtomMask accepted = 0;
      for (int32_t j = 1; j <= FNt; ++j)
        if (FOwner[j] != 0) accepted |= FAccepted[FOwner[j]][j];
      return accepted;
    }

   private:
    enum TTried : uint8_t { kUntried, kRefused, kAccepted };

    // Gives query neighbour i a target neighbour, moving earlier ones to others if need be.
    bool Assign(int32_t i, std::array<bool, kMaxConn + 1>& Visited) {
      for (int32_t j = 1; j <= FNt; ++j) {
        if (Visited[j] || !Pairs(i, j)) continue;
        Visited[j] = true;
        if (FOwner[j] == 0 || Assign(FOwner[j], Visited)) {
          FOwner[j] = i;
          return true;
        }
      }
      return false;
    }

    bool Pairs(int32_t i, int32_t j) {
      if (FTried[i][j] == kUntried) {
        const TAcceptedAtoms step = FSearch.PairStep(FB, FS, FTn[j], FQn[i]);
        FTried[i][j] = step ? kAccepted : kRefused;
        FAccepted[i][j] = step.value_or(0);
      }
      return FTried[i][j] == kAccepted;
    }

    TPairSearch& FSearch;
    int32_t FB, FS, FNt, FNq;
    TNeighbourList FQn, FTn;
    std::array<std::array<TTried, kMaxConn + 1>, kMaxConn + 1> FTried{};
    std::array<std::array<TAtomMask, kMaxConn + 1>, kMaxConn + 1> FAccepted{};
    std::array<int32_t, kMaxConn + 1> FOwner{};  // the query neighbour holding target j
  };

  const TCTab& FTarget;
  const TCTab& FQuery;
  AtFlagType& FMatched;
  bool FCompareBonds;
  TSearchTrace FTrace;
  int32_t FLevel = 0;
  TFlags FQueryAt{}, FTargetAt{}, FQueryUsed{}, FTargetUsed{};
};

// The query atom the search starts from: the first that is not carbon, else the last.
int32_t StartAtom(const TCTab& Query) {
  const int32_t n = Query.GetNAtoms();
  for (int32_t i = 1; i < n; ++i)
    if (Query.GetAtNum(i) != 6) return i;
  return n;
}

// The atom's bond types account for the template: every non-zero entry has a bond of its own.
bool BondsCoverTemplate(const TCTab& Table, int32_t AtIx, const BondListType& TypB) {
  std::array<int32_t, 256> spare{};
  for (int32_t k = 1; k <= kMaxConn; ++k)
    if (Table.GetConnTo(AtIx, k) != 0) ++spare[Table.GetTypConn(AtIx, k)];
  for (const uint8_t type : TypB)
    if (type != 0 && --spare[type] < 0) return false;
  return true;
}

// An atom value against a template value: > 0 must equal it, < 0 must not equal its
// magnitude, 0 takes any.
bool FitsSigned(int32_t Value, int32_t Template) {
  return Template > 0 ? Value == Template : Template < 0 ? Value != -Template : true;
}

}  // namespace

uint16_t TCTab::CompareWith(const TCTab& CTabSource) const {
  uint16_t bits = 0;
  if (FNumValidAtoms != CTabSource.FNumValidAtoms) bits |= cbNAtoms;
  if (UpperLetters(FStrucName) != UpperLetters(CTabSource.FStrucName)) bits |= cbStrucName;
  if (FCoordUnit != CTabSource.FCoordUnit) bits |= cbCoordUnits;
  if (FCASNr != CTabSource.FCASNr) bits |= cbCASNr;
  for (int32_t i = 1; i <= kMaxAtoms; ++i)
    bits |= EntryDifferences(GetAtomEntries(i), CTabSource.GetAtomEntries(i));
  return bits;
}

bool TCTab::SumForContained(const TCTab& CTabSmall) const {
  if (CTabSmall.FNumValidAtoms > FNumValidAtoms) return false;
  TElementTally tally;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) tally.Add(GetAtNum(i), 1);
  for (int32_t i = 1; i <= CTabSmall.FNumValidAtoms; ++i) tally.Add(CTabSmall.GetAtNum(i), -1);
  return tally.NoneNegative();
}

bool TCTab::SearchSubStruc(const TCTab& CTabSmall, AtFlagType& MatchedAtoms,
                           bool CompareBonds) const {
  if (FNumValidAtoms < 1 || CTabSmall.FNumValidAtoms < 1) return false;
  if (!SumForContained(CTabSmall) || RingCount(*this) < RingCount(CTabSmall)) return false;
  const int32_t s0 = StartAtom(CTabSmall);
  const bool allCarbon = CTabSmall.GetAtNum(s0) == 6;
  TPairSearch search(*this, CTabSmall, MatchedAtoms, CompareBonds);
  bool found = false;
  for (int32_t t = 1; t <= FNumValidAtoms && !found; ++t) {
    if (allCarbon)
      found = search.Start(t, 1);
    else if (GetAtNum(t) == CTabSmall.GetAtNum(s0))
      found = search.Start(t, s0);
  }
  search.Finish();
  return found;
}

void TCTab::MatchAtomTemplate(int8_t An, int8_t Nb, const BondListType& TypB,
                              AtListType& AtomsMatched) const {
  AtomsMatched.AtList.Fill(0);
  AtomsMatched.NrAtoms = 0;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i)
    if (FitsSigned(GetAtNum(i), An) && FitsSigned(GetNBonds(i), Nb) &&
        BondsCoverTemplate(*this, i, TypB))
      AtomsMatched.AtList[++AtomsMatched.NrAtoms] = i;
}

}  // namespace bex
