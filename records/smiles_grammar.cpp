// A recursive-descent-free SMILES scanner: one pass over the text with a stack of branch points
// and a table of open ring-closure numbers.
#include "records/smiles_grammar.h"

#include <array>
#include <cctype>
#include <optional>

#include "chemdata/BEX_CData.h"

namespace bex::smiles {

namespace {

// Ring-closure numbers run from 0 to 99: a bare digit gives 0-9 and '%' with two digits gives
// 00-99. Both forms index the same table, so '5' and '%05' refer to the same open ring.
constexpr int32_t kRingNumbers = 100;

// The named chirality classes (allene-like, square planar, trigonal bipyramidal, octahedral).
bool IsChiralityClass(std::string_view Next) {
  return Next == "TH" || Next == "AL" || Next == "SP" || Next == "TB" || Next == "OH";
}

struct TOpenRing {
  int32_t Atom = -1;  // -1 when the number is free
  // The bond symbol written just before the opening number, or 0 if none. A symbol at the closing
  // end takes its place.
  char Symbol = 0;
  // Where the opening number starts, so that a ring left open is reported there rather than at the
  // end of the text.
  size_t Position = 0;
  size_t Slot = 0;  // the place in the atom's neighbour list kept for the partner
};

// The scanner keeps FPrevious, FPendingBond, the branch stack and the ring table between
// characters. Run moves the result out, so each scanner is run only once.
class TScanner {
 public:
  explicit TScanner(std::string_view Text) : FText(Text) {}
  TParsedSmiles Run();

 private:
  bool AtEnd() const { return FPos >= FText.size(); }
  // Looking past the end yields '\0', which no case accepts, so lookahead needs no bounds checks.
  char Peek(size_t Ahead = 0) const {
    return FPos + Ahead < FText.size() ? FText[FPos + Ahead] : '\0';
  }
  [[noreturn]] void Fail(const std::string& Reason) const { throw TSyntaxError(FPos, Reason); }
  [[noreturn]] void FailAt(size_t Position, const std::string& Reason) const {
    throw TSyntaxError(Position, Reason);
  }

  void Step();
  void Bond(char Symbol);
  void OpenBranch();
  void CloseBranch();
  void RingClosure();
  void Atom();
  void OrganicAtom();
  void BracketAtom();
  int32_t Number(int32_t MaxDigits);
  int32_t BracketElement(bool& Aromatic);
  void BracketCharge(TParsedAtom& Atom);
  void AddAtom(TParsedAtom Atom);

