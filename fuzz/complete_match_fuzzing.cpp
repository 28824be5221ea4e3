// The complete matcher target: the matcher on two small decoded tables (first byte: bits 0..2
// the options bonds, charges, isotopes). Every mapping it reports is injective and keeps
// elements, the asked-for fields and every query bond; the first mapping (from the table and
// from the prepared target), the enumeration and the unique count agree; and a piece cut out
// of the target (chosen by the rest of the input) is always found in it.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "invariants.h"
#include "search_fuzzing.h"
#include "table_builder.h"

namespace chemdesk_fuzz {

namespace {

constexpr int32_t kMaxQueryAtoms = 12;
constexpr int32_t kMaxTargetAtoms = 20;
// Enumerations stop here: a symmetric query may have more mappings than can be listed.
constexpr size_t kMaxMappings = 256;

// The slot of b in a's list; 0 when a does not list b.
int32_t SlotOf(const bex::TCTab& Table, int32_t a, int32_t b) {
  for (int32_t k = 1; k <= bex::kMaxConn; ++k)
    if (Table.GetConnTo(a, k) == b) return k;
  return 0;
}

// Either atom listing the other makes a bond, whatever the type in the slot.
bool Bonded(const bex::TCTab& Table, int32_t a, int32_t b) {
  return SlotOf(Table, a, b) != 0 || SlotOf(Table, b, a) != 0;
}

// The type of the bond a-b from a's list, else from b's.
uint8_t BondType(const bex::TCTab& Table, int32_t a, int32_t b) {
  if (const int32_t k = SlotOf(Table, a, b)) return Table.GetTypConn(a, k);
  if (const int32_t k = SlotOf(Table, b, a)) return Table.GetTypConn(b, k);
  return 0;
}

// What is wrong with query atom q on target atom t; null when nothing is.
const char* AtomMismatch(const bex::TCTab& Query, const bex::TCTab& Target,
                         const bex::TMatchOptions& Options, int32_t q, int32_t t) {
  if (t < 1 || t > Target.GetNAtoms()) return "outside the target";
  if (Query.GetAtNum(q) != Target.GetAtNum(t)) return "of another element";
  if (Options.CompareCharges && Query.GetCharge(q) != Target.GetCharge(t))
    return "of another charge";
  if (Options.CompareIsotopes && Query.GetAtWeight(q) != 0 &&
      Query.GetAtWeight(q) != Target.GetAtWeight(t))
    return "of another mass number";
  return nullptr;
}

// What is wrong with the target bond of query bond a-b; null when nothing is. The matcher
// compares a bond's type as seen from the atom placed later, so a bond whose two sides
// disagree must match from one side or the other.
const char* BondMismatch(const bex::TCTab& Query, const bex::TCTab& Target,
                         const bex::TMatchOptions& Options, const bex::TAtomMapping& Mapping,
                         int32_t a, int32_t b) {
  const int32_t ta = Mapping[a], tb = Mapping[b];
  if (!Bonded(Target, ta, tb)) return "lost";
  if (Options.CompareBonds && BondType(Query, a, b) != BondType(Target, ta, tb) &&
      BondType(Query, b, a) != BondType(Target, tb, ta))
    return "of another type";
  return nullptr;
}

void CheckMapping(const bex::TCTab& Query, const bex::TCTab& Target,
                  const bex::TMatchOptions& Options, const bex::TAtomMapping& Mapping) {
  const int32_t n = Query.GetNAtoms();
  uint64_t used = 0;
  for (int32_t q = 1; q <= n; ++q) {
    if (const char* problem = AtomMismatch(Query, Target, Options, q, Mapping[q]))
      Fail("query atom " + std::to_string(q) + " on " + std::to_string(Mapping[q]) + " " + problem);
    Require((used >> Mapping[q] & 1) == 0, "two query atoms on one target atom");
    used |= uint64_t{1} << Mapping[q];
  }
  for (int32_t q = n + 1; q <= bex::kMaxAtoms; ++q) Require(Mapping[q] == 0, "mapping past query");
  for (int32_t a = 1; a <= n; ++a)
    for (int32_t k = 1; k <= bex::kMaxConn; ++k) {
      const int32_t b = Query.GetConnTo(a, k);
      if (b == 0 || b == a || b > n) continue;  // the matcher passes over such entries
      if (const char* problem = BondMismatch(Query, Target, Options, Mapping, a, b))
        Fail("query bond " + std::to_string(a) + "-" + std::to_string(b) + " " + problem);
    }
}

uint64_t TargetAtoms(const bex::TAtomMapping& Mapping) {
  uint64_t atoms = 0;
  for (const uint8_t t : Mapping)
    if (t != 0) atoms |= uint64_t{1} << t;
  return atoms;
}

void CheckSearches(const bex::TCTab& Query, const bex::TCTab& Target,
                   const bex::TMatchOptions& Options) {
  const TableContent query(Query), target(Target);
  const bex::TSubstructMatcher matcher(Query, Options);
  bex::TAtomMapping first;
  const bool found = matcher.Matches(Target, &first);
  if (found) CheckMapping(Query, Target, Options, first);
  bex::TAtomMapping viaPrepared;
  const bool foundPrepared = matcher.Matches(bex::TMatchTarget(Target), &viaPrepared);
  Require(foundPrepared == found && (!found || viaPrepared == first),
          "a prepared target gives the same first match");

  std::vector<bex::TAtomMapping> mappings;
  const int64_t count = matcher.ForEachMatch(Target, [&](const bex::TAtomMapping& m) {
    mappings.push_back(m);
    return mappings.size() < kMaxMappings;
  });
  Require(count == static_cast<int64_t>(mappings.size()), "mappings counted as reported");
  Require(found == (count > 0), "Matches and ForEachMatch agree");
  Require(!found || mappings.front() == first, "the first mapping is the one Matches gives");
  std::set<std::array<uint8_t, bex::kMaxAtoms>> distinct;
  std::set<uint64_t> atomSets;
  for (const bex::TAtomMapping& m : mappings) {
    CheckMapping(Query, Target, Options, m);
    std::array<uint8_t, bex::kMaxAtoms> targets;
    std::copy(m.begin(), m.end(), targets.begin());
    Require(distinct.insert(targets).second, "a mapping reported twice");
    atomSets.insert(TargetAtoms(m));
  }
  if (mappings.size() < kMaxMappings)
    Require(matcher.CountUniqueMatches(Target) == static_cast<int64_t>(atomSets.size()),
            "unique count of " + std::to_string(atomSets.size()) + " atom sets");
  RequireUnchanged(query, Query, "the query");
  RequireUnchanged(target, Target, "the target");
}

// Part gets the target atoms whose bit in the next bytes is clear, with their fields and their
// slots to each other except the bonds dropped by one more byte per atom: a subgraph of the
// target, whatever the target's bonds look like. An exhausted input keeps the whole target.
void CutPiece(FuzzBytes& In, const bex::TCTab& Target, bex::TCTab& Part) {
  const int32_t n = Target.GetNAtoms();
  std::array<uint8_t, bex::kMaxAtoms + 1> newIndex{}, dropBonds{};
  uint8_t dropAtoms = 0;
  for (int32_t t = 1; t <= n; ++t) {
    if (t % 8 == 1) dropAtoms = In.Byte();
    dropBonds[t] = In.Byte();
    if ((dropAtoms >> (t % 8) & 1) != 0) continue;
    bex::CTElem atom;
    atom.AtNum = Target.GetAtNum(t);
    atom.Charge = Target.GetCharge(t);
    atom.AtWeight = Target.GetAtWeight(t);
    Part.AddAtom(atom);
    newIndex[t] = static_cast<uint8_t>(Part.GetNAtoms());
  }
  for (int32_t a = 1; a <= n; ++a)
    for (int32_t k = 1; k <= bex::kMaxConn; ++k) {
      const int32_t b = Target.GetConnTo(a, k);
      if (b < 1 || b > n || newIndex[a] == 0 || newIndex[b] == 0) continue;
      if ((dropBonds[std::min(a, b)] >> (std::max(a, b) % 8) & 1) != 0) continue;
      // A neighbour listed twice keeps the type of its first slot, as in the target.
      if (SlotOf(Target, a, b) == k)
        Part.EnterConn(newIndex[a], newIndex[b], Target.GetTypConn(a, k));
    }
}

}  // namespace

void FuzzCompleteMatch(const uint8_t* Data, size_t Size) {
  FuzzBytes in(Data, Size);
  const uint8_t flags = in.Byte();
  const bex::TMatchOptions options{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
  bex::TCTab query, target;
  DecodeTable(in, kMaxQueryAtoms, AtomDetail::kChemistry, query);
  DecodeTable(in, kMaxTargetAtoms, AtomDetail::kChemistry, target);
  CheckSearches(query, target, options);

  bex::TCTab part;
  CutPiece(in, target, part);
  const bex::TMatchOptions everything{true, true, true};
  Require(part.GetNAtoms() == 0 || bex::TSubstructMatcher(part, everything).Matches(target),
          "a piece of the target is found in it");
}

}  // namespace chemdesk_fuzz
