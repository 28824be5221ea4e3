// The search by mass without walking every combination. The odometer visits count vectors in
// falling lexicographic order, so the next fit from a state is the largest fitting vector not
// above it. A depth-first search finds it: leading counts whose sum cannot reach the target
// whatever the rest holds are skipped, and the trailing elements come from a table of their
// partial sums. Pruning and look-up only narrow the candidates, with a margin far wider than
// any rounding; each candidate is then judged on its total formed exactly as the fit test
// defines it (left to right, the leading part being the very prefix sums kept on the way down).
#include "formula/mass_search_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bex {

namespace {

// Counts are 0..255; bounds beyond this many are as good as unbounded.
constexpr int32_t kCountLimit = 1000;
// The table of trailing elements never holds more entries than this.
constexpr double kMaxInnerEntries = 65536;
// Relative widening of the target window: far above the rounding of 40 double operations.
constexpr double kRelativeMargin = 1e-9;

int32_t Span(const TSearchBox& Box, int32_t k) {
  return Box.high[k] - Box.low[k] + 1;
}

// Largest count c with c <= X, plus one against rounding; NaN leaves the bound open.
int32_t CountAtMost(double X) {
  if (!(X < kCountLimit)) return kCountLimit;
  if (!(X > -kCountLimit)) return -kCountLimit;
  return static_cast<int32_t>(std::floor(X)) + 1;
}

// Smallest count c with c >= X, minus one against rounding; NaN leaves the bound open.
int32_t CountAtLeast(double X) {
  if (!(X > -kCountLimit)) return -kCountLimit;
  if (!(X < kCountLimit)) return kCountLimit;
  return static_cast<int32_t>(std::ceil(X)) - 1;
}

}  // namespace

bool TSearchTarget::Fits(double total) const {
  return nominal ? total == nominalMass : std::abs(total - mass) < tol;
}

bool StepDown(const TSearchBox& Box, TSearchCounts& Counts, int32_t First) {
  for (int32_t k = Box.n - 1; k >= First; --k) {
    if (--Counts[k] >= Box.low[k]) return true;
    Counts[k] = Box.high[k];
  }
  return false;
}

struct TMassSearchPlan::TQuery {
  const TSearchTarget& target;
  const TSearchCounts& from;
  double low = 0.0;  // every fitting total lies within [low, high]
  double high = 0.0;
  TSearchCounts current{};
};

TMassSearchPlan::TMassSearchPlan(const TSearchBox& Box) : FBox(Box) {
  double restMin = 0.0;
  double restMax = 0.0;
  for (int32_t k = FBox.n - 1; k >= 0; --k) {
    FRestMin[k] = restMin;
    FRestMax[k] = restMax;
    FInverseWeight[k] = FBox.weight[k] > 0.0 ? 1.0 / FBox.weight[k] : 0.0;  // used only above 0
    const double atLow = FBox.weight[k] * FBox.low[k];
    const double atHigh = FBox.weight[k] * FBox.high[k];
    restMin += std::min(atLow, atHigh);
    restMax += std::max(atLow, atHigh);
  }
  FSumScale = std::max(std::abs(restMin), std::abs(restMax));
  ChooseSplit();
  BuildInnerTable();
}

// Tabulates the longest run of trailing elements with at most about the square root of all
// combinations, so that neither the enumerated part nor the table dominates.
void TMassSearchPlan::ChooseSplit() {
  double all = 1.0;
  for (int32_t k = 0; k < FBox.n; ++k) all *= Span(FBox, k);
  const double limit = std::min(kMaxInnerEntries, std::sqrt(all));
  FSplit = FBox.n - 1;
  double size = Span(FBox, FSplit);
  while (FSplit > 0 && size * Span(FBox, FSplit - 1) <= limit) size *= Span(FBox, --FSplit);
  uint32_t stride = 1;
  for (int32_t k = FBox.n - 1; k >= FSplit; --k) {
    FStride[k] = stride;
    stride *= static_cast<uint32_t>(Span(FBox, k));
  }
  FInnerSize = stride;
}

void TMassSearchPlan::BuildInnerTable() {
  std::vector<double> sums(FInnerSize);
  TSearchCounts counts = FBox.high;
  for (double& sum : sums) {
    sum = 0.0;
    for (int32_t k = FSplit; k < FBox.n; ++k) sum = sum + FBox.weight[k] * counts[k];
    StepDown(FBox, counts, FSplit);
  }
  const auto [lowest, highest] = std::minmax_element(sums.begin(), sums.end());
  FSumMin = *lowest;
  FSumMax = *highest;
  const uint32_t buckets = 4 * FInnerSize;
  // All sums equal: everything goes to the first bucket.
  FBucketsPerUnit = FSumMax > FSumMin ? buckets / (FSumMax - FSumMin) : 0.0;
  FBucketCount = static_cast<int32_t>(buckets);

  // Counting sort by bucket; ranks stay ascending within a bucket.
  FBucketStart.assign(buckets + 1, 0);
  for (double sum : sums) ++FBucketStart[static_cast<size_t>(BucketOf(sum)) + 1];
  for (size_t b = 1; b <= buckets; ++b) FBucketStart[b] += FBucketStart[b - 1];
  FInner.resize(FInnerSize);
  std::vector<uint32_t> fill(FBucketStart.begin(), FBucketStart.end() - 1);
  for (uint32_t rank = 0; rank < FInnerSize; ++rank) {
    const size_t bucket = static_cast<size_t>(BucketOf(sums[rank]));
    FInner[fill[bucket]++] = {sums[rank], rank};
  }
}