  std::string_view FText;
  size_t FPos = 0;
  TParsedSmiles FResult;
  int32_t FPrevious = -1;  // the atom the next one bonds to; -1 after a dot or at the start
  // A bond symbol waiting for its second end. The next atom (in AddAtom) or ring number (in
  // RingClosure) takes it and resets it to 0.
  char FPendingBond = 0;
  size_t FPendingPosition = 0;
  // The atom each open '(' branches from. ')' makes it the previous atom again, so "CC(O)N" bonds
  // N to the second C.
  std::vector<int32_t> FBranches;
  std::array<TOpenRing, kRingNumbers> FRings{};
};

// Steps until the text is used up, then rejects anything still waiting: a trailing bond symbol, an
// open branch or an open ring number.
TParsedSmiles TScanner::Run() {
  while (!AtEnd()) Step();
  if (FPendingBond != 0) FailAt(FPendingPosition, "a bond symbol without an atom after it");
  if (!FBranches.empty()) Fail("a branch opened with '(' is not closed");
  for (const TOpenRing& ring : FRings)
    if (ring.Atom >= 0) FailAt(ring.Position, "a ring-closure number is not closed");
  return std::move(FResult);
}

// Dispatches on one character. Digits and '%' start ring closures; anything else must start an
// atom, and Atom fails on characters it cannot read.
void TScanner::Step() {
  const char c = Peek();
  switch (c) {
    case '-':
    case '=':
    case '#':
    case '$':
    case ':':
    case '/':
    case '\\':
      Bond(c);
      return;
    case '(':
      OpenBranch();
      return;
    case ')':
      CloseBranch();
      return;
    case '.':
      if (FPendingBond != 0) Fail("a dot right after a bond symbol");
      FPrevious = -1;
      ++FPos;
      return;
    case '%':
      RingClosure();
      return;
    default:
      if (std::isdigit(static_cast<unsigned char>(c))) {
        RingClosure();
        return;
      }
      Atom();
  }
}

void TScanner::Bond(char Symbol) {
  // Rejects "C==C" and "=C" here, before the symbol is stored.
  if (FPendingBond != 0) Fail("two bond symbols in a row");
  if (FPrevious < 0) Fail("a bond symbol without an atom before it");
  FPendingBond = Symbol;
  FPendingPosition = FPos++;
}

void TScanner::OpenBranch() {
  if (FPrevious < 0) Fail("a branch without an atom before it");
  if (FPendingBond != 0) Fail("a bond symbol before '('");
  FBranches.push_back(FPrevious);
  ++FPos;
}

void TScanner::CloseBranch() {
  if (FBranches.empty()) Fail("')' without an open branch");
  if (FPendingBond != 0) Fail("a bond symbol without an atom after it");
  // A ')' directly after '(' means an empty branch, as in "C()C". The pending-bond check comes
  // first, so "C(=)" is reported as a bond without an atom.
  if (FPos > 0 && FText[FPos - 1] == '(') Fail("an empty branch");
  FPrevious = FBranches.back();
  FBranches.pop_back();
  ++FPos;
}

// Reads at most MaxDigits digits and returns 0 if there are none. With MaxDigits at most 9, the
// value stays within int32_t (999999999).
int32_t TScanner::Number(int32_t MaxDigits) {
  int32_t value = 0, digits = 0;
  while (digits < MaxDigits && std::isdigit(static_cast<unsigned char>(Peek()))) {
    value = value * 10 + (Peek() - '0');
    ++FPos;
    ++digits;
  }
  return value;
}

void TScanner::RingClosure() {
  const size_t start = FPos;
  if (FPrevious < 0) Fail("a ring-closure number without an atom before it");
  int32_t number = 0;
  if (Peek() == '%') {
    ++FPos;
    if (!std::isdigit(static_cast<unsigned char>(Peek())) ||
        !std::isdigit(static_cast<unsigned char>(Peek(1))))
      Fail("'%' must be followed by two digits");
    number = Number(2);
  } else {
    // Only one digit is read, so "C12" opens two rings, 1 and 2.
    number = Number(1);
  }
  TOpenRing& ring = FRings[static_cast<size_t>(number)];
  TParsedAtom& here = FResult.Atoms[static_cast<size_t>(FPrevious)];
  if (ring.Atom < 0) {
    ring = {FPrevious, FPendingBond, start, here.Neighbours.size()};
    here.Neighbours.push_back(-1);
  } else {
    if (ring.Atom == FPrevious) FailAt(start, "a ring closure bonds an atom to itself");
    if (ring.Symbol != 0 && FPendingBond != 0 && ring.Symbol != FPendingBond &&
        ring.Symbol != '/' && ring.Symbol != '\\')
      FailAt(start, "the two ends of a ring closure give different bonds");
    TParsedAtom& partner = FResult.Atoms[static_cast<size_t>(ring.Atom)];
    for (int32_t n : partner.Neighbours)
      if (n == FPrevious) FailAt(start, "a ring closure doubles an existing bond");
    partner.Neighbours[ring.Slot] = FPrevious;
    here.Neighbours.push_back(ring.Atom);
    const bool closingSymbol = FPendingBond != 0;
    // The bond runs from the end that wrote the symbol. In "C=1CC1" the '=' comes from the
    // opening, so the bond goes from atom 0 to atom 2 with '='.
    FResult.Bonds.push_back({closingSymbol ? FPrevious : ring.Atom,
                             closingSymbol ? ring.Atom : FPrevious,
                             closingSymbol ? FPendingBond : ring.Symbol, start});
    // Freeing the number lets it be reused, as in "C1CC1C1CC1".
    ring.Atom = -1;
  }
  // A symbol before a ring number belongs to that ring bond, so it must not carry over to the next
  // atom.
  FPendingBond = 0;
}

void TScanner::AddAtom(TParsedAtom Atom) {
  // The index is taken before the push, so it is the new atom's own index. The preceding atom
  // becomes the new atom's first neighbour, which is what HasPreceding records.
  const int32_t index = static_cast<int32_t>(FResult.Atoms.size());
  if (FPrevious >= 0) {
    Atom.HasPreceding = true;
    Atom.Neighbours.push_back(FPrevious);
    FResult.Atoms[static_cast<size_t>(FPrevious)].Neighbours.push_back(index);
    FResult.Bonds.push_back(
        {FPrevious, index, FPendingBond, FPendingBond != 0 ? FPendingPosition : Atom.Position});
  }
  FResult.Atoms.push_back(std::move(Atom));
  FPrevious = index;
  FPendingBond = 0;
}

void TScanner::Atom() {
  if (Peek() == '[')
    BracketAtom();
  else
    OrganicAtom();
}

void TScanner::OrganicAtom() {
  TParsedAtom atom;
  atom.Position = FPos;
  const char c = Peek();
  // Cl and Br are tested before the single-letter table, so "Cl" is not read as C followed by l.
  if (c == 'C' && Peek(1) == 'l') {
    atom.AtNum = 17;
    FPos += 2;
  } else if (c == 'B' && Peek(1) == 'r') {
    atom.AtNum = 35;
    FPos += 2;
  } else {
    static constexpr std::string_view kUpper = "BCNOPSFI", kLower = "bcnops";
    // Listed in the same order as kUpper (B C N O P S F I), so a letter's position in the string
    // selects its atomic number.
    static constexpr int32_t kUpperNum[] = {5, 6, 7, 8, 15, 16, 9, 53};
    static constexpr int32_t kLowerNum[] = {5, 6, 7, 8, 15, 16};
    if (const size_t u = kUpper.find(c); u != std::string_view::npos) {
      atom.AtNum = kUpperNum[u];
    } else if (const size_t l = kLower.find(c); l != std::string_view::npos && c != '\0') {
      atom.AtNum = kLowerNum[l];
      atom.Aromatic = true;
    } else if (c == '*') {
      Fail("the wildcard atom '*' has no element the table can hold");
    } else {
      Fail(std::string("unexpected character '") + c + "'");
    }
    ++FPos;
  }
  AddAtom(std::move(atom));
}

int32_t TScanner::BracketElement(bool& Aromatic) {
  // The two-letter symbols come first, so "se" is not read as s followed by e. The matched symbol
  // is looked up with its first letter upper-cased, for example "se" → "Se".
  static constexpr std::array<std::string_view, 9> kAromaticBracket = {"se", "as", "te", "b", "c",
                                                                       "n",  "o",  "p",  "s"};
  for (std::string_view symbol : kAromaticBracket)
    if (FText.substr(FPos, symbol.size()) == symbol) {
      FPos += symbol.size();
      Aromatic = true;
      std::string upper(symbol);
      upper[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[0])));
      return AtomicNumber(upper);
    }
  if (!std::isupper(static_cast<unsigned char>(Peek()))) Fail("an element symbol expected");
  // Two letters first: "Cl" before "C".
  if (std::islower(static_cast<unsigned char>(Peek(1)))) {
    const int32_t two = AtomicNumber(std::string(FText.substr(FPos, 2)));
    // If the two letters give 0, the first letter is tried alone, and the second letter is left
    // for the parts that follow.
    if (two != 0) {
      FPos += 2;
      return two;
    }
  }
  const int32_t one = AtomicNumber(std::string(1, Peek()));
  if (one == 0) Fail("unknown element symbol");
  ++FPos;
  return one;
}

