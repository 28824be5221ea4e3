// Layout relaxation: a randomised hill climb on the atom coordinates that keeps a move when the
// layout score (spread-out atoms, bonds of the ideal length, 120-degree angles) does not drop.
#include <algorithm>
#include <cmath>
#include <limits>

#include "display/BEX_ChemGrph.h"
#include "platform/SysUtils.h"

namespace bex {

namespace {

constexpr int32_t kTrialsPerAtom = 100;
// The distance between the outer atoms of a 120-degree angle, in bond lengths.
constexpr double kAngleSpan = 1.732;

double Distance(const TCTab& Table, int32_t At1, int32_t At2) {
  double Sum = 0;
  for (int32_t Dim = 1; Dim <= 3; ++Dim) {
    const double D = double(Table.GetCoords(At1, Dim)) - Table.GetCoords(At2, Dim);
    Sum += D * D;
  }
  return std::sqrt(Sum);
}

double Penalty(double Actual, double Wanted) {
  return 0.5 * (Actual - Wanted) * (Actual - Wanted);
}

// The penalty of the angles Far-Center-k for every neighbour k of Center other than Far.
double AnglePenalty(const TCTab& Table, int32_t Center, int32_t Far, double IdealDist) {
  double Sum = 0;
  for (int32_t Slot = 1; Slot <= kMaxConn; ++Slot) {
    const int32_t k = Table.GetConnTo(Center, Slot);
    if (k != 0 && k != Far) Sum += Penalty(Distance(Table, Far, k), kAngleSpan * IdealDist);
  }
  return Sum;
}

// A random step of -Range..Range-1 scaled by Factor; the range is capped so that doubling it
// cannot overflow.
double RandomStep(int32_t Range, double Factor) {
  const int32_t Capped = std::min(Range, std::numeric_limits<int32_t>::max() / 2);
  return (Random(2 * Capped) - Capped) * Factor;
}

void MoveAtomAtRandom(TCTab& Table, int32_t IdealDist, double Factor) {
  const int32_t AtIx = Random(Table.GetNAtoms()) + 1;
  const double dx = RandomStep(IdealDist, Factor);
  const double dy = RandomStep(IdealDist, Factor);
  Table.SetCoords(AtIx, 1, static_cast<float>(Table.GetCoords(AtIx, 1) + dx));
  Table.SetCoords(AtIx, 2, static_cast<float>(Table.GetCoords(AtIx, 2) + dy));
}

}  // namespace

double TChemGraph::ShapeScore(double IdealDist) const {
  const TCTab& Table = *Structure;
  double Score = 0;
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i) {
    for (int32_t j = i + 1; j <= Table.GetNAtoms(); ++j) {
      const double D = Distance(Table, i, j);
      if (Table.CheckConnect(i, j) == 0) {
        Score += D;
        continue;
      }
      Score -= Penalty(D, IdealDist);
      Score -= AnglePenalty(Table, i, j, IdealDist);
      Score -= AnglePenalty(Table, j, i, IdealDist);
    }
  }
  return Score;
}

void TChemGraph::OptimizeMolShape(int32_t IdealDist) {
  // A negative length has no meaning as a step range; leave the drawing as it is.
  if (IdealDist < 0) return;
  const int32_t N = Structure->GetNAtoms();
  TCTab Accepted;
  Accepted.CopyFrom(*Structure);
  double Best = ShapeScore(IdealDist);
  for (int32_t Trial = 1; Trial <= kTrialsPerAtom * N; ++Trial) {
    // The step factor falls through 0 at trial 110 and then grows negative: late trials take
    // large steps, which lets loose atoms drift far out.
    const double Factor = (110 - Trial) / 100.0;
    MoveAtomAtRandom(*Structure, IdealDist, Factor);
    if (Trial % 2 == 0) MoveAtomAtRandom(*Structure, IdealDist, Factor);
    const double Score = ShapeScore(IdealDist);
    if (Score >= Best) {
      Best = Score;
      Accepted.CopyFrom(*Structure);
    } else {
      Structure->CopyFrom(Accepted);
    }
  }
}

}  // namespace bex
