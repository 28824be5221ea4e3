// Latin-1 <-> UTF-8 for names and comments, and exact number texts, of structure files.
#include "ctab/file_text.h"

#include <algorithm>
#include <charconv>

namespace bex {

std::string Latin1ToUtf8(std::string_view Text) {
  const auto isHigh = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
  // Text with no byte at or above 0x80 is the same in both encodings, so it is returned as it
  // stands.
  if (std::none_of(Text.begin(), Text.end(), isHigh)) return std::string(Text);
  std::string utf8;
  // Each high byte becomes two bytes, so twice the size is always enough.
  utf8.reserve(Text.size() * 2);
  for (const char c : Text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8.push_back(c);
    } else {
      // Worked example: byte 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
      utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return utf8;
}

std::string ToFileLine(std::string_view Text) {
  std::string line;
  line.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(Text[i]);
    if (byte == '\r' || byte == '\n') {
      line.push_back(' ');
    } else if (byte < 0x80) {
      line.push_back(static_cast<char>(byte));
    } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < Text.size() &&
               (static_cast<unsigned char>(Text[i + 1]) & 0xC0) == 0x80) {
      // Leads 0xC2 and 0xC3 cover U+0080..U+00FF. Worked example: 0xC3 0xA9 gives (3<<6)|0x29 =
      // 0xE9, and ++i consumes the continuation byte.
      line.push_back(static_cast<char>(((byte & 0x03) << 6) | (Text[++i] & 0x3F)));
    } else {
      // Skip the continuation bytes of a wider character; it becomes one '?'.
      while (i + 1 < Text.size() && (static_cast<unsigned char>(Text[i + 1]) & 0xC0) == 0x80) ++i;
      // A lone continuation byte, or a 0xC2/0xC3 lead without one, also ends up here as '?'.
      line.push_back('?');
    }
  }
  return line;
}

namespace {
template <typename T>
std::string ShortestText(T Value) {
  char text[32];
  // to_chars without a format gives the shortest text that reads back exactly, and 32 chars holds
  // any int32, float or double.
  const auto result = std::to_chars(text, text + sizeof text, Value);
  return std::string(text, result.ptr);
}
}  // namespace

std::string NumberText(int32_t Value) {
  return ShortestText(Value);
}
std::string NumberText(float Value) {
  return ShortestText(Value);
}
std::string NumberText(double Value) {
  return ShortestText(Value);
}

}  // namespace bex
