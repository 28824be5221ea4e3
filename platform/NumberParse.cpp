// Number texts to values: a fast exact path for plain decimals and from_chars for the rest.
#include "platform/NumberParse.h"

#include <charconv>
#include <cmath>

namespace bex {

namespace {

// from_chars takes no leading '+'.
std::string_view WithoutPlus(std::string_view Token) {
  if (Token.size() > 1 && Token[0] == '+' && Token[1] != '-') Token.remove_prefix(1);
  return Token;
}

}  // namespace

std::optional<double> ParseReal(std::string_view Text) {
  if (const std::optional<double> plain = ParsePlainDecimal(Text)) return plain;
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
