// The layout target: any table a host could build, one-sided and typeless bonds included, lays
// out with one finite point per atom, the same each time, without touching the bonds; stored
// in the table, the coordinates lie in the readers' range 0..32767.
#include <cmath>

#include "depict/Layout2D.h"
#include "invariants.h"
#include "layout_fuzzing.h"
#include "table_builder.h"

namespace chemdesk_fuzz {

namespace {

bool SameLayout(const std::vector<bex::TLayoutPoint>& A, const std::vector<bex::TLayoutPoint>& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (A[i].X != B[i].X || A[i].Y != B[i].Y) return false;
  return true;
}

void RequireStoredInRange(const bex::TCTab& Table) {
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i)
    for (int32_t d = 1; d <= 3; ++d) {
      const float c = Table.GetCoords(i, d);
      Require(std::isfinite(c) && c >= 0.0f && c <= 32767.0f, "stored coordinate in 0..32767");
    }
}

}  // namespace

void FuzzLayout(const uint8_t* Data, size_t Size) {
  FuzzBytes in(Data, Size);
  bex::TCTab table;
  DecodeTable(in, bex::kMaxAtoms, AtomDetail::kChemistry, table);
  const std::vector<bex::TLayoutPoint> first = bex::ComputeLayout(table);
  Require(first.size() == static_cast<size_t>(table.GetNAtoms()), "one point per atom");
  for (const bex::TLayoutPoint& p : first)
    Require(std::isfinite(p.X) && std::isfinite(p.Y), "finite layout");
  Require(SameLayout(first, bex::ComputeLayout(table)), "the same layout twice");
  bex::TCTab before;
  before.CopyFrom(table);
  bex::Compute2DCoords(table);
  RequireStoredInRange(table);
  for (int32_t i = 1; i <= table.GetNAtoms(); ++i)
    for (int32_t slot = 1; slot <= bex::kMaxConn; ++slot)
      Require(table.GetConnTo(i, slot) == before.GetConnTo(i, slot) &&
                  table.GetTypConn(i, slot) == before.GetTypConn(i, slot),
              "bonds untouched by the layout");
}

}  // namespace chemdesk_fuzz
