// Text helpers of the structure file formats: files are 8-bit text read as Latin-1 while the
// table holds UTF-8 strings, and numbers are written so that reading them back gives them exactly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bex {

/// Each byte of Text as one Latin-1 character, in UTF-8.
std::string Latin1ToUtf8(std::string_view Text);
/// UTF-8 Text as one 8-bit file line: Latin-1 bytes, '?' for characters beyond U+00FF or
/// malformed bytes, and a blank for each CR or LF so the text cannot break the line.
std::string ToFileLine(std::string_view Text);

/// The shortest text that reads back as exactly Value.
std::string NumberText(int32_t Value);
std::string NumberText(float Value);
std::string NumberText(double Value);

}  // namespace bex
