// The classic substructure search target: the search on two small decoded tables (first byte:
// bit 0 asks for equal bond types, bits 1..4 set table fields), with the comparison and the atom
// template of the same unit. The search leaves both tables alone, marks only target atoms of the
// query's elements and only after a hit, and finds a table with plain bonds in itself.
#include <algorithm>
#include <cctype>
#include <string>

#include "invariants.h"
#include "search_fuzzing.h"
#include "table_builder.h"

namespace chemdesk_fuzz {

namespace {

constexpr int32_t kMaxQueryAtoms = 12;
constexpr int32_t kMaxTargetAtoms = 20;
// What the marks hold before the search; the early refusals leave it there.
constexpr uint8_t kUnmarked = 0xA5;

bool HasElement(const bex::TCTab& Table, uint8_t AtNum) {
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i)
    if (Table.GetAtNum(i) == AtNum) return true;
  return false;
}

void CheckMarks(const bex::TCTab& Target, const bex::TCTab& Query, const bex::AtFlagType& Marks,
                bool Found) {
  if (std::all_of(Marks.begin(), Marks.end(), [](uint8_t m) { return m == kUnmarked; })) {
    Require(!Found, "a hit without marks");
    return;
  }
  bool any = false;
  for (int32_t t = 1; t <= bex::kMaxAtoms; ++t) {
    const std::string where = "mark of target atom " + std::to_string(t);
    Require(Marks[t] <= 1, where + " is " + std::to_string(Marks[t]));
    if (Marks[t] == 0) continue;
    any = true;
    Require(Found, where + " after a failed search");
    Require(t <= Target.GetNAtoms(), where + " beyond the table");
    Require(HasElement(Query, Target.GetAtNum(t)), where + " on an element the query lacks");
  }
  Require(any || !Found, "a hit marks no atom");
}

bool Search(const bex::TCTab& Target, const bex::TCTab& Query, bool CompareBonds) {
  const TableContent target(Target), query(Query);
  bex::AtFlagType marks;
  marks.Fill(kUnmarked);
  const bool found = Target.SearchSubStruc(Query, marks, CompareBonds);
  RequireUnchanged(target, Target, "the target");
  RequireUnchanged(query, Query, "the query");
  CheckMarks(Target, Query, marks, found);
  return found;
}

// Table fields for the comparison from bits 1..4 of the first byte: names equal but for the
// letter case, another target name, target units, a target CAS number.
void DecodeTableFields(uint8_t Bits, bex::TCTab& Query, bex::TCTab& Target) {
  if ((Bits & 0x02) != 0) {
    Query.SetStrucName("Query 1");
    Target.SetStrucName("QUERY 1");
  }
  if ((Bits & 0x04) != 0) Target.SetStrucName("target");
  if ((Bits & 0x08) != 0) Target.SetCoordUnits(bex::cuAngstrom);
  if ((Bits & 0x10) != 0) Target.SetBinCASNr(7732185);
}

bool SameUpperCase(std::string A, std::string B) {
  for (std::string* text : {&A, &B})
    for (char& c : *text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return A == B;
}

// The comparison sees no difference of a table from itself, the same ones either way, and
// the table fields that differ (names in upper case).
void CheckComparison(const bex::TCTab& Query, const bex::TCTab& Target) {
  const uint16_t bits = Query.CompareWith(Target);
  Require(bits == Target.CompareWith(Query), "comparison depends on the side");
  const auto differs = [bits](uint16_t Bit, bool Expected) {
    Require(((bits & Bit) != 0) == Expected, "comparison bit " + std::to_string(Bit));
  };
  differs(bex::cbNAtoms, Query.GetNAtoms() != Target.GetNAtoms());
  differs(bex::cbStrucName, !SameUpperCase(Query.GetStrucName(), Target.GetStrucName()));
  differs(bex::cbCoordUnits, Query.GetCoordUnits() != Target.GetCoordUnits());
  differs(bex::cbCASNr, Query.GetBinCASNr() != Target.GetBinCASNr());
  Require(Target.CompareWith(Target) == 0, "a table differs from itself");
  Require(Target.SumForContained(Target), "a table's element counts hold its own");
}

// The template (element, neighbour count and bond types from the input) lists atoms of the
// table in rising order, each with the element and neighbour count asked for.
void CheckTemplate(FuzzBytes& In, const bex::TCTab& Table) {
  const auto an = static_cast<int8_t>(In.Byte()), nb = static_cast<int8_t>(In.Byte());
  bex::BondListType types;
  for (uint8_t& type : types) type = In.Byte();
  bex::AtListType found;
  found.AtList.Fill(0xEE);
  Table.MatchAtomTemplate(an, nb, types, found);
  Require(found.NrAtoms >= 0 && found.NrAtoms <= Table.GetNAtoms(), "template atom count");
  const auto fits = [](int32_t Value, int32_t Wanted) {
    return Wanted > 0 ? Value == Wanted : Wanted == 0 || Value != -Wanted;
  };
  for (int32_t k = 1; k <= bex::kMaxAtoms; ++k) {
    const int32_t atom = found.AtList[k];
    if (k > found.NrAtoms) {
      Require(atom == 0, "template list past its count");
      continue;
    }
    Require(atom >= 1 && atom <= Table.GetNAtoms(), "template atom outside the table");
    Require(k == 1 || atom > found.AtList[k - 1], "template atoms out of order");
    Require(fits(Table.GetAtNum(atom), an) && fits(Table.GetNBonds(atom), nb),
            "template atom of another element or neighbour count");
  }
}

void FailOnNotice(bex::TCTab& Table) {
  Table.SetOnChange([](bex::TObject*) { Fail("the search notified"); });
}

}  // namespace

void FuzzClassicSearch(const uint8_t* Data, size_t Size) {
  FuzzBytes in(Data, Size);
  const uint8_t flags = in.Byte();
  const bool compareBonds = (flags & 1) != 0;
  bex::TCTab query, target;
  DecodeTable(in, kMaxQueryAtoms, AtomDetail::kChemistry, query);
  DecodeTable(in, kMaxTargetAtoms, AtomDetail::kChemistry, target);
  DecodeTableFields(flags, query, target);
  target.SetSubstrucTrace(false);
  FailOnNotice(query);
  FailOnNotice(target);
  Search(target, query, compareBonds);
  // Each atom can pair with itself all along the walk unless a bond is one-sided or a loop.
  if (target.GetNAtoms() > 0 && HasPlainBonds(target))
    Require(Search(target, target, compareBonds), "a table holds itself");
  CheckComparison(query, target);
  CheckTemplate(in, target);
}

}  // namespace chemdesk_fuzz
