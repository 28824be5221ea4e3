// Polishing a placed piece: branches mirrored across their bonds where that removes clashes or
// crossings, then a relaxation of bond lengths and close contacts, each kept only when the
// layout improves.
#include <algorithm>

#include "depict/layout_internal.h"

namespace bex::depict {

namespace {

constexpr double kContact = 1.0;  // unbonded atoms closer than this (bond lengths) clash
constexpr double kCrossingWeight = 4.0;
constexpr int32_t kFlipPasses = 4;
constexpr int32_t kRelaxSteps = 200;

bool Crosses(TPoint A, TPoint B, TPoint C, TPoint D) {
  const double d1 = Cross(B - A, C - A), d2 = Cross(B - A, D - A);
  const double d3 = Cross(D - C, A - C), d4 = Cross(D - C, B - C);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

std::vector<TBond> BondsOf(const TGraph& Graph, const TAtomSet& Piece) {
  std::vector<TBond> bonds;
  for (int32_t a : Piece)
    for (int32_t b : Graph.Adj[static_cast<size_t>(a)])
      if (a < b) bonds.push_back({a, b});
  return bonds;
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
double Badness(const TGraph& Graph, const TAtomSet& Piece, const std::vector<TBond>& Bonds,
               const TLayout& Pos) {
  double sum = kCrossingWeight * CountCrossings(Bonds, Pos);
  for (size_t i = 0; i < Piece.size(); ++i)
    for (size_t k = i + 1; k < Piece.size(); ++k) {
      if (Graph.Bonded(Piece[i], Piece[k])) continue;
      const double d =
          Length(Pos[static_cast<size_t>(Piece[i])] - Pos[static_cast<size_t>(Piece[k])]);
      if (d < kContact) sum += (kContact - d) * (kContact - d) * 10.0;
    }
  return sum;
}

// Mirrors the smaller side of each chain bond across the bond while that lowers the badness.
void FlipBranches(const TGraph& Graph, const TAtomSet& Piece, const std::vector<TBond>& Chain,
                  const std::vector<TBond>& Bonds, TLayout& Pos) {
  double current = Badness(Graph, Piece, Bonds, Pos);
  for (int32_t pass = 0; pass < kFlipPasses && current > 0.0; ++pass) {
    bool improved = false;
    for (const auto& [a, b] : Chain) {
      if (!std::binary_search(Piece.begin(), Piece.end(), a)) continue;
      TAtomSet side = SideOf(Graph, b, a);
      int32_t pivot = a;
      if (side.size() * 2 > Piece.size())
        std::tie(side, pivot) = std::make_pair(SideOf(Graph, a, b), b);
      if (side.size() < 2) continue;
      const TPoint origin = Pos[static_cast<size_t>(pivot)];
      const TPoint along = Pos[static_cast<size_t>(pivot == a ? b : a)] - origin;
      if (Length(along) < 1e-9) continue;
      TLayout trial = Pos;
      for (int32_t s : side)
        trial[static_cast<size_t>(s)] =
            origin + Mirrored(Pos[static_cast<size_t>(s)] - origin, along * (1.0 / Length(along)));
      const double badness = Badness(Graph, Piece, Bonds, trial);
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

void RelaxStep(const TGraph& Graph, const TAtomSet& Piece, const std::vector<TSpring>& Springs,
               TLayout& Pos) {
  TLayout move(Pos.size());
  for (const TSpring& s : Springs) Pull(move, Pos, s.A, s.B, s.Rest, 0.5);
  for (size_t i = 0; i < Piece.size(); ++i)
    for (size_t k = i + 1; k < Piece.size(); ++k) {
      const int32_t a = Piece[i], b = Piece[k];
      if (Graph.Bonded(a, b) || Graph.Geminal(a, b)) continue;
      const double d = Length(Pos[static_cast<size_t>(a)] - Pos[static_cast<size_t>(b)]);
      if (d < kContact * 1.2) Pull(move, Pos, a, b, kContact * 1.2, 0.5);
    }
  for (int32_t a : Piece)
    Pos[static_cast<size_t>(a)] = Pos[static_cast<size_t>(a)] + move[static_cast<size_t>(a)] * 0.5;
}

// Badness with bonds off their length counted in too, so that relaxing cannot trade a clash
// for a badly stretched bond.
double Strain(const TGraph& Graph, const TAtomSet& Piece, const std::vector<TBond>& Bonds,
              const TLayout& Pos) {
  double sum = Badness(Graph, Piece, Bonds, Pos);
  for (const auto& [a, b] : Bonds) {
    const double d = Length(Pos[static_cast<size_t>(a)] - Pos[static_cast<size_t>(b)]);
    sum += (d - 1.0) * (d - 1.0) * 10.0;
  }
  return sum;
}

void Relax(const TGraph& Graph, const TAtomSet& Piece, const std::vector<TBond>& Bonds,
           TLayout& Pos) {
  const double before = Strain(Graph, Piece, Bonds, Pos);
  if (before < 1e-6) return;
  TLayout trial = Pos;
  const std::vector<TSpring> springs = Springs(Graph, Piece, Pos);
  for (int32_t step = 0; step < kRelaxSteps; ++step) RelaxStep(Graph, Piece, springs, trial);
  if (Strain(Graph, Piece, Bonds, trial) < before) Pos = std::move(trial);
}

}  // namespace

int32_t CrossingBonds(const TGraph& Graph, const TAtomSet& Piece, const TLayout& Pos) {
  return CountCrossings(BondsOf(Graph, Piece), Pos);
}

void Polish(const TGraph& Graph, const TAtomSet& Piece, const std::vector<TBond>& Chain,
            TLayout& Pos) {
  const std::vector<TBond> bonds = BondsOf(Graph, Piece);
  FlipBranches(Graph, Piece, Chain, bonds, Pos);
  Relax(Graph, Piece, bonds, Pos);
}

}  // namespace bex::depict
