// Fonts and text measuring on Cairo for the canvases.
#include "platform/cairo/CairoText.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <map>
#include <tuple>

#include "platform/cairo/CairoCanvas.h"

namespace bex {

namespace {

// Families without a free font of their own name, and the free font that replaces each; the
// first three are metric-compatible, the rest are desktop UI defaults.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kFontStandIns = {{
    {"courier new", "Liberation Mono"},
    {"arial", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"courier", "Liberation Mono"},
    {"times", "Liberation Serif"},
    {"tahoma", "Liberation Sans"},
    {"segoe ui", "Liberation Sans"},
    {"ms sans serif", "Liberation Sans"},
}};

// Length of the UTF-8 sequence starting at Text[Pos] when it encodes a character Cairo
// accepts, else 0.
size_t ValidSequenceLength(std::string_view Text, size_t Pos) {
  // The lead byte is read as unsigned so that bytes from 0x80 up compare as large values instead
  // of negative ones.
  const auto Lead = static_cast<unsigned char>(Text[Pos]);
  if (Lead < 0x80) return 1;
  // The sequence length comes from the lead byte's high bits: 0xC0..0xDF gives 2, 0xE0..0xEF gives
  // 3, 0xF0 and up gives 4. A continuation byte (0x80..0xBF) in lead position gives 0.
  size_t Length = Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : Lead >= 0xC0 ? 2 : 0;
  // A lead above 0xF4 could only start a code point past U+10FFFF. A sequence that would run past
  // the end of Text is refused before any of its bytes are read.
  if (Length == 0 || Lead > 0xF4 || Pos + Length > Text.size()) return 0;
  // Keeps the lead byte's payload bits: 0x7F >> 2 = 0x1F keeps five bits for a two-byte sequence,
  // 0x0F four for three bytes and 0x07 three for four bytes; for example, 0xC3 & 0x1F = 0x03.
  uint32_t Code = Lead & (0x7F >> Length);
  for (size_t I = 1; I < Length; ++I) {
    const auto Next = static_cast<unsigned char>(Text[Pos + I]);
    // Every following byte must have the form 10xxxxxx, otherwise the sequence is broken.
    if ((Next & 0xC0) != 0x80) return 0;
    // Adds six bits per byte: for 0xC3 0xA9, (0x03 << 6) | 0x29 = 0xE9.
    Code = (Code << 6) | (Next & 0x3F);
  }
  // The smallest code point that each length may encode, indexed by Length; entries 0 and 1 are
  // never used. 0xC0 0x80 decodes to 0, below 0x80, and so counts as overlong.
  constexpr std::array<uint32_t, 5> kShortest = {0, 0, 0x80, 0x800, 0x10000};
  const bool Overlong = Code < kShortest[Length];
  // Clearing the low 11 bits maps every surrogate from U+D800 to U+DFFF onto 0xD800.
  const bool Surrogate = (Code & 0xFFFFF800) == 0xD800;
  // Rejects U+FDD0..U+FDEF and, in every plane, the two code points ending in FFFE or FFFF.
  const bool NonCharacter = (Code >= 0xFDD0 && Code <= 0xFDEF) || (Code & 0xFFFE) == 0xFFFE;
  // Any rejection returns 0, so the caller replaces only this lead byte and resumes at the very
  // next byte.
  return Overlong || Surrogate || NonCharacter || Code > 0x10FFFF ? 0 : Length;
}

}  // namespace

