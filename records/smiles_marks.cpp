// Each mark is an unknown: +1 for '/' and -1 for '\' as written from the atom written first.
// A double bond ties the marks round it as seen from its ends (the same for cis, opposite for
// trans; two at one end always opposite), the ties are solved together with a parity union-find,
// and in every set of tied marks the first one wanted reads '/' from the end that wanted it.
#include "records/smiles_marks.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <utility>

namespace bex::smiles {

namespace {

using perception::TGraph;

// An end of a double bond with the single bonds that leave it, in writing order.
struct TEnd {
  int32_t Atom = 0;
  std::vector<int32_t> Singles;
};

class TMarkSystem {
 public:
  TMarkSystem(const TGraph& Graph, const TVisitOrder& Visit, const TBondSet& WrittenDouble,
              uint64_t Hydrogens)
      : FGraph(Graph), FVisit(Visit), FWrittenDouble(WrittenDouble), FHydrogens(Hydrogens) {
    FUnknown.fill(-1);
  }
  void TieStereoBond(const TDoubleBondStereo& Bond);
  void TieMarksAtEnds();
  std::vector<TDirectionMark> Solve();

 private:
  TEnd EndOf(int32_t At, int32_t Partner) const;
  int32_t Anchor(const TEnd& End) const;
  size_t Key(int32_t A, int32_t B) const {
    return static_cast<size_t>(std::min(A, B)) * (kMaxAtoms + 1) +
           static_cast<size_t>(std::max(A, B));
  }
  bool Marked(int32_t A, int32_t B) const { return FUnknown[Key(A, B)] >= 0; }
  int32_t UnknownOf(int32_t A, int32_t B);
  // +1 when the bond End-Other is written from End.
  int32_t Orientation(int32_t End, int32_t Other) const {
    return FVisit[static_cast<size_t>(End)] < FVisit[static_cast<size_t>(Other)] ? 1 : -1;
  }
  // The side of Other1 seen from End1 is Relation times that of Other2 seen from End2.
  void Tie(int32_t End1, int32_t Other1, int32_t End2, int32_t Other2, int32_t Relation);
  std::pair<int32_t, int32_t> Find(int32_t Unknown);
  void Join(int32_t A, int32_t B, int32_t Relation);

