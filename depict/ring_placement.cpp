// Ring systems in their own frame: the first ring as a regular polygon, then each further ring
// through the atoms it shares with those placed, its other atoms on an arc of unit bonds.
#include <algorithm>
#include <numbers>
#include <optional>

#include "depict/layout_internal.h"

namespace bex::depict {

namespace {

constexpr double kPi = std::numbers::pi;

double Radius(size_t RingSize) {
  return 0.5 / std::sin(kPi / double(RingSize));
}

// Crowding counts a close pair heavily and a distant one lightly, so that among sides without
// clashes the one further from everything wins.
double PairCrowding(double Distance) {
  return 1.0 / (Distance * Distance + 0.05);
}

void PlacePolygon(const TAtomSet& Ring, TPlacement& Placement) {
  const size_t n = Ring.size();
  for (size_t i = 0; i < n; ++i)
    Placement.Put(Ring[i],
                  UnitAt(-kPi / 2 - kPi / double(n) + 2 * kPi * double(i) / double(n)) * Radius(n));
}

// The angle an arc of Segments unit chords spans when its ends lie Span apart; 0 when even a
// straight line is too short.
double ArcAngle(int32_t Segments, double Span) {
  if (Span >= Segments) return 0.0;
  const auto chordOf = [&](double angle) {
    return std::sin(angle / 2) / std::sin(angle / (2.0 * Segments));
  };
  double lo = 1e-9, hi = 2 * kPi - 1e-9;
  for (int step = 0; step < 60; ++step) {
    const double mid = (lo + hi) / 2;
    (chordOf(mid) > Span ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// The Run atoms between placed atoms A and B, on the arc bulging towards Side.
TLayout ArcPositions(TPoint A, TPoint B, size_t Run, TPoint Side) {
  const auto segments = static_cast<int32_t>(Run + 1);
  const double span = Length(B - A);
  const double angle = ArcAngle(segments, span);
  TLayout points;
  if (angle == 0.0) {
    for (size_t i = 1; i <= Run; ++i)
      points.push_back(A + (B - A) * (double(i) / double(segments)));
    return points;
  }
  const double step = angle / segments;
  const double radius = 0.5 / std::sin(step / 2);
  const TPoint center = (A + B) * 0.5 - Side * (radius * std::cos(angle / 2));
  const double turn = Cross(A - center, Side) >= 0 ? step : -step;
  for (size_t i = 1; i <= Run; ++i)
    points.push_back(center + Rotated(A - center, turn * double(i)));
  return points;
}

// Away from the placed neighbours of Atom (any placed atom of the ring system when it has none).
TPoint OutwardAt(const TPlacement& Placement, int32_t Atom, const TAtomSet& Neighbours) {
  TPoint sum;
  int32_t count = 0;
  for (int32_t j : Neighbours)
    if (Placement.IsPlaced(j)) {
      sum = sum + Placement.At(j);
      ++count;
    }
  const TPoint away = count == 0 ? TPoint{1, 0} : Placement.At(Atom) - sum * (1.0 / count);
  return Length(away) < 1e-9 ? TPoint{1, 0} : away * (1.0 / Length(away));
}

// The ring turned away from its one placed atom, as a spiro ring is drawn.
void PlaceSpiro(const TAtomSet& Ring, size_t Shared, const TAtomSet& RingNeighbours,
                TPlacement& Placement) {
  const size_t n = Ring.size();
  const TPoint a = Placement.At(Ring[Shared]);
  const TPoint out = OutwardAt(Placement, Ring[Shared], RingNeighbours);
  const TPoint center = a + out * Radius(n);
  for (size_t k = 1; k < n; ++k)
    Placement.Put(Ring[(Shared + k) % n],
                  center + Rotated(a - center, 2 * kPi * double(k) / double(n)));
}

// Places one run of unplaced ring atoms between its placed ends on the less crowded side.
void PlaceRun(const TAtomSet& Run, int32_t A, int32_t B, TPlacement& Placement) {
  const TPoint pa = Placement.At(A), pb = Placement.At(B);
  const TPoint along = pb - pa;
  TPoint normal =
      Length(along) < 1e-9 ? TPoint{0, 1} : TPoint{-along.Y, along.X} * (1.0 / Length(along));
  TLayout best;
  double bestCrowding = 0.0;
  for (TPoint side : {normal, normal * -1.0}) {
    TLayout candidate = ArcPositions(pa, pb, Run.size(), side);
    const double crowding = Crowding(Placement, Run, candidate, {A, B});
    if (best.empty() || crowding < bestCrowding) {
      best = std::move(candidate);
      bestCrowding = crowding;
    }
  }
  for (size_t i = 0; i < Run.size(); ++i) Placement.Put(Run[i], best[i]);
}

// The placed neighbours a spiro ring turns away from: the ring atoms bonded to the shared atom.
TAtomSet PlacedNeighboursInRings(const std::vector<TAtomSet>& Rings, int32_t Atom) {
  TAtomSet found;
  for (const TAtomSet& ring : Rings)
    for (size_t i = 0; i < ring.size(); ++i)
      if (ring[i] == Atom) {
        found.push_back(ring[(i + 1) % ring.size()]);
        found.push_back(ring[(i + ring.size() - 1) % ring.size()]);
      }
  return found;
}

void PlaceRing(const std::vector<TAtomSet>& Rings, const TAtomSet& Ring, TPlacement& Placement) {
  const size_t n = Ring.size();
  std::vector<size_t> placed;
  for (size_t i = 0; i < n; ++i)
    if (Placement.IsPlaced(Ring[i])) placed.push_back(i);
  if (placed.empty()) return PlacePolygon(Ring, Placement);
  if (placed.size() == 1)
    return PlaceSpiro(Ring, placed[0], PlacedNeighboursInRings(Rings, Ring[placed[0]]), Placement);
  for (size_t k = 0; k < placed.size(); ++k) {
    const size_t from = placed[k], to = placed[(k + 1) % placed.size()];
    TAtomSet run;
    for (size_t i = (from + 1) % n; i != to; i = (i + 1) % n) run.push_back(Ring[i]);
    if (!run.empty()) PlaceRun(run, Ring[from], Ring[to], Placement);
  }
}

size_t PlacedCount(const TAtomSet& Ring, const TPlacement& Placement) {
  return static_cast<size_t>(
      std::count_if(Ring.begin(), Ring.end(), [&](int32_t a) { return Placement.IsPlaced(a); }));
}

// The ring to start from: the one sharing most atoms with other rings, then the largest.
size_t StartRing(const std::vector<TAtomSet>& Rings, const std::vector<int32_t>& RingCount) {
  const auto shared = [&](const TAtomSet& ring) {
    return std::count_if(ring.begin(), ring.end(),
                         [&](int32_t a) { return RingCount[static_cast<size_t>(a)] > 1; });
  };
  size_t best = 0;
  for (size_t r = 1; r < Rings.size(); ++r) {
    const auto have = std::make_pair(shared(Rings[r]), Rings[r].size());
    if (have > std::make_pair(shared(Rings[best]), Rings[best].size())) best = r;
  }
  return best;
}

// The next ring: most atoms already placed, then the smallest; none once all are done.
std::optional<size_t> NextRing(const std::vector<TAtomSet>& Rings, const std::vector<bool>& Done,
                               const TPlacement& Placement) {
  std::optional<size_t> best;
  for (size_t r = 0; r < Rings.size(); ++r) {
    if (Done[r]) continue;
    const size_t placed = PlacedCount(Rings[r], Placement);
    if (!best || placed > PlacedCount(Rings[*best], Placement) ||
        (placed == PlacedCount(Rings[*best], Placement) && Rings[r].size() < Rings[*best].size()))
      best = r;
  }
  return best;
}

}  // namespace

double Crowding(const TPlacement& Placement, const TAtomSet& Moved, const TLayout& Candidate,
                const TAtomSet& Ignored) {
  std::vector<bool> skip(Placement.Pos.size());
  for (const TAtomSet* atoms : {&Moved, &Ignored})
    for (int32_t a : *atoms) skip[static_cast<size_t>(a)] = true;
  double sum = 0.0;
  for (size_t i = 0; i < Moved.size(); ++i) {
    for (size_t j = 0; j < Placement.Pos.size(); ++j)
      if (Placement.Placed[j] && !skip[j])
        sum += PairCrowding(Length(Candidate[i] - Placement.Pos[j]));
    for (size_t k = i + 1; k < Moved.size(); ++k)
      sum += PairCrowding(Length(Candidate[i] - Candidate[k]));
  }
  return sum;
}

void PlaceRingSystem(const std::vector<TAtomSet>& Rings, TPlacement& Placement) {
  if (Rings.empty()) return;
  std::vector<int32_t> ringCount(Placement.Pos.size());
  for (const TAtomSet& ring : Rings)
    for (int32_t a : ring) ++ringCount[static_cast<size_t>(a)];
  std::vector<bool> done(Rings.size());
  size_t next = StartRing(Rings, ringCount);
  for (;;) {
    PlaceRing(Rings, Rings[next], Placement);
    done[next] = true;
    const std::optional<size_t> following = NextRing(Rings, done, Placement);
    if (!following) break;
    next = *following;
  }
}

}  // namespace bex::depict
