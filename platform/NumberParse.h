// Converting number texts exactly and quickly: the text readers and the fixed-column fields of
// the structure formats share these, so a number means the same wherever it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace bex {

/// The value of a plain decimal "[-]digits[.digits]" whose digits, read as one integer, fit in
/// 53 bits, with at most 22 of them after the point: that integer and the power of ten are
/// exact doubles, so one division rounds the value correctly, as from_chars would. Coordinates
/// are written this way; any other text (exponents, long mantissas, '+') gives nothing. Inline,
/// as the structure readers convert every coordinate with it.
inline std::optional<double> ParsePlainDecimal(std::string_view Text) {
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr uint64_t kExactLimit = uint64_t{1} << 53;
  const char* at = Text.data();
  const char* end = at + Text.size();
  const bool negative = at != end && *at == '-';
  at += negative;
  uint64_t digits = 0;
  const char* point = nullptr;
  const char* first = at;
  for (; at != end; ++at) {
    const unsigned d = static_cast<unsigned char>(*at) - '0';
    if (d <= 9 && digits <= kExactLimit / 10) {
      digits = digits * 10 + d;
    } else if (*at == '.' && point == nullptr) {
      point = at;
    } else {
      return std::nullopt;
    }
  }
  const size_t count = static_cast<size_t>(end - first) - (point != nullptr);
  const size_t afterPoint = point == nullptr ? 0 : static_cast<size_t>(end - point - 1);
  if (count == 0 || digits > kExactLimit || afterPoint > 22) return std::nullopt;
  const double value = static_cast<double>(digits) / kPowersOfTen[afterPoint];
  return negative ? -value : value;
}

/// The value of a whole text "[+|-]digits[.digits]" or any other finite decimal real ("1e-3");
/// nothing when the text is not one.
std::optional<double> ParseReal(std::string_view Text);
/// The value of a whole text "[+|-]digits" within int32; nothing otherwise.
std::optional<int32_t> ParseInt(std::string_view Text);

}  // namespace bex
