// Reading formula text: one part at a time ("13C6", "D2", "Cl"), whole formulas with bracket
// groups "C2(C1H3)3", and plain part lists without groups.
#include <cstdint>
#include <string>

#include "chemdata/BEX_CData.h"
#include "formula/BEX_cform.h"
#include "support/numkit.h"

namespace bex {

namespace {

enum TCharClass : uint8_t { ccLetter, ccDigit, ccSeparator, ccTerminator, ccOther };

// The states of reading one part: before anything, in a mass number, after a mass number,
// in a symbol, after a symbol, in a count.
enum TPartState : uint8_t { psStart, psMass, psAfterMass, psSymbol, psAfterSymbol, psCount };

TCharClass ClassOf(char C) {
  if (C >= 'A' && C <= 'Z') return ccLetter;
  if (C >= '0' && C <= '9') return ccDigit;
  if (C == ' ' || C == ',' || C == '.') return ccSeparator;
  if (C == '(' || C == ')') return ccTerminator;
  return ccOther;
}

char UpperAscii(char C) {
  return (C >= 'a' && C <= 'z') ? static_cast<char>(C - 'a' + 'A') : C;
}

// The first element whose symbol in upper case is Letters; 1 for "D"; 0 when none.
int32_t ElementOfLetters(const std::string& Letters) {
  if (Letters == "D") return 1;
  for (int32_t n = 1; n <= kMaxElement; ++n) {
    std::string symbol = CElemSymb(n);
    for (char& c : symbol) c = UpperAscii(c);
    if (symbol == Letters) return n;
  }
  return 0;
}

// Decimal accumulation that wraps like a 32-bit register: only the low 8 bits are ever kept,
// and they stay right however long the digit run.
void AddDigit(uint32_t& Value, char Digit) {
  Value = Value * 10u + static_cast<uint32_t>(Digit - '0');
}

// The first ")" after a 1-based position, remembered between calls: the positions asked for
// only grow, and a long run of "(" without any ")" must not search the rest again each time.
class TCloseFinder {
 public:
  explicit TCloseFinder(const std::string& Text) : FText(Text) {}
  /// The 0-based index of the first ")" after Pos; npos when none follows.
  size_t After(int32_t Pos) {
    if (!FSearched || (FClose != std::string::npos && FClose < static_cast<size_t>(Pos))) {
      FClose = FText.find(')', static_cast<size_t>(Pos));
      FSearched = true;
    }
    return FClose;
  }

 private:
  const std::string& FText;
  size_t FClose = std::string::npos;
  bool FSearched = false;
};

// The multiplier of a group whose ")" has the 0-based index Close: the number right after it;
// 1 when no number stands there; Current when the group has no ")".
int32_t GroupMultiplier(const std::string& Text, size_t Close, int32_t Current) {
  if (Close == std::string::npos) return Current;
  int32_t pos = static_cast<int32_t>(Close) + 2;
  const int32_t start = pos;
  const int32_t value = ScanDecimal(Text, pos);
  return pos == start ? 1 : value;
}

}  // namespace

bool TMolForm::ScanNextFormPart(const std::string& Instring, int32_t& index, int32_t& AtNr,
                                int32_t& AtWt, int32_t& AtNum) {
  std::string letters;
  uint32_t mass = 0;
  uint32_t count = 0;
  TPartState state = psStart;
  const int32_t length = static_cast<int32_t>(Instring.size());
  for (bool ended = false; !ended;) {
    const char c = (index >= 1 && index <= length)
                       ? UpperAscii(Instring[static_cast<size_t>(index) - 1])
                       : ')';
    const TCharClass kind = ClassOf(c);
    if (kind == ccTerminator) break;
    switch (kind) {
      case ccLetter:
        ended = state == psAfterSymbol || state == psCount;
        if (!ended) {
          letters += c;
          state = psSymbol;
        }
        break;
      case ccDigit:
        if (state == psStart || state == psMass) {
          AddDigit(mass, c);
          state = psMass;
        } else if (state == psAfterMass) {
          ended = true;
        } else {
          AddDigit(count, c);
          state = psCount;
        }
        break;
      case ccSeparator:
        if (state == psMass) state = psAfterMass;
        if (state == psSymbol) state = psAfterSymbol;
        ended = state == psCount;
        break;
      default:  // other characters are skipped in every state
        break;
    }
    if (!ended) ++index;
  }
  AtNr = 0;
  if (letters.empty()) return false;
  const int32_t element = ElementOfLetters(letters);
  if (element == 0) return false;
  if (mass != 0)
    AtWt = static_cast<int32_t>(mass);
  else
    AtWt = letters == "D" ? 2 : IntAtWeight(element);
  AtNum = count != 0 ? static_cast<int32_t>(count) : 1;
  AtNr = element;
  return true;
}

void TMolForm::ScanMolFormula(const std::string& mform) {
  FBFLeng = 0;
  int32_t multiplier = 1;
  int32_t pos = 1;
  TCloseFinder closes(mform);
  const int32_t length = static_cast<int32_t>(mform.size());
  while (pos <= length) {
    const char c = mform[static_cast<size_t>(pos) - 1];
    if (c == '(') {
      multiplier = GroupMultiplier(mform, closes.After(pos), multiplier);
      ++pos;
    } else if (c == ')') {
      multiplier = 1;
      ++pos;
      ScanDecimal(mform, pos);  // the group's number was taken at its "("
    } else {
      int32_t atNr = 0, atWt = 0, count = 0;
      if (FBFLeng == kMaxFormParts || !ScanNextFormPart(mform, pos, atNr, atWt, count)) break;
      AppendPart(
          atNr, atWt,
          static_cast<int32_t>(static_cast<uint32_t>(count) * static_cast<uint32_t>(multiplier)));
    }
  }
  Refresh();
}

void TMolForm::ReadFromString(const std::string& Instring) {
  FBFLeng = 0;
  int32_t pos = 1;
  int32_t atNr = 0, atWt = 0, count = 0;
  while (FBFLeng < kMaxFormParts && ScanNextFormPart(Instring, pos, atNr, atWt, count)) {
    if (count > 0) AppendPart(atNr, atWt, count);
  }
  Refresh();
}

void TMolForm::AppendPart(int32_t AtNr, int32_t AtWt, int32_t Count) {
  ++FBFLeng;
  FAtNum[FBFLeng] = static_cast<uint8_t>(AtNr);
  FAtWgt[FBFLeng] = static_cast<uint8_t>(AtWt);
  FAtCnt[FBFLeng] = static_cast<uint8_t>(Count);
}

}  // namespace bex
