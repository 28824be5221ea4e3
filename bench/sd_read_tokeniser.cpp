// The reference for how cheaply an SD file can be read: a bare V2000 tokeniser that splits the
// same lines the record reader splits and converts the same fields (counts, coordinates, symbol,
// mass difference and charge codes, bond atoms, type and stereo, M  CHG/ISO/RAD, data items),
// and keeps them in reused flat arrays. It checks nothing and keeps nothing else, so the record
// layer's distance from it is the price of its checks, warnings and lossless record.
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NumberParse.h"
#include "sd_input.h"

namespace chemdesk_bench {
namespace {

struct TokenAtom {
  double x, y, z;
  std::string_view symbol;
  int massDiff, chargeCode;
};
struct TokenBond {
  int a, b, type, stereo;
};
struct TokenItem {
  std::string_view name, value;
};
struct TokenRecord {
  std::string_view header[3];
  std::vector<TokenAtom> atoms;
  std::vector<TokenBond> bonds;
  std::vector<int> charges;  // atom, value pairs from the property block
  std::vector<TokenItem> items;
};

std::string_view Field(std::string_view Line, size_t From, size_t Width) {
  if (From >= Line.size()) return {};
  std::string_view field = Line.substr(From, Width);
  while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return field;
}

int Int(std::string_view Field) {
  int value = 0;
  std::from_chars(Field.data(), Field.data() + Field.size(), value);
  return value;
}

double Real(std::string_view Field) {
  return bex::ParsePlainDecimal(Field).value_or(0.0);
}

// Splits Text into lines as the record reader does, one record at a time.
class LineCursor {
 public:
  explicit LineCursor(std::string_view Text) : FText(Text) {}
  bool Next(std::string_view& Line) {
    if (FAt >= FText.size()) return false;
    const size_t end = FText.find('\n', FAt);
    const size_t stop = end == std::string_view::npos ? FText.size() : end;
    Line = FText.substr(FAt, stop - FAt);
    if (!Line.empty() && Line.back() == '\r') Line.remove_suffix(1);
    FAt = stop + 1;
    return true;
  }

 private:
  std::string_view FText;
  size_t FAt = 0;
};

void ReadProperties(LineCursor& Lines, TokenRecord& Record) {
  for (std::string_view line; Lines.Next(line) && !line.starts_with("M  END");)
    if (line.starts_with("M  CHG") || line.starts_with("M  ISO") || line.starts_with("M  RAD"))
      for (int k = 0, n = Int(Field(line, 6, 3)); k < n; ++k) {
        Record.charges.push_back(Int(Field(line, 10 + 8 * static_cast<size_t>(k), 3)));
        Record.charges.push_back(Int(Field(line, 14 + 8 * static_cast<size_t>(k), 3)));
      }
}

void ReadItems(LineCursor& Lines, TokenRecord& Record) {
  for (std::string_view line; Lines.Next(line) && line != "$$$$";) {
    if (!line.starts_with('>')) continue;
    const size_t open = line.find('<'), close = line.find('>', open);
    TokenItem item{line.substr(open + 1, close - open - 1), {}};
    const char* start = nullptr;
    while (Lines.Next(line) && !line.empty()) {
      if (start == nullptr) start = line.data();
      item.value = std::string_view(start, static_cast<size_t>(line.data() + line.size() - start));
    }
    Record.items.push_back(item);
  }
}

// One record from the cursor; false at the end of the text.
bool ReadRecord(LineCursor& Lines, TokenRecord& Record) {
  Record.atoms.clear();
  Record.bonds.clear();
  Record.charges.clear();
  Record.items.clear();
  for (std::string_view& header : Record.header)
    if (!Lines.Next(header)) return false;
  std::string_view line;
  Lines.Next(line);
  const int atoms = Int(Field(line, 0, 3)), bonds = Int(Field(line, 3, 3));
  for (int i = 0; i < atoms && Lines.Next(line); ++i)
    Record.atoms.push_back({Real(Field(line, 0, 10)), Real(Field(line, 10, 10)),
                            Real(Field(line, 20, 10)), Field(line, 31, 3), Int(Field(line, 34, 2)),
                            Int(Field(line, 36, 3))});
  for (int i = 0; i < bonds && Lines.Next(line); ++i)
    Record.bonds.push_back({Int(Field(line, 0, 3)), Int(Field(line, 3, 3)), Int(Field(line, 6, 3)),
                            Int(Field(line, 9, 3))});
  ReadProperties(Lines, Record);
  ReadItems(Lines, Record);
  return true;
}

void Tokeniser(benchmark::State& State) {
  if (SdInputBytes(State) == 0) return;
  int64_t records = 0;
  TokenRecord record;
  for (auto _ : State) {
    std::ifstream in(SdInputPath(), std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LineCursor lines(text);
    records = 0;
    while (ReadRecord(lines, record)) {
      benchmark::DoNotOptimize(record.atoms.data());
      ++records;
    }
  }
  CountRecords(State, records);
}
BENCHMARK(Tokeniser)->Name("SDRead/tokeniser")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace chemdesk_bench
