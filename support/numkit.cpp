// Numeric kit: scanning, sorting and the principal component analysis behind the rotation onto
// principal axes (Eigen's self-adjoint solver on the covariance matrix).
#include "support/numkit.h"

#include <Eigen/Dense>
#include <algorithm>
#include <limits>
#include <numeric>

namespace bex {

int32_t ScanDecimal(const std::string& Text, int32_t& Pos) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  int64_t value = 0;
  // A Pos below 1 or beyond the text reads no digit, so 0 comes back and Pos stays.
  while (Pos >= 1 && static_cast<size_t>(Pos) <= Text.size()) {
    const char c = Text[static_cast<size_t>(Pos) - 1];
    if (c < '0' || c > '9') break;
    // Clamping at each step keeps value at most 2147483647, so value * 10 + 9 always fits in int64
    // and later digits are still consumed. Example: "x123y" with Pos 2 gives 123 and Pos 5.
    value = std::min(kMax, value * 10 + (c - '0'));
    ++Pos;
  }
  return static_cast<int32_t>(value);
}

void SortArray(std::span<int32_t> Values, bool Ascending) {
  if (Ascending)
    std::stable_sort(Values.begin(), Values.end());
  else
    std::stable_sort(Values.begin(), Values.end(), std::greater<>());
}

void SortArray(bool Ascending, TDoubleArray& Values, TIntArray& Index) {
  Index.resize(Values.size());
  // Index holds 1-based positions, and the comparator reads the values through them. Example: {3,
  // 1, 2} ascending gives Index {2, 3, 1} and Values {1, 2, 3}.
  std::iota(Index.begin(), Index.end(), 1);
  std::stable_sort(Index.begin(), Index.end(), [&](int32_t a, int32_t b) {
    const double va = Values[static_cast<size_t>(a) - 1];
    const double vb = Values[static_cast<size_t>(b) - 1];
    return Ascending ? va < vb : va > vb;
  });
  // The sorted values go into a separate array because the comparator reads Values during the
  // sort; Values is replaced only afterwards.
  TDoubleArray sorted(Values.size());
  for (size_t i = 0; i < Index.size(); ++i) sorted[i] = Values[static_cast<size_t>(Index[i]) - 1];
  Values.swap(sorted);
}

int32_t SortIntoArray(std::span<double> Values, bool, bool, double Value) {
  // The negated test also rejects a NaN Value. The search leaves out the last element, which is
  // dropped anyway. Example: {1, 3, 5} with Value 3 gives upper_bound index 2 and then {1, 3, 3},
  // returning 2.
  if (Values.empty() || !(Value < Values.back())) return -1;
  const auto at = std::upper_bound(Values.begin(), Values.end() - 1, Value);
  std::move_backward(at, Values.end() - 1, Values.end());
  *at = Value;
  return static_cast<int32_t>(at - Values.begin());
}

void InsertIntoArray(std::span<int32_t> Values, int32_t Value, int32_t Pos) {
  // A negative Pos or one at or past the end leaves the array untouched.
  if (Pos < 0 || static_cast<size_t>(Pos) >= Values.size()) return;
  const auto at = Values.begin() + Pos;
  std::move_backward(at, Values.end() - 1, Values.end());
  *at = Value;
}

void TMatrix::Resize(int32_t Cols, int32_t Rows) {
  FCols = std::max(Cols, 0);
  FRows = std::max(Rows, 0);
  // Storage is row by row, at index (Row-1)*FCols + (Col-1); any earlier contents are discarded.
  FData.assign(static_cast<size_t>(FCols) * static_cast<size_t>(FRows), 0.0);
}

bool TMatrix::Contains(int32_t Col, int32_t Row) const {
  return Col >= 1 && Col <= FCols && Row >= 1 && Row <= FRows;
}

void TMatrix::SetVal(int32_t Col, int32_t Row, double Value) {
  if (Contains(Col, Row))
    FData[static_cast<size_t>(Row - 1) * static_cast<size_t>(FCols) + (Col - 1)] = Value;
}

double TMatrix::GetVal(int32_t Col, int32_t Row) const {
  if (!Contains(Col, Row)) return 0.0;
  return FData[static_cast<size_t>(Row - 1) * static_cast<size_t>(FCols) + (Col - 1)];
}

namespace {
// Eigenvectors of the latest analysis, one column per component, strongest first.
thread_local Eigen::MatrixXd lastEigenvectors;

Eigen::MatrixXd CentredBlock(const TMatrix& Data, int32_t FirstCol, int32_t LastCol,
                             int32_t FirstRow, int32_t LastRow) {
  Eigen::MatrixXd block(LastRow - FirstRow + 1, LastCol - FirstCol + 1);
  for (int32_t r = FirstRow; r <= LastRow; ++r)
    for (int32_t c = FirstCol; c <= LastCol; ++c)
      block(r - FirstRow, c - FirstCol) = Data.GetVal(c, r);
  // Each column has its mean subtracted, so every variable is centred on 0 before the product
  // below.
  block.rowwise() -= block.colwise().mean();
  return block;
}
}  // namespace

bool CalcPrincComp(const TMatrix& Data, int32_t FirstCol, int32_t LastCol, int32_t FirstRow,
                   int32_t LastRow, int32_t /*Mode*/) {
  // An early false leaves the result of the previous successful analysis in place for
  // GetEigenResult.
  if (FirstCol < 1 || FirstRow < 1 || LastCol > Data.NrOfColumns() || LastRow > Data.NrOfRows() ||
      FirstCol > LastCol || FirstRow > LastRow)
    return false;
  const Eigen::MatrixXd centred = CentredBlock(Data, FirstCol, LastCol, FirstRow, LastRow);
  // The product is not divided by the observation count; such a factor scales the eigenvalues but
  // leaves the eigenvectors, the only part kept, unchanged.
  const Eigen::MatrixXd covariance = centred.transpose() * centred;
  // A NaN or infinite entry in the data is rejected here, before the solver runs.
  if (!covariance.allFinite()) return false;
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> solver(covariance);
  if (solver.info() != Eigen::Success) return false;
  // The solver sorts eigenvalues ascending; the strongest component comes first here.
  lastEigenvectors = solver.eigenvectors().rowwise().reverse();
  return true;
}

double GetEigenResult(int32_t Component, int32_t Variable) {
  // Component indexes a column of the stored result and Variable a row; before any successful
  // analysis both counts are 0, so every call returns 0.0.
  if (Component < 1 || Variable < 1 || Component > lastEigenvectors.cols() ||
      Variable > lastEigenvectors.rows())
    return 0.0;
  return lastEigenvectors(Variable - 1, Component - 1);
}

}  // namespace bex
