// Reversible shortening of chemical names: 128 frequent name fragments are replaced by the
// characters U+0080..U+00FF (two bytes each in UTF-8) and expanded again.
#include <array>
#include <string_view>

#include "chemdata/BEX_CData.h"

namespace bex {

namespace {

// Fragment i (1-based) is coded as U+007F + i. Longer fragments come first, so they are
// replaced before the shorter ones they contain.
constexpr std::array<std::string_view, 128> kFragments{
    "benzoyl", "deutero", "methoxy", "hydroxy", "bicyclo", "aldehyd", "phospho", "carboxy",
    "mercapt", "salicyl", "benzyl",  "methyl",  "propyl",  "naphth",  "ethoxy",  "sulfid",
    "phenyl",  "acetyl",  "formyl",  "anthra",  "chinon",  "pentyl",  "heptyl",  "saeure",
    "nitril",  "nitrid",  "phosph",  "sulfon",  "pyrrol",  "phthal",  "styrol",  "erythr",
    "butyl",   "ethyl",   "indol",   "nitro",   "amino",   "chlor",   "ether",   "fluor",
    "allyl",   "tetra",   "penta",   "hepta",   "furan",   "hydro",   "cyano",   "hexyl",
    "octyl",   "epoxy",   "cyclo",   "ester",   "inden",   "pyren",   "lacto",   "menth",
    "silic",   "quino",   "piper",   "malon",   "stear",   "xanth",   "xylol",   "vinyl",
    "ortho",   "ammon",   "thren",   "alpha",   "gamma",   "gluc",    "brom",    "imid",
    "mono",    "hexa",    "octa",    "nona",    "deca",    "glyc",    "thio",    "carb",
    "oxim",    "dien",    "semi",    "acid",    "tolu",    "tert",    "anil",    "para",
    "meta",    "acet",    "pyri",    "oxid",    "amid",    "amin",    "phen",    "benz",
    "oxal",    "keto",    "prop",    "tere",    "prog",    "terp",    "quin",    "meth",
    "imin",    "fruc",    "ilid",    "hydr",    "beta",    "oxy",     "per",     "ose",
    "oyl",     "iod",     "lin",     "sil",     "tri",     "iso",     "oxo",     "bis",
    "azo",     "yl",      "on",      "en",      "an",      "ol",      "di",      "in",
};

// UTF-8 of U+0080..U+00FF: lead byte 0xC2 or 0xC3, then one continuation byte.
constexpr unsigned char kLeadLow = 0xC2;
constexpr unsigned char kLeadHigh = 0xC3;

// The two-byte UTF-8 code of the 0-based fragment position.
std::string CodeOf(size_t Position) {
  const unsigned codePoint = 0x80 + static_cast<unsigned>(Position);
  return {static_cast<char>(0xC0 | (codePoint >> 6)), static_cast<char>(0x80 | (codePoint & 0x3F))};
}

bool IsContinuation(unsigned char Byte) {
  return (Byte & 0xC0) == 0x80;
}

}  // namespace

std::string CompressChemName(const std::string& ChemName) {
  std::string text = ChemName;
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (size_t position = 0; position < kFragments.size(); ++position) {
    const std::string_view fragment = kFragments[position];
    const std::string code = CodeOf(position);
    // Codes hold no letters, so a replacement never forms a new occurrence behind it.
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at))
      text.replace(at, fragment.size(), code);
  }
  return text;
}

std::string DeCompressChemName(const std::string& ChemName) {
  // Only a well-formed code sequence is expanded; every other byte (ASCII, characters above
  // U+00FF, invalid UTF-8) is copied unchanged.
  std::string text;
  text.reserve(ChemName.size());
  for (size_t i = 0; i < ChemName.size(); ++i) {
    const auto lead = static_cast<unsigned char>(ChemName[i]);
    const bool isCode = (lead == kLeadLow || lead == kLeadHigh) && i + 1 < ChemName.size() &&
                        IsContinuation(static_cast<unsigned char>(ChemName[i + 1]));
    if (!isCode) {
      text += ChemName[i];
      continue;
    }
    const auto trail = static_cast<unsigned char>(ChemName[++i]);
    text += kFragments[static_cast<size_t>(((lead & 0x1F) << 6) | (trail & 0x3F)) - 0x80];
  }
  return text;
}

}  // namespace bex