  const TGraph& FGraph;
  const TVisitOrder& FVisit;
  const TBondSet& FWrittenDouble;
  uint64_t FHydrogens;
  std::array<int32_t, (kMaxAtoms + 1) * (kMaxAtoms + 1)> FUnknown{};
  std::vector<std::array<int32_t, 2>> FBonds;  // of each unknown, written first atom first
  std::vector<int32_t> FFirstSeen;  // Orientation from the end that first wanted the mark
  std::vector<int32_t> FParent, FParity;
};

TEnd TMarkSystem::EndOf(int32_t At, int32_t Partner) const {
  TEnd end{At, {}};
  const perception::TNeighbours& list = FGraph[At];
  for (int32_t k = 0; k < list.Count; ++k)
    if (const int32_t other = list.Atom[static_cast<size_t>(k)];
        other != Partner && list.Type[static_cast<size_t>(k)] == btSingle)
      end.Singles.push_back(other);
  std::sort(end.Singles.begin(), end.Singles.end(), [this](int32_t a, int32_t b) {
    return FVisit[static_cast<size_t>(a)] < FVisit[static_cast<size_t>(b)];
  });
  return end;
}

// The single bond to mark at End: one marked already, else one that leads to no other double
// bond (whose configuration the mark would seem to give), else the first written; a hydrogen
// atom only where nothing else is left, since readers drop such atoms and move their marks.
int32_t TMarkSystem::Anchor(const TEnd& End) const {
  const auto first = [&End](const auto& Fits) {
    const auto found = std::find_if(End.Singles.begin(), End.Singles.end(), Fits);
    return found == End.Singles.end() ? 0 : *found;
  };
  const auto heavy = [this](int32_t Other) { return !perception::InSet(FHydrogens, Other); };
  for (const int32_t marked :
       {first([&](int32_t o) { return Marked(End.Atom, o); }),
        first([&](int32_t o) { return heavy(o) && FWrittenDouble.Of(o) == 0; }), first(heavy)})
    if (marked != 0) return marked;
  return End.Singles.front();
}

int32_t TMarkSystem::UnknownOf(int32_t A, int32_t B) {
  int32_t& unknown = FUnknown[Key(A, B)];
  if (unknown < 0) {
    unknown = static_cast<int32_t>(FBonds.size());
    FBonds.push_back(Orientation(A, B) > 0 ? std::array{A, B} : std::array{B, A});
    FFirstSeen.push_back(Orientation(A, B));
    FParent.push_back(unknown);
    FParity.push_back(1);
  }
  return unknown;
}

std::pair<int32_t, int32_t> TMarkSystem::Find(int32_t Unknown) {
  const size_t u = static_cast<size_t>(Unknown);
  if (FParent[u] == Unknown) return {Unknown, 1};
  const auto [root, parity] = Find(FParent[u]);
  FParent[u] = root;
  FParity[u] *= parity;
  return {root, FParity[u]};
}

// Value of A = Relation times value of B. Where earlier ties already decide the two, the tie is
// left out: the marks cannot show that configuration (a ring of conjugated double bonds whose
// configurations no single set of marks fits).
void TMarkSystem::Join(int32_t A, int32_t B, int32_t Relation) {
  const auto [rootA, parityA] = Find(A);
  const auto [rootB, parityB] = Find(B);
  if (rootA == rootB) return;
  FParent[static_cast<size_t>(rootA)] = rootB;
  FParity[static_cast<size_t>(rootA)] = parityA * Relation * parityB;
}

void TMarkSystem::Tie(int32_t End1, int32_t Other1, int32_t End2, int32_t Other2,
                      int32_t Relation) {
  const int32_t a = UnknownOf(End1, Other1), b = UnknownOf(End2, Other2);
  Join(a, b, Relation * Orientation(End1, Other1) * Orientation(End2, Other2));
}

void TMarkSystem::TieStereoBond(const TDoubleBondStereo& Bond) {
  const bool firstIsAt1 = FVisit[Bond.At1] < FVisit[Bond.At2];
  const std::array<TEnd, 2> ends{
      EndOf(firstIsAt1 ? Bond.At1 : Bond.At2, firstIsAt1 ? Bond.At2 : Bond.At1),
      EndOf(firstIsAt1 ? Bond.At2 : Bond.At1, firstIsAt1 ? Bond.At1 : Bond.At2)};
  const std::array<int32_t, 2> given{firstIsAt1 ? Bond.Ref1 : Bond.Ref2,
                                     firstIsAt1 ? Bond.Ref2 : Bond.Ref1};
  if (ends[0].Singles.empty() || ends[1].Singles.empty()) return;
  int32_t relation = Bond.Cis ? 1 : -1;
  std::array<int32_t, 2> anchors{};
  for (size_t e = 0; e < 2; ++e) {
    anchors[e] = Anchor(ends[e]);
    UnknownOf(ends[e].Atom, anchors[e]);
    if (anchors[e] != given[e]) relation = -relation;  // the other neighbour lies opposite
  }
  Tie(ends[0].Atom, anchors[0], ends[1].Atom, anchors[1], relation);
}

// Two marked bonds at one end of any double bond lie on opposite sides; a reader refuses marks
// that say otherwise.
void TMarkSystem::TieMarksAtEnds() {
  for (int32_t at = 1; at <= FGraph.Size(); ++at) {
    for (uint64_t partners = FWrittenDouble.Of(at); partners != 0; partners &= partners - 1) {
      const TEnd end = EndOf(at, std::countr_zero(partners));
      std::vector<int32_t> marked;
      std::copy_if(end.Singles.begin(), end.Singles.end(), std::back_inserter(marked),
                   [&](int32_t other) { return Marked(at, other); });
      for (size_t k = 1; k < marked.size(); ++k) Tie(at, marked[k - 1], at, marked[k], -1);
    }
  }
}

std::vector<TDirectionMark> TMarkSystem::Solve() {
  std::vector<int32_t> rootValue(FBonds.size(), 0);
  std::vector<TDirectionMark> marks;
  for (size_t u = 0; u < FBonds.size(); ++u) {
    const auto [root, parity] = Find(static_cast<int32_t>(u));
    int32_t& value = rootValue[static_cast<size_t>(root)];
    if (value == 0) value = parity * FFirstSeen[u];
    marks.push_back({FBonds[u][0], FBonds[u][1], parity * value > 0 ? '/' : '\\'});
  }
  return marks;
}

}  // namespace

std::vector<TDirectionMark> PlanDirectionMarks(const TGraph& Graph, const TVisitOrder& Visit,
                                               const std::vector<TDoubleBondStereo>& Stereo,
                                               const TBondSet& WrittenDouble, uint64_t Hydrogens) {
  std::vector<TDoubleBondStereo> bonds = Stereo;
  const auto visits = [&Visit](const TDoubleBondStereo& Bond) {
    return std::minmax(Visit[Bond.At1], Visit[Bond.At2]);
  };
  std::sort(bonds.begin(), bonds.end(),
            [&](const auto& a, const auto& b) { return visits(a) < visits(b); });
  TMarkSystem system(Graph, Visit, WrittenDouble, Hydrogens);
  for (const TDoubleBondStereo& bond : bonds) system.TieStereoBond(bond);
  system.TieMarksAtEnds();
  return system.Solve();
}

}  // namespace bex::smiles
