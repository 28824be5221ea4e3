// Argument parsing helpers shared by the command groups.
#include "cli.h"

#include <charconv>

namespace chemdesk_cli {

namespace {
// std::from_chars takes no leading '+', so one is skipped here. Empty text, a lone "+", a value
// out of range or anything left over such as "12x" all throw a usage failure.
template <typename T>
T ParseWhole(const std::string& Text, const std::string& What, const char* Kind) {
  T value{};
  const char* first = Text.data();
  const char* last = Text.data() + Text.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (Text.empty() || error != std::errc() || end != last)
    throw CommandFailure(What + " must be " + Kind + ", not '" + Text + "'", kUsage);
  return value;
}
}  // namespace

int ParseIntArgument(const std::string& Text, const std::string& What) {
  return ParseWhole<int>(Text, What, "an integer");
}

double ParseRealArgument(const std::string& Text, const std::string& What) {
  return ParseWhole<double>(Text, What, "a number");
}

}  // namespace chemdesk_cli
