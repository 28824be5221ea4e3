// Number texts to values: a fast exact path for plain decimals and from_chars for the rest.
#include "platform/NumberParse.h"

#include <charconv>
#include <cmath>
#include <iterator>

namespace bex {

namespace {

// from_chars takes no leading '+'.
std::string_view WithoutPlus(std::string_view Token) {
  if (Token.size() > 1 && Token[0] == '+' && Token[1] != '-') Token.remove_prefix(1);
  return Token;
}

// The value of a plain decimal "[-]digits[.digits]" whose digits, read as one integer, fit in 53
// bits, with at most 22 of them after the point: that integer and the power of ten are exact
// doubles, so one division rounds the value correctly, as from_chars would. Coordinates are
// written this way; any other text (exponents, long mantissas) gives nothing.
std::optional<double> PlainDecimal(std::string_view Text) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr uint64_t kExactLimit = uint64_t{1} << 53;
  const bool negative = !Text.empty() && Text[0] == '-';
  if (negative) Text.remove_prefix(1);
  uint64_t digits = 0;
  size_t count = 0, afterPoint = 0;
  bool point = false;
  for (const char c : Text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9' || digits > kExactLimit / 10) return std::nullopt;
    digits = digits * 10 + static_cast<uint64_t>(c - '0');
    ++count;
    afterPoint += point;
  }
  if (count == 0 || digits > kExactLimit || afterPoint >= std::size(kPowersOfTen))
    return std::nullopt;
  const double value = static_cast<double>(digits) / kPowersOfTen[afterPoint];
  return negative ? -value : value;
}

}  // namespace

std::optional<double> ParseReal(std::string_view Text) {
  if (const std::optional<double> plain = PlainDecimal(Text)) return plain;
  const std::string_view digits = WithoutPlus(Text);
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::general);
  if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<int32_t> ParseInt(std::string_view Text) {
  const std::string_view digits = WithoutPlus(Text);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace bex
