// CAS registry numbers held as one integer: check-digit test, hyphenated formatting and parsing.
// The check digit is the weighted digit sum of the number proper (weights 1, 2, ... from the
// right) modulo 10.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "chemdata/BEX_CData.h"

namespace bex {

namespace {

bool AllDigits(std::string_view Text) {
  return std::all_of(Text.begin(), Text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool CheckCASNr(int32_t CASNr) {
  if (CASNr < 0) return false;
  const int32_t checkDigit = CASNr % 10;
  int32_t rest = CASNr / 10;
  int32_t sum = 0;
  int32_t weight = 1;
  do {
    sum += (rest % 10) * weight;
    ++weight;
    rest /= 10;
  } while (rest != 0);
  return sum % 10 == checkDigit;
}

std::string FormatCASNr(int32_t CASNr) {
  // Widened first, so that the magnitude of the smallest int32 is representable.
  const long long magnitude = std::llabs(static_cast<long long>(CASNr));
  char text[24];
  std::snprintf(text, sizeof text, "%s%lld-%02lld-%lld", CASNr < 0 ? "-" : "", magnitude / 1000,
                magnitude / 10 % 100, magnitude % 10);
  return text;
}

bool ConvertStrToCASNr(const std::string& CASStr, int32_t& CASNr) {
  const std::string text = StripLTBlanks(CASStr);
  // Shape: "<first group>-dd-d" with exactly two hyphens and digits only in the groups.
  if (text.size() < 5 || std::count(text.begin(), text.end(), '-') != 2) return false;
  const size_t secondHyphen = text.size() - 2;
  const size_t firstHyphen = secondHyphen - 3;
  if (text[firstHyphen] != '-' || text[secondHyphen] != '-') return false;
  const std::string digits =
      text.substr(0, firstHyphen) + text.substr(firstHyphen + 1, 2) + text.substr(secondHyphen + 1);
  if (firstHyphen == 0 || !AllDigits(digits)) return false;
  int32_t value = 0;
  if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec != std::errc())
    return false;  // beyond int32
  CASNr = value;
  return CheckCASNr(CASNr);
}

}  // namespace bex
