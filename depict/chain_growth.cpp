// Growth from the placed atoms outward: each atom spreads its unplaced neighbours over the
// widest free angle, a chain turns left and right in turn, and a ring system joins whole.
#include <algorithm>
#include <deque>
#include <numbers>

#include "depict/layout_internal.h"

namespace bex::depict {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kChainTurn = 2 * kPi / 3;
constexpr double kGapTolerance = 0.1;  // radians: gaps this close to the widest count as wide

struct TGrowth {
  const TGraph& Graph;
  const std::vector<TLayout>& Systems;
  const std::vector<int32_t>& SystemOf;
  TPlacement& Placement;
  std::vector<int32_t> Turn;  // the side (+1 left, -1 right) each atom was placed to
  std::deque<int32_t> Queue;

  std::vector<double> PlacedDirections(int32_t Atom) const {
    std::vector<double> angles;
    for (int32_t j : Graph.Adj[static_cast<size_t>(Atom)])
      if (Placement.IsPlaced(j)) angles.push_back(AngleOf(Placement.At(j) - Placement.At(Atom)));
    std::sort(angles.begin(), angles.end());
    return angles;
  }

  // Count directions spread evenly over the gap From..From+Width.
  static std::vector<double> Spread(double From, double Width, size_t Count) {
    std::vector<double> angles;
    for (size_t i = 1; i <= Count; ++i)
      angles.push_back(From + Width * double(i) / double(Count + 1));
    return angles;
  }

  // The new bonds go into the widest gap between placed bonds; of gaps about as wide (the
  // outside of a fused ring atom and the insides of its rings), into the least crowded.
  std::vector<double> SpreadInFreeGap(int32_t Atom, const std::vector<double>& Placed,
                                      size_t Count) const {
    std::vector<std::pair<double, double>> gaps;
    double widest = 0.0;
    for (size_t k = 0; k < Placed.size(); ++k) {
      const double to = k + 1 < Placed.size() ? Placed[k + 1] : Placed[0] + 2 * kPi;
      gaps.emplace_back(Placed[k], to - Placed[k]);
      widest = std::max(widest, to - Placed[k]);
    }
    std::vector<double> best;
    double bestCrowding = 0.0;
    for (const auto& [from, width] : gaps) {
      if (width < widest - kGapTolerance) continue;
      std::vector<double> angles = Spread(from, width, Count);
      TLayout points;
      for (double angle : angles) points.push_back(Placement.At(Atom) + UnitAt(angle));
      const double crowding = Crowding(Placement, TAtomSet(Count, Atom), points, {Atom});
      if (best.empty() || crowding < bestCrowding)
        std::tie(best, bestCrowding) = std::make_pair(angles, crowding);
    }
    return best;
  }

  // The directions of Count new bonds of Atom.
  std::vector<double> ChildDirections(int32_t Atom, size_t Count) const {
    const std::vector<double> placed = PlacedDirections(Atom);
    std::vector<double> angles;
    if (placed.size() >= 2) return SpreadInFreeGap(Atom, placed, Count);
    const double back = placed.empty() ? -kPi / 6 : placed[0];
    const size_t bonds = Count + (placed.empty() ? 0 : 1);
    if (bonds == 2 && !Graph.Linear[static_cast<size_t>(Atom)] && !placed.empty())
      return {back - Turn[static_cast<size_t>(Atom)] * kChainTurn};
    const size_t first = placed.empty() ? 0 : 1;
    for (size_t i = first; i < first + Count; ++i)
      angles.push_back(back + 2 * kPi * double(i) / double(bonds));
    return angles;
  }

  int32_t SideOfTurn(int32_t Atom, double Angle) const {
    const std::vector<double> placed = PlacedDirections(Atom);
    if (placed.empty()) return 1;
    return std::sin(Angle - placed[0]) >= 0 ? 1 : -1;
  }

  // Places the ring system of Atom so that Atom stands at Target with its free side facing From.
  void AttachSystem(int32_t Atom, TPoint Target, int32_t From) {
    const TLayout& local = Systems[static_cast<size_t>(SystemOf[static_cast<size_t>(Atom)])];
    TAtomSet members;
    for (int32_t a = 0; a < Graph.Size(); ++a)
      if (SystemOf[static_cast<size_t>(a)] == SystemOf[static_cast<size_t>(Atom)])
        members.push_back(a);
    TPoint inward;
    for (int32_t a : members)
      inward = inward + (local[static_cast<size_t>(a)] - local[static_cast<size_t>(Atom)]);
    const TPoint out = Length(inward) < 1e-9 ? TPoint{1, 0} : inward * (-1.0 / Length(inward));
    const double turn = AngleOf(Placement.At(From) - Target) - AngleOf(out);
    TLayout best;
    double bestCrowding = 0.0;
    for (bool mirror : {false, true}) {
      TLayout candidate;
      for (int32_t a : members) {
        const TPoint offset = local[static_cast<size_t>(a)] - local[static_cast<size_t>(Atom)];
        candidate.push_back(Target + Rotated(mirror ? Mirrored(offset, out) : offset, turn));
      }
      const double crowding = Crowding(Placement, members, candidate, {});
      if (best.empty() || crowding < bestCrowding)
        std::tie(best, bestCrowding) = std::make_pair(candidate, crowding);
    }
    Queue.push_back(Atom);
    for (size_t i = 0; i < members.size(); ++i) {
      Placement.Put(members[i], best[i]);
      if (members[i] != Atom) Queue.push_back(members[i]);
    }
  }

  void Expand(int32_t Atom) {
    TAtomSet fresh;
    for (int32_t j : Graph.Adj[static_cast<size_t>(Atom)])
      if (!Placement.IsPlaced(j)) fresh.push_back(j);
    if (fresh.empty()) return;
    const std::vector<double> angles = ChildDirections(Atom, fresh.size());
    for (size_t i = 0; i < fresh.size(); ++i) {
      const int32_t child = fresh[i];
      if (Placement.IsPlaced(child)) continue;  // joined meanwhile with its ring system
      const TPoint target = Placement.At(Atom) + UnitAt(angles[i]);
      Turn[static_cast<size_t>(child)] = SideOfTurn(Atom, angles[i]);
      if (SystemOf[static_cast<size_t>(child)] >= 0) {
        AttachSystem(child, target, Atom);
      } else {
        Placement.Put(child, target);
        Queue.push_back(child);
      }
    }
  }
};

}  // namespace

void GrowFrom(const TGraph& Graph, const std::vector<TLayout>& Systems,
              const std::vector<int32_t>& SystemOf, TAtomSet Queue, TPlacement& Placement) {
  TGrowth growth{Graph,
                 Systems,
                 SystemOf,
                 Placement,
                 std::vector<int32_t>(static_cast<size_t>(Graph.Size()), 1),
                 std::deque<int32_t>(Queue.begin(), Queue.end())};
  while (!growth.Queue.empty()) {
    const int32_t atom = growth.Queue.front();
    growth.Queue.pop_front();
    growth.Expand(atom);
  }
}

}  // namespace bex::depict
