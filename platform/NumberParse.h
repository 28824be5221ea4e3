// Converting number texts exactly and quickly: the text readers and the fixed-column fields of
// the structure formats share these, so a number means the same wherever it stands.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace bex {

/// The value of a whole text "[+|-]digits[.digits]" or any other finite decimal real ("1e-3");
/// nothing when the text is not one. Plain decimals, as coordinates are written, take a fast
/// path that rounds exactly as from_chars does.
std::optional<double> ParseReal(std::string_view Text);
/// The value of a whole text "[+|-]digits" within int32; nothing otherwise.
std::optional<int32_t> ParseInt(std::string_view Text);

}  // namespace bex
