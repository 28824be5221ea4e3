// Polishing a placed piece: branches mirrored across their bonds where that removes clashes or
// crossings, then a relaxation of bond lengths and close contacts, each kept only when the
// layout improves.
#include <algorithm>

#include "depict/layout_internal.h"

namespace bex::depict {

namespace {

constexpr double kContact = 1.0;  // unbonded atoms closer than this (bond lengths) clash
// Atoms with a shared neighbour may come closer: an angular methyl between three ring bonds
// stands one bond length from two of its neighbour's neighbours.
constexpr double kGeminalContact = 0.75;
// Closer than this, any two atoms are far worse than a stretched bond or a crossing.
constexpr double kMinApart = 0.5;
constexpr double kCrossingWeight = 4.0;
constexpr int32_t kFlipPasses = 4;
constexpr int32_t kRelaxSteps = 200;

// An unbonded pair of atoms and the distance below which they clash.
struct TContact {
  int32_t A, B;
  double Clash;
};

// One piece with the bonds and atom pairs the polishing weighs.
struct TPiece {
  const TGraph& Graph;
  const TAtomSet& Atoms;
  std::vector<TBond> Bonds;
  std::vector<TContact> Contacts;
};

TPiece MakePiece(const TGraph& Graph, const TAtomSet& Atoms) {
  TPiece piece{Graph, Atoms, {}, {}};
  for (size_t i = 0; i < Atoms.size(); ++i)
    for (size_t k = i + 1; k < Atoms.size(); ++k) {
      const int32_t a = Atoms[i], b = Atoms[k];
      if (Graph.Bonded(a, b))
        piece.Bonds.push_back({a, b});
      else
        piece.Contacts.push_back({a, b, Graph.Geminal(a, b) ? kGeminalContact : kContact});
    }
  return piece;
}

double DistanceOf(const TLayout& Pos, int32_t A, int32_t B) {
  return Length(Pos[static_cast<size_t>(A)] - Pos[static_cast<size_t>(B)]);
}

bool Crosses(TPoint A, TPoint B, TPoint C, TPoint D) {
  const double d1 = Cross(B - A, C - A), d2 = Cross(B - A, D - A);
  const double d3 = Cross(D - C, A - C), d4 = Cross(D - C, B - C);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

int32_t CountCrossings(const std::vector<TBond>& Bonds, const TLayout& Pos) {
  int32_t count = 0;
  for (size_t i = 0; i < Bonds.size(); ++i)
    for (size_t k = i + 1; k < Bonds.size(); ++k) {
      const auto [a, b] = Bonds[i];
      const auto [c, d] = Bonds[k];
      if (a == c || a == d || b == c || b == d) continue;
      count += Crosses(Pos[static_cast<size_t>(a)], Pos[static_cast<size_t>(b)],
                       Pos[static_cast<size_t>(c)], Pos[static_cast<size_t>(d)]);
    }
  return count;
}

// Clashes of unbonded atoms and bond crossings; 0 for a clean layout.
double Badness(const TPiece& Piece, const TLayout& Pos) {
  double sum = kCrossingWeight * CountCrossings(Piece.Bonds, Pos);
  for (const TContact& c : Piece.Contacts) {
    const double d = DistanceOf(Pos, c.A, c.B);
    if (d < c.Clash) sum += (c.Clash - d) * (c.Clash - d) * 10.0;
    if (d < kMinApart) sum += (kMinApart - d) * 100.0;
  }
  return sum;
}

// The layout with the smaller side of the chain bond A-B mirrored across the bond; empty when
// that would change nothing.
TLayout Flipped(const TPiece& Piece, int32_t A, int32_t B, const TLayout& Pos) {
  TAtomSet side = SideOf(Piece.Graph, B, A);
  int32_t pivot = A;
  if (side.size() * 2 > Piece.Atoms.size())
    std::tie(side, pivot) = std::make_pair(SideOf(Piece.Graph, A, B), B);
  const TPoint origin = Pos[static_cast<size_t>(pivot)];
  const TPoint along = Pos[static_cast<size_t>(pivot == A ? B : A)] - origin;
  if (side.size() < 2 || Length(along) < 1e-9) return {};
  TLayout trial = Pos;
  for (int32_t s : side)
    trial[static_cast<size_t>(s)] =
        origin + Mirrored(Pos[static_cast<size_t>(s)] - origin, along * (1.0 / Length(along)));
  return trial;
}

// Mirrors branches across their chain bonds while that lowers the badness.
void FlipBranches(const TPiece& Piece, const std::vector<TBond>& Chain, TLayout& Pos) {
  double current = Badness(Piece, Pos);
  for (int32_t pass = 0; pass < kFlipPasses && current > 0.0; ++pass) {
    bool improved = false;
    for (const auto& [a, b] : Chain) {
      if (!std::binary_search(Piece.Atoms.begin(), Piece.Atoms.end(), a)) continue;
      TLayout trial = Flipped(Piece, a, b, Pos);
      if (trial.empty()) continue;
      const double badness = Badness(Piece, trial);
      if (badness < current - 1e-9) {
        Pos = std::move(trial);
        current = badness;
        improved = true;
      }
    }
    if (!improved) break;
  }
}

// Pairs whose distance the relaxation keeps: bonds (one bond length) and atoms with a shared
// neighbour (their distance as built, which keeps the angles).
struct TSpring {
  int32_t A, B;
  double Rest;
};

std::vector<TSpring> Springs(const TGraph& Graph, const TAtomSet& Piece, const TLayout& Pos) {
  std::vector<TSpring> springs;
  for (int32_t a : Piece) {
    const TAtomSet& adj = Graph.Adj[static_cast<size_t>(a)];
    for (int32_t b : adj)
      if (a < b) springs.push_back({a, b, 1.0});
    for (size_t i = 0; i < adj.size(); ++i)
      for (size_t k = i + 1; k < adj.size(); ++k)
        if (!Graph.Bonded(adj[i], adj[k]))
          springs.push_back({adj[i], adj[k],
                             std::max(1.0, Length(Pos[static_cast<size_t>(adj[i])] -
                                                  Pos[static_cast<size_t>(adj[k])]))});
  }
  return springs;
}

void Pull(TLayout& Move, const TLayout& Pos, int32_t A, int32_t B, double Wanted, double Strength) {
  TPoint delta = Pos[static_cast<size_t>(B)] - Pos[static_cast<size_t>(A)];
  double d = Length(delta);
  if (d < 1e-6) {
    // Atoms on one spot part along a direction fixed by their numbers.
    delta = UnitAt(0.7 * (A + 1) + 1.3 * (B + 1)) * 1e-3;
    d = 1e-3;
  }
  const TPoint step = delta * (Strength * (d - Wanted) / d / 2);
  Move[static_cast<size_t>(A)] = Move[static_cast<size_t>(A)] + step;
  Move[static_cast<size_t>(B)] = Move[static_cast<size_t>(B)] - step;
}

void RelaxStep(const TPiece& Piece, const std::vector<TSpring>& Springs, TLayout& Pos) {
  TLayout move(Pos.size());
  for (const TSpring& s : Springs) Pull(move, Pos, s.A, s.B, s.Rest, 0.5);
  for (const TContact& c : Piece.Contacts)
    if (DistanceOf(Pos, c.A, c.B) < c.Clash * 1.2) Pull(move, Pos, c.A, c.B, c.Clash * 1.2, 0.5);
  for (int32_t a : Piece.Atoms)
    Pos[static_cast<size_t>(a)] = Pos[static_cast<size_t>(a)] + move[static_cast<size_t>(a)] * 0.5;
}

// Badness with bonds off their length counted in too, so that relaxing cannot trade a clash
// for a badly stretched bond.
double Strain(const TPiece& Piece, const TLayout& Pos) {
  double sum = Badness(Piece, Pos);
  for (const auto& [a, b] : Piece.Bonds) {
    const double d = DistanceOf(Pos, a, b);
    sum += (d - 1.0) * (d - 1.0) * 10.0;
  }
  return sum;
}

void Relax(const TPiece& Piece, TLayout& Pos) {
  const double before = Strain(Piece, Pos);
  if (before < 1e-6) return;
  TLayout trial = Pos;
  const std::vector<TSpring> springs = Springs(Piece.Graph, Piece.Atoms, Pos);
  for (int32_t step = 0; step < kRelaxSteps; ++step) RelaxStep(Piece, springs, trial);
  if (Strain(Piece, trial) < before) Pos = std::move(trial);
}

}  // namespace

void Polish(const TGraph& Graph, const TAtomSet& Piece, const std::vector<TBond>& Chain,
            TLayout& Pos) {
  const TPiece piece = MakePiece(Graph, Piece);
  FlipBranches(piece, Chain, Pos);
  Relax(piece, Pos);
}

}  // namespace bex::depict