// Sum lies within [FSumMin, FSumMax].
int32_t TMassSearchPlan::BucketOf(double Sum) const {
  return std::min(static_cast<int32_t>((Sum - FSumMin) * FBucketsPerUnit), FBucketCount - 1);
}

uint32_t TMassSearchPlan::RankOf(const TSearchCounts& Counts) const {
  int64_t rank = 0;
  for (int32_t k = FSplit; k < FBox.n; ++k)
    rank += static_cast<int64_t>(FBox.high[k] - Counts[k]) * FStride[k];
  return static_cast<uint32_t>(std::clamp<int64_t>(rank, 0, FInnerSize));
}

void TMassSearchPlan::DecodeRank(uint32_t Rank, TSearchCounts& Counts) const {
  for (int32_t k = FSplit; k < FBox.n; ++k) {
    const uint32_t span = static_cast<uint32_t>(Span(FBox, k));
    Counts[k] = FBox.high[k] - static_cast<int32_t>(Rank / FStride[k] % span);
  }
}

bool TMassSearchPlan::FindFrom(const TSearchTarget& Target, const TSearchCounts& From,
                               TSearchCounts& Fit) const {
  double center = Target.nominalMass;
  double halfWidth = 0.5;  // nominal totals are whole numbers
  if (!Target.nominal) {
    if (!(Target.tol > 0.0) || !std::isfinite(Target.mass)) return false;  // nothing can fit
    center = Target.mass;
    halfWidth = Target.tol;
  }
  TQuery query{Target, From};
  const double margin = kRelativeMargin * (1.0 + std::abs(center) + FSumScale);
  query.low = center - halfWidth - margin;
  query.high = center + halfWidth + margin;
  if (!SearchOuter(query, 0, 0.0, 0, true)) return false;
  Fit = query.current;
  return true;
}

// The tabulated tails whose partial sum lands near the window lie in a run of buckets; most
// runs are empty, so this test stays small enough to be inlined into the loop above.
inline bool TMassSearchPlan::SearchInner(TQuery& Query, double Prefix, int32_t Plaus,
                                         bool Tight) const {
  const double low = Query.low - Prefix;
  const double high = Query.high - Prefix;
  if (!(high >= FSumMin && low <= FSumMax)) return false;
  const uint32_t first = FBucketStart[static_cast<size_t>(BucketOf(std::max(low, FSumMin)))];
  const uint32_t end = FBucketStart[static_cast<size_t>(BucketOf(std::min(high, FSumMax))) + 1];
  return first != end && PickInner(Query, first, end, Prefix, Plaus, Tight);
}

// Tries the counts of element Level from the highest allowed downwards. While Tight, the
// counts before Level equal those of From, so this one may not exceed From's either.
bool TMassSearchPlan::SearchOuter(TQuery& Query, int32_t Level, double Prefix, int32_t Plaus,
                                  bool Tight) const {
  if (Level == FSplit) return SearchInner(Query, Prefix, Plaus, Tight);
  const double weight = FBox.weight[Level];
  int32_t top = Tight ? std::min(Query.from[Level], FBox.high[Level]) : FBox.high[Level];
  int32_t bottom = FBox.low[Level];
  if (weight > 0.0) {  // only counts that leave the rest a chance to reach the window
    const double perWeight = FInverseWeight[Level];
    top = std::min(top, CountAtMost((Query.high - Prefix - FRestMin[Level]) * perWeight));
    bottom = std::max(bottom, CountAtLeast((Query.low - Prefix - FRestMax[Level]) * perWeight));
  }
  for (int32_t count = top; count >= bottom; --count) {
    Query.current[Level] = count;
    if (SearchOuter(Query, Level + 1, Prefix + weight * count,
                    Plaus + FBox.plausTerm[Level] * count, Tight && count == Query.from[Level]))
      return true;
  }
  return false;
}

// Among the entries [First, End) with a partial sum in the window, the one first in the
// odometer's order (lowest rank) that truly fits.
bool TMassSearchPlan::PickInner(TQuery& Query, uint32_t First, uint32_t End, double Prefix,
                                int32_t Plaus, bool Tight) const {
  const double low = Query.low - Prefix;
  const double high = Query.high - Prefix;
  const uint32_t firstRank = Tight ? RankOf(Query.from) : 0;
  uint32_t best = std::numeric_limits<uint32_t>::max();
  for (uint32_t i = First; i < End; ++i) {
    const TInnerEntry& entry = FInner[i];
    if (entry.sum < low || entry.sum > high || entry.rank < firstRank || entry.rank >= best)
      continue;
    DecodeRank(entry.rank, Query.current);
    if (Confirms(Query.target, Query.current, Prefix, Plaus)) best = entry.rank;
  }
  if (best == std::numeric_limits<uint32_t>::max()) return false;
  DecodeRank(best, Query.current);
  return true;
}

bool TMassSearchPlan::Confirms(const TSearchTarget& Target, const TSearchCounts& Counts,
                               double Prefix, int32_t Plaus) const {
  double total = Prefix;
  for (int32_t k = FSplit; k < FBox.n; ++k) {
    total = total + FBox.weight[k] * Counts[k];
    Plaus += FBox.plausTerm[k] * Counts[k];
  }
  return Target.Fits(total) && (!Target.checkPlausibility || Plaus <= 2);
}

const TMassSearchPlan& TFormulaSearchCache::PlanFor(const TSearchBox& Box, bool Nominal) {
  std::unique_ptr<TMassSearchPlan>& plan = FPlans[Nominal ? 1 : 0];
  if (!plan || !(plan->Box() == Box)) plan = std::make_unique<TMassSearchPlan>(Box);
  return *plan;
}

}  // namespace bex
