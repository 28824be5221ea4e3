// Kekulé forms: every aromatic atom that still has a free valence gets one double bond along
// an aromatic bond, found as a matching over the aromatic bonds (most constrained atom first,
// with backtracking under a step budget so that no input makes it run away).
#include <bit>

#include "perception/Perception.h"
#include "perception/graph.h"
#include "perception/valence.h"

namespace bex {

namespace {

using perception::Bit;
using perception::InSet;
using perception::TGraph;

constexpr int64_t kStepBudget = 200000;

struct TKekuleProblem {
  uint64_t Must = 0;  // atoms that need a double bond
  uint64_t May = 0;   // atoms that may take one or keep a hydrogen instead
  std::array<uint64_t, kMaxAtoms + 1> Partners{};  // aromatic bonds between such atoms
  std::array<uint8_t, kMaxAtoms + 1> Mate{};
  int64_t Steps = 0;
};

bool HasAromaticBond(const TGraph& Graph, int32_t At) {
  const perception::TNeighbours& list = Graph[At];
  for (int32_t k = 0; k < list.Count; ++k)
    if (list.Type[static_cast<size_t>(k)] == btAromatic) return true;
  return false;
}

// The valence an aromatic atom has left for a double bond: its usual valence less its hydrogens
// (when known) and its bonds, each aromatic bond counted once.
int32_t FreeValence(const TCTab& Table, const TGraph& Graph, int32_t At, int32_t HCount) {
  const int32_t used = Graph.BondOrderSum(At) + (HCount > 0 ? HCount : 0);
  return perception::ValenceFor(Table.GetAtNum(At), Table.GetCharge(At), used) - used;
}

// Pyrrole-like nitrogen and phosphorus of a file with aromatic bond codes and no hydrogen
// counts: a hydrogen may sit there instead of a double bond.
bool MayCarryHydrogen(const TCTab& Table, const TGraph& Graph, int32_t At) {
  const int32_t atNum = Table.GetAtNum(At);
  return (atNum == 7 || atNum == 15) && Table.GetCharge(At) == 0 && Graph[At].Count == 2;
}

TKekuleProblem Classify(const TCTab& Table, const TGraph& Graph, const THydrogenCounts* HCounts) {
  TKekuleProblem problem;
  for (int32_t at = 1; at <= Graph.Size(); ++at) {
    if (!HasAromaticBond(Graph, at)) continue;
    const int32_t hCount = HCounts ? (*HCounts)[static_cast<size_t>(at)] : -1;
    if (FreeValence(Table, Graph, at, hCount) < 1) continue;
    if (!HCounts && MayCarryHydrogen(Table, Graph, at))
      problem.May |= Bit(at);
    else
      problem.Must |= Bit(at);
  }
  const uint64_t candidates = problem.Must | problem.May;
  for (int32_t at = 1; at <= Graph.Size(); ++at) {
    if (!InSet(candidates, at)) continue;
    const perception::TNeighbours& list = Graph[at];
    for (int32_t k = 0; k < list.Count; ++k) {
      const int32_t other = list.Atom[static_cast<size_t>(k)];
      if (list.Type[static_cast<size_t>(k)] == btAromatic && InSet(candidates, other))
        problem.Partners[static_cast<size_t>(at)] |= Bit(other);
    }
  }
  return problem;
}

uint64_t FreePartners(const TKekuleProblem& Problem, int32_t At, uint64_t Matched) {
  return Problem.Partners[static_cast<size_t>(At)] & ~Matched;
}

// Matches every Must atom; Matched holds the atoms that already have their double bond.
bool Match(TKekuleProblem& Problem, uint64_t Matched) {
  if (++Problem.Steps > kStepBudget) return false;
  int32_t pick = 0, fewest = 64;
  for (uint64_t open = Problem.Must & ~Matched; open != 0; open &= open - 1) {
    const int32_t at = std::countr_zero(open);
    const int32_t options = std::popcount(FreePartners(Problem, at, Matched));
    if (options < fewest) {
      fewest = options;
      pick = at;
    }
  }
  if (pick == 0) return true;
  for (uint64_t options = FreePartners(Problem, pick, Matched); options != 0;
       options &= options - 1) {
    const int32_t other = std::countr_zero(options);
    if (Match(Problem, Matched | Bit(pick) | Bit(other))) {
      Problem.Mate[static_cast<size_t>(pick)] = static_cast<uint8_t>(other);
      Problem.Mate[static_cast<size_t>(other)] = static_cast<uint8_t>(pick);
      return true;
    }
  }
  return false;
}

void WriteKekuleBonds(TCTab& Table, const TGraph& Graph, const TKekuleProblem& Problem) {
  for (int32_t at = 1; at <= Graph.Size(); ++at) {
    const perception::TNeighbours& list = Graph[at];
    for (int32_t k = 0; k < list.Count; ++k) {
      const int32_t other = list.Atom[static_cast<size_t>(k)];
      if (other < at || list.Type[static_cast<size_t>(k)] != btAromatic) continue;
      const bool paired = Problem.Mate[static_cast<size_t>(at)] == other;
      Table.MakeConnection(at, other, paired ? btDouble : btSingle);
    }
  }
}

}  // namespace

bool Kekulize(TCTab& Table, const THydrogenCounts* HCounts) {
  const TGraph graph(Table);
  TKekuleProblem problem = Classify(Table, graph, HCounts);
  if (!Match(problem, 0)) return false;
  WriteKekuleBonds(Table, graph, problem);
  return true;
}

}  // namespace bex
