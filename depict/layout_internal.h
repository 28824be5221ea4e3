// Shared pieces of the 2D layout: plane geometry, the bond graph the layout works on, and the
// steps (rings, growth along chains, polishing) that the entry point in layout2d.cpp runs.
#pragma once

#include <cmath>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "ctab/BEX_cstruct.h"

namespace bex::depict {

struct TPoint {
  double X = 0.0;
  double Y = 0.0;
};

inline TPoint operator+(TPoint A, TPoint B) {
  return {A.X + B.X, A.Y + B.Y};
}
inline TPoint operator-(TPoint A, TPoint B) {
  return {A.X - B.X, A.Y - B.Y};
}
inline TPoint operator*(TPoint A, double F) {
  return {A.X * F, A.Y * F};
}
inline double Dot(TPoint A, TPoint B) {
  return A.X * B.X + A.Y * B.Y;
}
inline double Cross(TPoint A, TPoint B) {
  return A.X * B.Y - A.Y * B.X;
}
// Layout coordinates stay within a few hundred bond lengths, far from where the square could
// overflow, so the plain root serves; std::hypot's care costs more than the rest of a polish step.
inline double Length(TPoint A) {
  return std::sqrt(Dot(A, A));
}
inline double AngleOf(TPoint A) {
  return std::atan2(A.Y, A.X);
}
inline TPoint UnitAt(double Angle) {
  return {std::cos(Angle), std::sin(Angle)};
}
inline TPoint Rotated(TPoint A, double Angle) {
  const double c = std::cos(Angle), s = std::sin(Angle);
  return {A.X * c - A.Y * s, A.X * s + A.Y * c};
}
/// A reflected across the line through the origin along the unit vector Axis.
inline TPoint Mirrored(TPoint A, TPoint Axis) {
  return Axis * (2 * Dot(A, Axis)) - A;
}

using TAtomSet = std::vector<int32_t>;
/// Positions in bond lengths, one per atom (0-based).
using TLayout = std::vector<TPoint>;

/// The bonds of a table as an undirected graph on atoms 0..N-1: a bond counts when either atom
/// lists it, so tables with one-sided neighbour lists lay out as they draw.
struct TGraph {
  std::vector<TAtomSet> Adj;  ///< neighbours in ascending order
  std::vector<bool> Linear;   ///< atoms whose two bonds belong on one line (=C= and -C#)

  int32_t Size() const { return static_cast<int32_t>(Adj.size()); }
  bool Bonded(int32_t A, int32_t B) const;
  /// True when A and B have a neighbour in common.
  bool Geminal(int32_t A, int32_t B) const;
};

TGraph BuildGraph(const TCTab& Table);
/// The connected pieces, each in ascending atom order, ordered by their lowest atom.
std::vector<TAtomSet> Components(const TGraph& Graph);
using TBond = std::pair<int32_t, int32_t>;
/// The bonds on no cycle (their removal splits a piece), lower atom first.
std::vector<TBond> ChainBonds(const TGraph& Graph);
/// For every bond that lies on a cycle, the shortest cycle through it (each cycle once), as
/// atoms in ring order.
std::vector<TAtomSet> LayoutRings(const TGraph& Graph);
/// The atoms reachable from From without passing the bond From-Blocked.
TAtomSet SideOf(const TGraph& Graph, int32_t From, int32_t Blocked);

/// A layout under construction.
struct TPlacement {
  TLayout Pos;
  std::vector<bool> Placed;

  explicit TPlacement(int32_t N) : Pos(static_cast<size_t>(N)), Placed(static_cast<size_t>(N)) {}
  void Put(int32_t Atom, TPoint At) {
    Pos[static_cast<size_t>(Atom)] = At;
    Placed[static_cast<size_t>(Atom)] = true;
  }
  bool IsPlaced(int32_t Atom) const { return Placed[static_cast<size_t>(Atom)]; }
  TPoint At(int32_t Atom) const { return Pos[static_cast<size_t>(Atom)]; }
};

/// How crowded Candidate positions of the atoms Moved are among the placed atoms other than
/// Ignored: larger when atoms come close.
double Crowding(const TPlacement& Placement, const TAtomSet& Moved, const TLayout& Candidate,
                const TAtomSet& Ignored);

/// The candidate with the lowest Score (the first of equals); Candidates must not be empty.
template <typename TCandidate, typename TScore>
TCandidate LeastOf(std::vector<TCandidate> Candidates, TScore Score) {
  size_t best = 0;
  double bestScore = 0.0;
  for (size_t i = 0; i < Candidates.size(); ++i) {
    const double score = Score(Candidates[i]);
    if (i == 0 || score < bestScore) std::tie(best, bestScore) = std::make_pair(i, score);
  }
  return std::move(Candidates[best]);
}

/// Lays out one ring system (Rings: the cycles of the system) in its own frame: polygons fused
/// along shared bonds, bridges as arcs, spiro rings turned away from their shared atom.
void PlaceRingSystem(const std::vector<TAtomSet>& Rings, TPlacement& Placement);

/// Grows the layout outward from the atoms already placed, in the order of Queue: chains as
/// zigzags, substituents spread round each atom, ring systems (their own layouts in Systems,
/// SystemOf[atom] the system index or -1) attached whole.
void GrowFrom(const TGraph& Graph, const std::vector<TLayout>& Systems,
              const std::vector<int32_t>& SystemOf, TAtomSet Queue, TPlacement& Placement);

/// Removes crowding and crossings of one placed piece: mirrors branches across their bonds,
/// then relaxes bond lengths and close contacts, keeping only what helps.
void Polish(const TGraph& Graph, const TAtomSet& Piece, const std::vector<TBond>& Chain,
            TLayout& Pos);

}  // namespace bex::depict
