// The layout entry points: ring systems laid out first, each piece grown from its largest ring
// system (or from one end of its longest chain), polished, and the pieces set side by side.
#include <algorithm>
#include <utility>

#include "ctab/mdl_fields.h"
#include "depict/Layout2D.h"
#include "depict/layout_internal.h"

namespace bex {

namespace {

using namespace depict;

// Added after each piece's right edge, so the next piece begins this far to the right of the
// previous one.
constexpr double kPieceGap = 1.5;  // between neighbouring pieces, in bond lengths

// Layouts[s] holds one position per graph atom, but only the members of system s were placed in
// it, in that system's own frame; Sizes[s] is its member count, which PlaceSeed uses to pick the
// largest system of a piece.
struct TRingSystems {
  std::vector<TLayout> Layouts;
  std::vector<int32_t> SystemOf;  // per atom, -1 outside rings
  std::vector<size_t> Sizes;
};

// Rings sharing an atom form one system.
std::vector<std::vector<TAtomSet>> GroupRings(const std::vector<TAtomSet>& Rings, int32_t Atoms) {
  // Rings are grouped by repeated sweeps until none joins. For example, with A{0,1,2}, B{5,6,7}
  // and C{2,3,5}, the first sweep from A skips B and takes C through atom 2. Only then does atom 5
  // become a member, so a second sweep is needed to take B.
  std::vector<int32_t> groupOf(Rings.size(), -1);
  std::vector<std::vector<TAtomSet>> groups;
  for (size_t r = 0; r < Rings.size(); ++r) {
    if (groupOf[r] >= 0) continue;
    groupOf[r] = static_cast<int32_t>(groups.size());
    std::vector<bool> member(static_cast<size_t>(Atoms));
    std::vector<TAtomSet> group{Rings[r]};
    for (int32_t a : Rings[r]) member[static_cast<size_t>(a)] = true;
    for (bool grew = true; grew;) {
      grew = false;
      // Only later rings are scanned: every earlier ring already got a group when the outer loop
      // passed it.
      for (size_t s = r + 1; s < Rings.size(); ++s) {
        if (groupOf[s] >= 0 || std::none_of(Rings[s].begin(), Rings[s].end(), [&](int32_t a) {
              return member[static_cast<size_t>(a)];
            }))
          continue;
        groupOf[s] = groupOf[r];
        group.push_back(Rings[s]);
        for (int32_t a : Rings[s]) member[static_cast<size_t>(a)] = true;
        grew = true;
      }
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

TRingSystems LayOutRingSystems(const TGraph& Graph) {
  TRingSystems systems{{}, std::vector<int32_t>(static_cast<size_t>(Graph.Size()), -1), {}};
  for (const std::vector<TAtomSet>& rings : GroupRings(LayoutRings(Graph), Graph.Size())) {
    // A fresh placement the size of the whole graph per group; whatever PlaceRingSystem placed in
    // it is taken as the group's members.
    TPlacement local(Graph.Size());
    PlaceRingSystem(rings, local);
    size_t size = 0;
    for (int32_t a = 0; a < Graph.Size(); ++a)
      if (local.IsPlaced(a)) {
        // The index is the position this system's layout is about to take in Layouts.
        systems.SystemOf[static_cast<size_t>(a)] = static_cast<int32_t>(systems.Layouts.size());
        ++size;
      }
    systems.Layouts.push_back(std::move(local.Pos));
    systems.Sizes.push_back(size);
  }
  return systems;
}

// The atom furthest (in bonds) from From within its piece; the lowest of equals.
int32_t FurthestAtom(const TGraph& Graph, int32_t From) {
  std::vector<int32_t> depth(static_cast<size_t>(Graph.Size()), -1);
  depth[static_cast<size_t>(From)] = 0;
  TAtomSet order{From};
  for (size_t next = 0; next < order.size(); ++next)
    for (int32_t j : Graph.Adj[static_cast<size_t>(order[next])])
      if (depth[static_cast<size_t>(j)] < 0) {
        depth[static_cast<size_t>(j)] = depth[static_cast<size_t>(order[next])] + 1;
        order.push_back(j);
      }
  int32_t best = From;
  for (int32_t a : order)
    if (depth[static_cast<size_t>(a)] > depth[static_cast<size_t>(best)] ||
        (depth[static_cast<size_t>(a)] == depth[static_cast<size_t>(best)] && a < best))
      best = a;
  return best;
}

// Places the seed of a piece: its largest ring system, or else one end of its longest path.
TAtomSet PlaceSeed(const TGraph& Graph, const TRingSystems& Systems, const TAtomSet& Piece,
                   TPlacement& Placement) {
  // Largest system by member count; the strict comparison keeps the first met among equal sizes,
  // in the piece's atom order.
  int32_t system = -1;
  for (int32_t a : Piece) {
    const int32_t s = Systems.SystemOf[static_cast<size_t>(a)];
    if (s >= 0 && (system < 0 || Systems.Sizes[static_cast<size_t>(s)] >
                                     Systems.Sizes[static_cast<size_t>(system)]))
      system = s;
  }
  if (system < 0) {
    const int32_t end = FurthestAtom(Graph, Piece.front());
    // Put at the origin for now; Shift moves the whole piece afterwards.
    Placement.Put(end, {});
    return {end};
  }
  TAtomSet seeds;
  for (int32_t a : Piece)
    if (Systems.SystemOf[static_cast<size_t>(a)] == system) {
      // Every member keeps its local ring coordinates and is returned as a seed, so growth starts
      // from all of them.
      Placement.Put(a, Systems.Layouts[static_cast<size_t>(system)][static_cast<size_t>(a)]);
      seeds.push_back(a);
    }
  return seeds;
}

// Moves the piece so that it starts Left and is centred on y = 0; returns its right edge.
double Shift(const TAtomSet& Piece, double Left, TLayout& Pos) {
  // Bounds start from the first atom; Components never yields an empty piece.
  double minX = Pos[static_cast<size_t>(Piece[0])].X, maxX = minX;
  double minY = Pos[static_cast<size_t>(Piece[0])].Y, maxY = minY;
  for (int32_t a : Piece) {
    const TPoint p = Pos[static_cast<size_t>(a)];
    minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
  }
  // For example, x in 2..5 and y in -1..3 with Left 0 give the offset (-2, -1) and a right edge of
  // 3.
  const TPoint offset{Left - minX, -(minY + maxY) / 2};
  for (int32_t a : Piece) Pos[static_cast<size_t>(a)] = Pos[static_cast<size_t>(a)] + offset;
  return Left + maxX - minX;
}

}  // namespace

std::vector<TLayoutPoint> ComputeLayout(const TCTab& Table) {
  const TGraph graph = BuildGraph(Table);
  const TRingSystems systems = LayOutRingSystems(graph);
  // Computed once for the whole graph and handed to Polish for every piece.
  const std::vector<TBond> chain = ChainBonds(graph);
  TPlacement placement(graph.Size());
  double left = 0.0;
  for (const TAtomSet& piece : Components(graph)) {
    // Each piece is grown, polished and only then shifted, so its bounds and the gap to the next
    // piece come from its final coordinates.
    GrowFrom(graph, systems.Layouts, systems.SystemOf, PlaceSeed(graph, systems, piece, placement),
             placement);
    Polish(graph, piece, chain, placement.Pos);
    left = Shift(piece, left, placement.Pos) + kPieceGap;
  }
  std::vector<TLayoutPoint> points;
  // Pos[i] belongs to table atom i + 1.
  for (const TPoint& p : placement.Pos) points.push_back({p.X, p.Y});
  return points;
}

std::vector<TLayoutPoint> ComputeLayoutAngstrom(const TCTab& Table) {
  std::vector<TLayoutPoint> points = ComputeLayout(Table);
  for (TLayoutPoint& p : points) p = {p.X * kStandardBondLength, p.Y * kStandardBondLength};
  return points;
}

TLayoutScaling Compute2DCoords(TCTab& Table) {
  return StoreLayout(Table, ComputeLayoutAngstrom(Table));
}

TLayoutScaling StoreLayout(TCTab& Table, const std::vector<TLayoutPoint>& Angstrom) {
  const std::vector<TLayoutPoint>& points = Angstrom;
  // An empty or mismatched layout returns a zero scaling and leaves the table unchanged.
  if (points.empty() || points.size() != static_cast<size_t>(Table.GetNAtoms())) return {};
  // Takes a 0-based point index; axis 2 (z) is always 0.
  const auto coordinate = [&](int32_t i, int d) {
    const TLayoutPoint& p = points[static_cast<size_t>(i)];
    return d == 0 ? p.X : d == 1 ? p.Y : 0.0;
  };
  const mdl::TDisplayScaling scaling =
      mdl::TDisplayScaling::Of(static_cast<int32_t>(points.size()), coordinate);
  // One notification for the whole change rather than one per coordinate.
  const TNotifyEvent handler = Table.GetOnChange();
  // The saved handler is put back before Changed, so it receives the single notification.
  Table.SetOnChange({});
  for (int32_t i = 1; i <= static_cast<int32_t>(points.size()); ++i)
    for (int d = 0; d < 3; ++d) Table.SetCoords(i, d + 1, scaling.Apply(coordinate(i - 1, d), d));
  Table.SetOnChange(handler);
  Table.Changed();
  return {scaling.Scale, scaling.Min[0], scaling.Min[1]};
}

}  // namespace bex
