// The enumeration behind TMolForm's search by mass: count vectors in a box, visited as an
// odometer counting down, and a fast way to the next one whose weighted sum fits a target.
// Internal to the formula folder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "formula/BEX_cform.h"

namespace bex {

using TSearchCounts = std::array<int32_t, kMaxFormParts>;  // 0-based: element k at [k]

/// The elements of one search: weight and count range of each, and each element's term in the
/// plausibility rule (hydrogen and halogens +1, nitrogen -1, carbon -2, others 0).
struct TSearchBox {
  int32_t n = 0;
  std::array<double, kMaxFormParts> weight{};
  TSearchCounts low{};        // never above high
  TSearchCounts high{};       // the odometer's start
  TSearchCounts plausTerm{};  // plausible when the sum of term times count is at most 2
  bool operator==(const TSearchBox&) const = default;
};

/// What counts as a fit. The total is the weighted sum of the counts formed left to right,
/// each product and each addition rounded to double.
struct TSearchTarget {
  bool nominal = false;
  double mass = 0.0;  // exact: fits when |total - mass| < tol
  double tol = 0.0;
  double nominalMass = 0;  // nominal: fits when total == nominalMass (sums are whole numbers)
  bool checkPlausibility = false;

  bool Fits(double total) const;
};

/// Steps Counts to the odometer's next combination: the last count turns fastest, and a count
/// falling below its low bound returns to its high bound. Only elements First..n-1 turn. False
/// when the enumeration ran out (those counts are then back at their high bounds).
bool StepDown(const TSearchBox& Box, TSearchCounts& Counts, int32_t First = 0);

/// A box prepared for repeated searches. The last elements are tabulated by their partial sum,
/// so the search enumerates only the leading elements and looks the rest up; every candidate
/// is confirmed by forming its total exactly as the fit test defines it.
class TMassSearchPlan {
 public:
  explicit TMassSearchPlan(const TSearchBox& Box);
  const TSearchBox& Box() const { return FBox; }

  /// The first fitting combination the odometer reaches from From (From included), in Fit;
  /// false when none is left before the enumeration runs out.
  bool FindFrom(const TSearchTarget& Target, const TSearchCounts& From, TSearchCounts& Fit) const;

 private:
  struct TInnerEntry {
    double sum;     // partial sum of the tabulated elements, formed from 0
    uint32_t rank;  // position in the odometer's order of the tabulated elements
  };
  struct TQuery;

  void ChooseSplit();
  void BuildInnerTable();
  uint32_t RankOf(const TSearchCounts& Counts) const;
  void DecodeRank(uint32_t Rank, TSearchCounts& Counts) const;
  bool SearchOuter(TQuery& Query, int32_t Level, double Prefix, int32_t Plaus, bool Tight) const;
  bool SearchInner(TQuery& Query, double Prefix, int32_t Plaus, bool Tight) const;
  bool PickInner(TQuery& Query, uint32_t First, uint32_t End, double Prefix, int32_t Plaus,
                 bool Tight) const;
  bool Confirms(const TSearchTarget& Target, const TSearchCounts& Counts, double Prefix,
                int32_t Plaus) const;
  int32_t BucketOf(double Sum) const;

  TSearchBox FBox;
  int32_t FSplit = 0;  // elements [0, FSplit) are enumerated, [FSplit, n) tabulated
  std::array<double, kMaxFormParts> FRestMin{};  // range of the sum of elements after k
  std::array<double, kMaxFormParts> FRestMax{};
  std::array<double, kMaxFormParts> FInverseWeight{};
  double FSumScale = 0.0;                         // largest magnitude a total can have
  std::array<uint32_t, kMaxFormParts> FStride{};  // rank weight of each tabulated element
  uint32_t FInnerSize = 1;                        // number of tabulated combinations
  std::vector<TInnerEntry> FInner;                // grouped by bucket of sum, rank order within
  std::vector<uint32_t> FBucketStart;             // entries of bucket b: [start[b], start[b+1])
  double FSumMin = 0.0;
  double FSumMax = 0.0;
  double FBucketsPerUnit = 0.0;
  int32_t FBucketCount = 1;
};

/// The plans of the last nominal and the last exact search of one TMolForm.
class TFormulaSearchCache {
 public:
  /// The plan for Box, rebuilt only when Box differs from the one last used for this kind.
  const TMassSearchPlan& PlanFor(const TSearchBox& Box, bool Nominal);

 private:
  std::array<std::unique_ptr<TMassSearchPlan>, 2> FPlans;
};

}  // namespace bex
