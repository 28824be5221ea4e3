// SD data items: each header line ("> <NAME> ...") with its value lines up to the blank line
// that closes it, kept byte for byte; the numeric properties and the CAS number the table knows
// are taken from them as the SD reader takes them.
#include <algorithm>
#include <array>
#include <iterator>
#include <new>
#include <optional>

#include "ctab/mdl_fields.h"
#include "platform/NumberParse.h"
#include "records/mdl_block.h"

namespace bex::records {

namespace {

bool IsBlankLine(std::string_view Line) {
  return Line.find_first_not_of(" \t") == std::string_view::npos;
}

// Items a record had beyond the count of the record read after it, with their strings' storage,
// kept for the next record that has more. Files mix records of few and many items, and in a
// pipeline a record's storage is reused for a record far from it: destroying the items and making
// them again cost one to three and a half allocations a record.
thread_local std::vector<TDataItem> spareItems;

// Item Count of Items, to be overwritten: the one in place, else a spare one, else a new one.
TDataItem& ItemToOverwrite(std::vector<TDataItem>& Items, size_t Count) {
  if (Count < Items.size()) return Items[Count];
  if (spareItems.empty()) return Items.emplace_back();
  TDataItem& item = Items.emplace_back(std::move(spareItems.back()));
  spareItems.pop_back();
  return item;
}

// Leaves Items with the first Count of them, however the reading ends; the rest become spares.
struct TItemsRead {
  std::vector<TDataItem>& Items;
  size_t Count = 0;
  ~TItemsRead() {
    const auto unused = Items.begin() + static_cast<std::ptrdiff_t>(Count);
    try {
      std::move(unused, Items.end(), std::back_inserter(spareItems));
    } catch (const std::bad_alloc&) {  // spares only save work; without room, none are kept
    }
    Items.erase(unused, Items.end());
  }
};

std::string_view NameOf(std::string_view Header) {
  const size_t open = Header.find('<');
  if (open == std::string_view::npos) return {};
  const size_t close = Header.find('>', open + 1);
  if (close == std::string_view::npos) return {};
  return Header.substr(open + 1, close - open - 1);
}

}  // namespace

// The items of the record read before are overwritten in place: their strings keep their
// storage, which spares an allocation and a release for most headers and values.
void ReadDataItems(const TRecordLines& Text, size_t Index, std::vector<TDataItem>& Items) {
  TItemsRead read{Items};
  const std::vector<std::string_view>& lines = Text.Lines;
  while (Index < lines.size() && mdl::TrimBlanks(lines[Index]) != "$$$$") {
    const std::string_view header = lines[Index++];
    if (!header.starts_with('>')) {
      // Stray lines between items carry nothing, unless they are the header of a molfile.
      if (Index + 2 < lines.size() && IsStampedCountsLine(lines[Index + 2]))
        throw TRecordError(Text.LineOf(Index - 1),
                           "another molfile starts here without a \"$$$$\" line before it; "
                           "put one after each record");
      continue;
    }
    TDataItem& item = ItemToOverwrite(Items, read.Count++);
    item.Line = Text.LineOf(Index - 1);
    item.Header = header;
    item.Name = NameOf(header);
    item.Value.clear();
    while (Index < lines.size() && !IsBlankLine(lines[Index]) &&
           mdl::TrimBlanks(lines[Index]) != "$$$$")
      item.Value.append(lines[Index++]).push_back('\n');
    if (Index < lines.size() && IsBlankLine(lines[Index])) ++Index;
  }
}

namespace {

constexpr std::array<std::string_view, kMaxProps> kPropertyKeys = {
    "MELTP", "BOILP", "DENSI", "REFRX", "LGKOC", "ACCOF", "WAALA", "WAALB", "WSOLU", "DHF0",
    "DFF0",  "LOGKF", "ENTR0", "LOGHY", "DIPOL", "HEATV", "MOLVL", "RETIX", "CRITT", "POLAR"};

// The headers of the item that gives the CAS number.
constexpr std::array<std::string_view, 2> kCasHeaders = {"> <CAS_RN>", "> <CASREGNR>"};

// The longest header that names a known item; no longer one is looked at, which spares most
// headers their upper-case copy.
constexpr size_t kLongestKnownHeader = [] {
  size_t longest = 0;
  for (const std::string_view header : kCasHeaders) longest = std::max(longest, header.size());
  for (const std::string_view key : kPropertyKeys) longest = std::max(longest, key.size() + 4);
  return longest;
}();

// The header as the SD reader compares it: blanks around it removed, letters in upper case.
std::string HeaderKey(std::string_view Header) {
  std::string key(mdl::TrimBlanks(Header));
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}

std::string_view FirstWord(std::string_view Text) {
  const size_t first = Text.find_first_not_of(" \t\n");
  if (first == std::string_view::npos) return {};
  const size_t end = Text.find_first_of(" \t\n", first);
  return Text.substr(first, end == std::string_view::npos ? end : end - first);
}

// The property a header names ("> <MELTP>" gives MELTP), or "" when it names none.
std::string_view PropertyKey(std::string_view Key) {
  if (Key.size() < 5 || !Key.starts_with("> <") || !Key.ends_with('>')) return {};
  const auto known =
      std::find(kPropertyKeys.begin(), kPropertyKeys.end(), Key.substr(3, Key.size() - 4));
  return known == kPropertyKeys.end() ? std::string_view{} : *known;
}

// The number an item holds; nothing, with a warning, when it holds none.
std::optional<double> PropertyValue(const TDataItem& Item, std::string_view Key,
                                    std::vector<std::string>& Warnings) {
  const std::string_view word = FirstWord(Item.Value);
  const std::optional<double> value = ParseReal(word);
  if (!value)
    Warnings.push_back("line " + std::to_string(Item.Line + 1) + ": " + std::string(Key) +
                       " should be a number, found " +
                       (word.empty() ? std::string("nothing") : "'" + std::string(word) + "'") +
                       "; kept as a data item only");
  return value;
}

void StoreProperty(TProps& Props, std::string_view Key, double Value) {
  for (TPropRec& prop : Props)
    if (prop.ID.empty()) {
      prop.ID = Key;
      prop.Par = Value;
      return;
    }
}

}  // namespace

void TakeKnownItems(TMolRecord& Record) {
  for (TPropRec& prop : Record.Props) prop.ID.clear();
  for (const TDataItem& item : Record.DataItems) {
    if (mdl::TrimBlanks(item.Header).size() > kLongestKnownHeader) continue;
    const std::string key = HeaderKey(item.Header);
    if (std::find(kCasHeaders.begin(), kCasHeaders.end(), key) != kCasHeaders.end())
      Record.Table().SetCASNr(item.Value.substr(0, item.Value.find('\n')));
    else if (const std::string_view property = PropertyKey(key); !property.empty())
      if (const std::optional<double> value = PropertyValue(item, property, Record.Warnings))
        StoreProperty(Record.Props, property, *value);
  }
}

}  // namespace bex::records
