// Fragment codes, texts and counts of one record, as JSON keys and as text lines.
#include "fragment_report.h"

#include <cstdio>
#include <string>
#include <utility>

namespace chemdesk_cli {

namespace {

// The atom index is 1-based, as the loops below show. FragmentCode also reports outer bonds
// through its second argument, and that value is dropped here because only the code is shown.
int32_t CodeOf(const bex::TCTab& Table, int32_t AtIx) {
  int32_t outerBonds = 0;
  return Table.FragmentCode(AtIx, outerBonds);
}

// Kinds run from 0 to kFrgTypeCount - 1 and are cast to bex::FrgType, so each loop index maps to
// one fragment kind.
int32_t CountOf(const bex::TCTab& Table, int32_t Kind) {
  return Table.FragmentCount(static_cast<bex::FrgType>(Kind));
}

// With 8 counts per line, kinds 0–7 print on the first counts line and kinds 8–15 on the next.
constexpr int kCountsPerLine = 8;

}  // namespace

// Array index i-1 in codes and texts belongs to atom i, and each text is derived from the code
// pushed just before it.
void AddFragmentKeys(const bex::TCTab& Table, nlohmann::ordered_json& Record) {
  auto codes = nlohmann::ordered_json::array(), texts = nlohmann::ordered_json::array();
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i) {
    codes.push_back(CodeOf(Table, i));
    texts.push_back(bex::FragmentStr(codes.back()));
  }
  auto counts = nlohmann::ordered_json::object();
  for (int32_t kind = 0; kind < bex::kFrgTypeCount; ++kind)
    counts[std::string(bex::FrgTypeName(kind))] = CountOf(Table, kind);
  Record["fragment_codes"] = std::move(codes);
  Record["fragment_texts"] = std::move(texts);
  Record["fragment_counts"] = std::move(counts);
}

void PrintFragments(const bex::TCTab& Table) {
  // The header is printed only when there are atoms, so an empty table prints just the counts.
  if (Table.GetNAtoms() > 0) std::printf("  atom  fragment code  text\n");
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i) {
    const int32_t code = CodeOf(Table, i);
    std::printf("  %4d  %13d  %s\n", i, code, bex::FragmentStr(code).c_str());
  }
  for (int32_t kind = 0; kind < bex::kFrgTypeCount; ++kind) {
    // Kind 0 opens with "counts   ". Kinds 8, 16 and so on start a new line indented nine blanks,
    // which lines them up under the first count. Every other kind follows a single blank.
    const bool lineStart = kind % kCountsPerLine == 0;
    std::printf("%s%s=%d", lineStart ? (kind == 0 ? "counts   " : "\n         ") : " ",
                std::string(bex::FrgTypeName(kind)).c_str(), CountOf(Table, kind));
  }
  // Ends the last counts line, which the loop leaves open.
  std::printf("\n");
}

}  // namespace chemdesk_cli
