// The graph side of the layout: neighbours from the table, pieces, chain bonds and the small
// cycles that the ring placement works through.
#include <algorithm>
#include <deque>
#include <set>

#include "depict/layout_internal.h"

namespace bex::depict {

// Needs the sorted neighbour lists that AddBond keeps.
bool TGraph::Bonded(int32_t A, int32_t B) const {
  const TAtomSet& list = Adj[static_cast<size_t>(A)];
  return std::binary_search(list.begin(), list.end(), B);
}

// Merge walk over the two sorted lists, true when A and B share a neighbour. For example, {1,4,7}
// and {2,4}: 1 < 2 advances the first list, 4 > 2 advances the second, and 4 = 4 returns true.
bool TGraph::Geminal(int32_t A, int32_t B) const {
  const TAtomSet& a = Adj[static_cast<size_t>(A)];
  const TAtomSet& b = Adj[static_cast<size_t>(B)];
  for (size_t i = 0, k = 0; i < a.size() && k < b.size();) {
    if (a[i] == b[k]) return true;
    a[i] < b[k] ? ++i : ++k;
  }
  return false;
}

namespace {

// Self bonds and repeats are ignored, so a bond listed by both atoms is stored once; each
// insertion keeps the list sorted.
void AddBond(TGraph& Graph, int32_t A, int32_t B) {
  if (A == B || Graph.Bonded(A, B)) return;
  for (auto [from, to] : {TBond{A, B}, TBond{B, A}}) {
    TAtomSet& list = Graph.Adj[static_cast<size_t>(from)];
    list.insert(std::upper_bound(list.begin(), list.end(), to), to);
  }
}

// Two double bonds or a triple bond make an atom's bonds collinear.
bool HasLinearBonds(const TCTab& Table, int32_t AtIx) {
  // Only occupied slots are counted.
  int32_t doubles = 0;
  for (int32_t slot = 1; slot <= kMaxConn; ++slot) {
    if (Table.GetConnTo(AtIx, slot) == 0) continue;
    const uint8_t type = Table.GetTypConn(AtIx, slot);
    if (type == btTriple) return true;
    if (type == btDouble) ++doubles;
  }
  return doubles >= 2;
}

}  // namespace

// Table atoms 1..n become graph indices 0..n-1; neighbours outside 1..n are dropped.
TGraph BuildGraph(const TCTab& Table) {
  const int32_t n = Table.GetNAtoms();
  TGraph graph{std::vector<TAtomSet>(static_cast<size_t>(n)),
               std::vector<bool>(static_cast<size_t>(n))};
  for (int32_t i = 1; i <= n; ++i) {
    for (int32_t slot = 1; slot <= kMaxConn; ++slot) {
      const int32_t j = Table.GetConnTo(i, slot);
      if (j >= 1 && j <= n) AddBond(graph, i - 1, j - 1);
    }
    graph.Linear[static_cast<size_t>(i - 1)] = HasLinearBonds(Table, i);
  }
  return graph;
}

// Breadth-first walk from From. Blocked is marked seen beforehand, so nothing is reached through
// it, which gives one side of the bond From-Blocked; -1 blocks nothing. The result is sorted.
TAtomSet SideOf(const TGraph& Graph, int32_t From, int32_t Blocked) {
  std::vector<bool> seen(static_cast<size_t>(Graph.Size()));
  seen[static_cast<size_t>(From)] = true;
  if (Blocked >= 0) seen[static_cast<size_t>(Blocked)] = true;
  TAtomSet found{From};
  for (size_t next = 0; next < found.size(); ++next)
    for (int32_t j : Graph.Adj[static_cast<size_t>(found[next])])
      if (!seen[static_cast<size_t>(j)]) {
        seen[static_cast<size_t>(j)] = true;
        found.push_back(j);
      }
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<TAtomSet> Components(const TGraph& Graph) {
  std::vector<TAtomSet> pieces;
  std::vector<bool> done(static_cast<size_t>(Graph.Size()));
  // Every atom lands in exactly one piece; pieces come in order of their lowest atom.
  for (int32_t i = 0; i < Graph.Size(); ++i) {
    if (done[static_cast<size_t>(i)]) continue;
    pieces.push_back(SideOf(Graph, i, -1));
    for (int32_t a : pieces.back()) done[static_cast<size_t>(a)] = true;
  }
  return pieces;
}

namespace {

// Depth-first search with low points, iterative so that deep chains need no deep stack.
struct TBridgeSearch {
  // Order 0 marks an unvisited atom; visit numbers start at 1.
  const TGraph& Graph;
  std::vector<int32_t> Order, Low;
  std::vector<TBond> Bridges;
  int32_t Counter = 0;

  void From(int32_t Root) {
    struct TFrame {
      int32_t Atom, Parent;
      size_t Next;
    };
    std::vector<TFrame> stack{{Root, -1, 0}};
    Order[static_cast<size_t>(Root)] = Low[static_cast<size_t>(Root)] = ++Counter;
    while (!stack.empty()) {
      TFrame& top = stack.back();
      const TAtomSet& adj = Graph.Adj[static_cast<size_t>(top.Atom)];
      if (top.Next < adj.size()) {
        const int32_t j = adj[top.Next++];
        // Skipping the parent by atom only skips the tree bond, since AddBond stores no bond
        // twice.
        if (j == top.Parent) continue;
        auto& low = Low[static_cast<size_t>(top.Atom)];
        if (Order[static_cast<size_t>(j)] != 0) {
          // An already visited atom is an ancestor here, so this back bond lowers the low point to
          // its visit number.
          low = std::min(low, Order[static_cast<size_t>(j)]);
        } else {
          Order[static_cast<size_t>(j)] = Low[static_cast<size_t>(j)] = ++Counter;
          stack.push_back({j, top.Atom, 0});
        }
        continue;
      }
      // Copied before popping, since top refers into the stack.
      const TFrame done = top;
      stack.pop_back();
      if (stack.empty()) break;
      auto& parentLow = Low[static_cast<size_t>(done.Parent)];
      parentLow = std::min(parentLow, Low[static_cast<size_t>(done.Atom)]);
      // No atom below the child reaches the parent or above, so the bond is on no cycle. In 0-1,
      // Low[1] = 2 > Order[0] = 1, giving a bridge; in the triangle 0-1-2, the back bond sets
      // Low[2] = 1 and no bond qualifies.
      if (Low[static_cast<size_t>(done.Atom)] > Order[static_cast<size_t>(done.Parent)])
        Bridges.push_back({std::min(done.Atom, done.Parent), std::max(done.Atom, done.Parent)});
    }
  }
};

// The shortest path from A to B that does not use the bond A-B, as atoms from A to B.
TAtomSet ShortestDetour(const TGraph& Graph, int32_t A, int32_t B) {
  // -1 marks unseen; A is its own parent, which marks it seen and ends the walk back.
  std::vector<int32_t> parent(static_cast<size_t>(Graph.Size()), -1);
  parent[static_cast<size_t>(A)] = A;
  std::deque<int32_t> queue{A};
  while (!queue.empty() && parent[static_cast<size_t>(B)] < 0) {
    const int32_t atom = queue.front();
    queue.pop_front();
    for (int32_t j : Graph.Adj[static_cast<size_t>(atom)]) {
      // The direct bond is skipped only when leaving A, so B must be reached another way.
      if (parent[static_cast<size_t>(j)] >= 0 || (atom == A && j == B)) continue;
      parent[static_cast<size_t>(j)] = atom;
      queue.push_back(j);
    }
  }
  TAtomSet path;
  // An empty path means the bond A-B lies on no cycle.
  if (parent[static_cast<size_t>(B)] < 0) return path;
  for (int32_t atom = B; atom != A; atom = parent[static_cast<size_t>(atom)]) path.push_back(atom);
  path.push_back(A);
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

// Bridges are stored as (lower, higher) and sorted so that LayoutRings can binary-search them.
std::vector<TBond> ChainBonds(const TGraph& Graph) {
  const auto n = static_cast<size_t>(Graph.Size());
  TBridgeSearch search{Graph, std::vector<int32_t>(n), std::vector<int32_t>(n), {}};
  for (int32_t i = 0; i < Graph.Size(); ++i)
    if (search.Order[static_cast<size_t>(i)] == 0) search.From(i);
  std::sort(search.Bridges.begin(), search.Bridges.end());
  return search.Bridges;
}

std::vector<TAtomSet> LayoutRings(const TGraph& Graph) {
  const std::vector<TBond> chain = ChainBonds(Graph);
  std::vector<TAtomSet> rings;
  std::set<TAtomSet> seen;
  for (int32_t a = 0; a < Graph.Size(); ++a)
    for (int32_t b : Graph.Adj[static_cast<size_t>(a)]) {
      // Each bond is tried once, from its lower atom; chain bonds close no ring.
      if (b < a || std::binary_search(chain.begin(), chain.end(), TBond{a, b})) continue;
      TAtomSet ring = ShortestDetour(Graph, a, b);
      TAtomSet key = ring;
      std::sort(key.begin(), key.end());
      // The sorted key drops a ring already found from another of its bonds. For two fused
      // six-rings, every ring bond's detour is one of the two rings, so exactly two are kept, each
      // in path order.
      if (ring.size() >= 3 && seen.insert(key).second) rings.push_back(std::move(ring));
    }
  return rings;
}

}  // namespace bex::depict
