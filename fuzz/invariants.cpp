// The table checks of the fuzz targets.
#include "invariants.h"

#include <algorithm>
#include <bit>
#include <set>
#include <utility>

#include "chemdata/BEX_CData.h"

namespace chemdesk_fuzz {

namespace {

using BondSet = std::set<std::pair<int, int>>;

// Collects each atom's bonds as (neighbour, type) pairs and skips empty slots. A set makes the
// slot order irrelevant, so two tables that list the same bonds in different slots compare equal.
BondSet BondsOf(const bex::TCTab& Table, int32_t AtIx) {
  BondSet bonds;
  for (int k = 1; k <= bex::kMaxConn; ++k)
    if (Table.GetConnTo(AtIx, k) != 0)
      bonds.emplace(Table.GetConnTo(AtIx, k), Table.GetTypConn(AtIx, k));
  return bonds;
}

std::string AtomText(const char* What, int32_t AtIx) {
  return std::string(What) + " of atom " + std::to_string(AtIx);
}

// The atom block's charge column carries -9..3 and 8..99; the rest only M  CHG lines.
bool ChargeFitsAtomBlock(int8_t Charge) {
  // Example: a charge of 5 or -10 gives false, so the round trip does not compare it.
  return Charge >= -9 && Charge <= 99 && (Charge <= 3 || Charge >= 8);
}

// The mass-difference columns carry -9..99, and a weight of 0 is written as no difference.
bool WeightFitsAtomBlock(const bex::TCTab& Table, int32_t AtIx) {
  // The difference is taken modulo 256 as a signed byte. A difference of 200 becomes -56 and is
  // rejected, as is any weight of 0.
  const int32_t weight = Table.GetAtWeight(AtIx);
  const auto difference =
      static_cast<int8_t>(static_cast<uint8_t>(weight - bex::IntAtWeight(Table.GetAtNum(AtIx))));
  return weight != 0 && difference >= -9 && difference <= 99;
}

// CR and LF both become blanks, so a name with line breaks compares equal to the name read back.
std::string NameAsWritten(std::string Name) {
  std::replace(Name.begin(), Name.end(), '\r', ' ');
  std::replace(Name.begin(), Name.end(), '\n', ' ');
  return Name;
}

// Compares the bit patterns of components 1..3. NaN therefore equals a NaN with the same bits,
// while 0.0 and -0.0 differ.
bool SameCoords(const bex::CTElem& A, const bex::CTElem& B) {
  for (int d = 1; d <= 3; ++d)
    if (std::bit_cast<uint32_t>(A.Coords[d]) != std::bit_cast<uint32_t>(B.Coords[d])) return false;
  return true;
}

// A and B are copies, so zeroing them leaves the callers' entries alone. After the bitwise check,
// zeroed coordinates make only the remaining fields decide.
bool SameEntry(bex::CTElem A, bex::CTElem B) {
  if (!SameCoords(A, B)) return false;
  A.Coords.Fill(0);
  B.Coords.Fill(0);
  return A == B;
}

}  // namespace

// Keeps a copy of every atom entry 1..n, taken at construction.
TableContent::TableContent(const bex::TCTab& Table)
    : FName(Table.GetStrucName()), FCASNr(Table.GetBinCASNr()), FUnits(Table.GetCoordUnits()) {
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i) FEntries.push_back(Table.GetAtomEntries(i));
}

bool TableContent::operator==(const TableContent& Other) const {
  // The four-iterator std::equal also fails when the tables differ in atom count.
  return FName == Other.FName && FCASNr == Other.FCASNr && FUnits == Other.FUnits &&
         std::equal(FEntries.begin(), FEntries.end(), Other.FEntries.begin(), Other.FEntries.end(),
                    SameEntry);
}

void RequireUnchanged(const TableContent& Before, const bex::TCTab& Table,
                      const std::string& What) {
  Require(TableContent(Table) == Before, What + " changed by the call");
}

void CheckTable(const bex::TCTab& Table, Neighbours Range) {
  const int32_t n = Table.GetNAtoms();
  Require(n >= 0 && n <= bex::kMaxAtoms, "atom count " + std::to_string(n));
  // With 5 atoms, neighbour 7 passes under kWithinTable but fails under kWithinAtoms.
  const int32_t highest = Range == Neighbours::kWithinAtoms ? n : bex::kMaxAtoms;
  for (int32_t i = 1; i <= n; ++i) {
    // Zero slots are skipped, so gaps between listed neighbours are allowed; only a neighbour
    // listed twice fails.
    std::set<int> seen;
    for (int k = 1; k <= bex::kMaxConn; ++k) {
      const int32_t a = Table.GetConnTo(i, k);
      if (a == 0) continue;
      Require(a <= highest, AtomText("neighbour out of range", i));
      Require(seen.insert(a).second, AtomText("neighbour listed twice", i));
    }
  }
}

void CheckSymmetric(const bex::TCTab& Table) {
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i) {
    Require(Table.CheckConnect(i, i) == 0, AtomText("bond to itself", i));
    // Each bond must be found again from its neighbour's side with the same type.
    for (const auto& [a, type] : BondsOf(Table, i))
      Require(Table.CheckConnect(a, i) == type, AtomText("one-sided bond", i));
  }
}

void RequireSameMDLContent(const bex::TCTab& Read, const bex::TCTab& Reread, bool CompareNames) {
  Require(Read.GetNAtoms() == Reread.GetNAtoms(), "atom count after the round trip");
  if (CompareNames)
    Require(NameAsWritten(Read.GetStrucName()) == Reread.GetStrucName(), "name after round trip");
  for (int32_t i = 1; i <= Read.GetNAtoms(); ++i) {
    Require(Read.GetAtNum(i) == Reread.GetAtNum(i), AtomText("element after round trip", i));
    Require(BondsOf(Read, i) == BondsOf(Reread, i), AtomText("bonds after round trip", i));
    // Charges the atom block cannot carry are not compared.
    if (ChargeFitsAtomBlock(Read.GetCharge(i)))
      Require(Read.GetCharge(i) == Reread.GetCharge(i), AtomText("charge after round trip", i));
    // The same holds for weights that fit no mass-difference column.
    if (WeightFitsAtomBlock(Read, i))
      Require(Read.GetAtWeight(i) == Reread.GetAtWeight(i), AtomText("mass after round trip", i));
  }
}

void RequireSameEntries(const bex::TCTab& Read, const bex::TCTab& Reread) {
  Require(Read.GetNAtoms() == Reread.GetNAtoms(), "atom count after the round trip");
  Require(NameAsWritten(Read.GetStrucName()) == Reread.GetStrucName(), "name after round trip");
  for (int32_t i = 1; i <= Read.GetNAtoms(); ++i) {
    const bex::CTElem a = Read.GetAtomEntries(i), b = Reread.GetAtomEntries(i);
    Require(a.AtNum == b.AtNum && a.AtWeight == b.AtWeight && a.Attrib == b.Attrib &&
                a.Charge == b.Charge,
            AtomText("element fields after round trip", i));
    // Unlike the MDL check, coordinates must match exactly here.
    Require(a.Coords == b.Coords, AtomText("coordinates after round trip", i));
    Require(a.ConnTo == b.ConnTo && a.TypConn == b.TypConn, AtomText("bonds after round trip", i));
  }
}

}  // namespace chemdesk_fuzz
