// Numeric kit: decimal scanning, sorting and insertion into small arrays, a 1-based matrix and
// principal component analysis. No Eigen type appears here; it stays in numkit.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/corekit.h"

namespace bex {

/// The unsigned decimal number whose digits start at the 1-based position Pos; Pos moves behind
/// the last digit. Where no digit stands it gives 0 and leaves Pos unchanged. Values beyond
/// int32 saturate at its maximum (all digits are still consumed).
int32_t ScanDecimal(const std::string& Text, int32_t& Pos);

/// Sorts Values in place, ascending or descending; equal elements keep their order.
void SortArray(std::span<int32_t> Values, bool Ascending);

/// Sorts Values in place and sets Index[i] to the 1-based position the value at i had before.
void SortArray(bool Ascending, TDoubleArray& Values, TIntArray& Index);

/// Inserts Value into the ascending array Values behind any equal elements, moving the rest one
/// place up and dropping the last. Returns the 0-based position, or -1 (nothing changed) when
/// Value is not smaller than the last element. The two flags are reserved (callers pass true).
int32_t SortIntoArray(std::span<double> Values, bool Reserved1, bool Reserved2, double Value);

/// Inserts Value at the 0-based Pos, moving the rest one place up and dropping the last;
/// a position outside the array changes nothing.
void InsertIntoArray(std::span<int32_t> Values, int32_t Value, int32_t Pos);

/// A rectangular matrix of doubles addressed by column and row, both counted from 1.
class TMatrix {
 public:
  /// Gives the matrix Cols x Rows entries, all 0; negative sizes count as 0.
  void Resize(int32_t Cols, int32_t Rows);
  /// The number of columns and of rows.
  ///@{
  int32_t NrOfColumns() const { return FCols; }
  int32_t NrOfRows() const { return FRows; }
  ///@}
  /// Stores Value; an address outside the matrix changes nothing.
  void SetVal(int32_t Col, int32_t Row, double Value);
  /// The stored value; 0.0 outside the matrix.
  double GetVal(int32_t Col, int32_t Row) const;

 private:
  bool Contains(int32_t Col, int32_t Row) const;
  int32_t FCols = 0;
  int32_t FRows = 0;
  std::vector<double> FData;
};

/// Principal components of the variables in columns FirstCol..LastCol over the observations in
/// rows FirstRow..LastRow. The data are centred (not scaled) and left unchanged; components come
/// in falling order of variance. Mode is reserved (callers pass 1). False when the ranges lie
/// outside the matrix, hold no variable or no observation, or the eigen solver fails.
bool CalcPrincComp(const TMatrix& Data, int32_t FirstCol, int32_t LastCol, int32_t FirstRow,
                   int32_t LastRow, int32_t Mode);

/// Weight of the 1-based Variable in the eigenvector of the 1-based Component from the latest
/// successful CalcPrincComp on this thread; 0.0 outside the result.
double GetEigenResult(int32_t Component, int32_t Variable);

}  // namespace bex