void TScanner::BracketCharge(TParsedAtom& Atom) {
  const char sign = Peek();
  if (sign != '+' && sign != '-') return;
  ++FPos;
  // "+2" gives 2 and "++" gives 2 (1, plus one per repeated sign). Only two digits are read, so
  // "+100" leaves a '0' that the closing check rejects.
  int32_t size = 1;
  if (std::isdigit(static_cast<unsigned char>(Peek()))) {
    size = Number(2);
  } else {
    while (Peek() == sign) {
      ++size;
      ++FPos;
    }
  }
  if (size > 15) Fail("a charge beyond 15");
  Atom.Charge = sign == '+' ? size : -size;
}

void TScanner::BracketAtom() {
  TParsedAtom atom;
  atom.Position = FPos++;
  // Up to three digits are read here, but values above 255 are refused only after the atom closes,
  // and the error points at its '['.
  atom.Isotope = Number(3);
  atom.AtNum = BracketElement(atom.Aromatic);
  // The fields must appear in a fixed order: isotope, element, chirality, hydrogens, charge,
  // class. A field out of place ends up at the ']' check.
  if (Peek() == '@') {
    ++FPos;
    atom.Chirality = 1;
    if (Peek() == '@') {
      ++FPos;
      atom.Chirality = 2;
    } else if (IsChiralityClass(FText.substr(FPos, 2))) {
      Fail("only tetrahedral chirality '@' and '@@' is read");
    }
  }
  // A bracket atom has exactly the hydrogens written: "[C]" gets 0, while organic-subset atoms
  // keep -1.
  atom.HCount = 0;
  if (Peek() == 'H') {
    ++FPos;
    // A single digit only, so "[CH4]" gives 4.
    atom.HCount = std::isdigit(static_cast<unsigned char>(Peek())) ? Number(1) : 1;
  }
  BracketCharge(atom);
  if (Peek() == ':') {
    ++FPos;
    if (!std::isdigit(static_cast<unsigned char>(Peek()))) Fail("an atom class number expected");
    // Nine digits at most keeps the class within int32_t.
    atom.AtomClass = Number(9);
  }
  if (Peek() != ']')
    Fail(AtEnd() ? "a bracket atom is not closed" : "unexpected character in a bracket atom");
  ++FPos;
  if (atom.Isotope > 255) FailAt(atom.Position, "a mass number beyond 255");
  AddAtom(std::move(atom));
}

}  // namespace

TParsedSmiles ParseSmiles(std::string_view Text) {
  // A fresh scanner per call, since Run moves its result out.
  return TScanner(Text).Run();
}

}  // namespace bex::smiles