// Matching ignores ASCII case, because the table keys are lower case. A name that is not in the
// table comes back with its original case.
std::string FamilyFor(const std::string& Name) {
  std::string Lower = Name;
  std::transform(Lower.begin(), Lower.end(), Lower.begin(),
                 [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  for (const auto& [Windows, Free] : kFontStandIns) {
    if (Lower == Windows) return std::string(Free);
  }
  return Name;
}

std::string ValidUtf8(std::string_view Text) {
  std::string Result;
  // Reserving the input size is enough, since each rejected byte becomes exactly one '?'.
  Result.reserve(Text.size());
  for (size_t Pos = 0; Pos < Text.size();) {
    const size_t Length = ValidSequenceLength(Text, Pos);
    // "a\xFFb" gives "a?b". A three-byte lead cut off at the end becomes '?', and each of its
    // trailing bytes also becomes '?', since a continuation byte in lead position has length 0.
    if (Length == 0) {
      Result += '?';
      ++Pos;
    } else {
      Result.append(Text.substr(Pos, Length));
      Pos += Length;
    }
  }
  return Result;
}

double FontPixels(const TFont& Font) {
  // A 12-point font gives 16 pixels. A size of zero or below is raised to 1 pixel.
  return std::clamp(Font.GetSize() * kPixelsPerPoint, 1.0, kMaxFontPixels);
}

// The face returned is a new Cairo reference that the caller must destroy; Use does this by
// holding it in a TCairoFontFace. Only the bold and italic styles affect the face.
cairo_font_face_t* NewFontFace(const TFont& Font) {
  const bool Italic = Font.GetStyle().Contains(fsItalic);
  const bool Bold = Font.GetStyle().Contains(fsBold);
  return cairo_toy_font_face_create(FamilyFor(Font.GetName()).c_str(),
                                    Italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                                    Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
}

// One font at one size: its face, extents and the advances of the ASCII characters measured so
// far (negative until measured).
struct TCairoTextMeasure::TFontEntry {
  TCairoFontFace Face;
  cairo_font_extents_t Extents{};
  // Indexed by byte value; Use fills the array with -1 when it creates the entry.
  std::array<double, 128> Advances;
};

struct TCairoTextMeasure::TState {
  // A 1x1 surface is enough, because the context only measures and never draws anything that is
  // kept.
  TCairoSurface Surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)};
  TCairoContext Context{cairo_create(Surface.get())};
  // The key is the name as given (not passed through FamilyFor), the style bits (bold in bit 0,
  // italic in bit 1) and the size in points. std::map nodes never move, so Current stays valid
  // while new entries are added.
  std::map<std::tuple<std::string, uint32_t, int32_t>, TFontEntry> Fonts;
  // The entry whose face and size are currently set on Context, so a repeated font skips setting
  // them again.
  TFontEntry* Current = nullptr;
};

TCairoTextMeasure::TCairoTextMeasure() : FState(std::make_unique<TState>()) {}
TCairoTextMeasure::~TCairoTextMeasure() = default;

TCairoTextMeasure::TFontEntry& TCairoTextMeasure::Use(const TFont& Font) {
  cairo_t* Context = FState->Context.get();
  auto [Found, Added] = FState->Fonts.try_emplace(
      std::make_tuple(Font.GetName(),
                      static_cast<uint32_t>(Font.GetStyle().Contains(fsBold)) |
                          static_cast<uint32_t>(Font.GetStyle().Contains(fsItalic)) << 1,
                      Font.GetSize()));
  TFontEntry& Entry = Found->second;
  if (Added) {
    Entry.Face.reset(NewFontFace(Font));
    Entry.Advances.fill(-1.0);
  }
  if (FState->Current != &Entry) {
    cairo_set_font_face(Context, Entry.Face.get());
    cairo_set_font_size(Context, FontPixels(Font));
    FState->Current = &Entry;
  }
  // Extents are taken only after the new face and size are on the context, and only once per
  // entry.
  if (Added) cairo_font_extents(Context, &Entry.Extents);
  return Entry;
}

cairo_font_extents_t TCairoTextMeasure::Extents(const TFont& Font) {
  return Use(Font).Extents;
}

double TCairoTextMeasure::Advance(const TFont& Font, const std::string& ValidText) {
  TFontEntry& Entry = Use(Font);
  cairo_t* Context = FState->Context.get();
  const bool Ascii = std::all_of(ValidText.begin(), ValidText.end(),
                                 [](char C) { return static_cast<unsigned char>(C) < 128; });
  cairo_text_extents_t Text{};
  // Non-ASCII text is measured as a whole on each call and is not cached.
  if (!Ascii) {
    cairo_text_extents(Context, ValidText.c_str(), &Text);
    return Text.x_advance;
  }
  double Sum = 0.0;
  // Each ASCII character is measured alone the first time this font entry meets it; after that its
  // cached advance is added.
  for (const char C : ValidText) {
    double& Advance = Entry.Advances[static_cast<size_t>(C)];
    if (Advance < 0.0) {
      const char One[2] = {C, '\0'};
      cairo_text_extents(Context, One, &Text);
      Advance = Text.x_advance;
    }
    Sum += Advance;
  }
  return Sum;
}

}  // namespace bex
