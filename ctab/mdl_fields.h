// Pieces of the MDL formats that every reader of them shares: fixed-column fields, element
// symbols (with the hydrogen isotopes D and T), charge codes, bond entry and the charge, radical
// and isotope lines of the property block. Internal to the library.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ctab/BEX_cstruct.h"

namespace bex::mdl {

// The three below are inline: every field of every atom line passes through them.

/// Columns First..First+Width-1 (1-based) of Line; what remains where the line is shorter.
inline std::string_view Field(std::string_view Line, size_t First, size_t Width) {
  if (Line.size() < First) return {};
  return Line.substr(First - 1, Width);
}

/// Text without the blanks around it.
inline std::string_view TrimBlanks(std::string_view Text) {
  const char* first = Text.data();
  const char* last = first + Text.size();
  while (first != last && *first == ' ') ++first;
  while (last != first && last[-1] == ' ') --last;
  return {first, static_cast<size_t>(last - first)};
}

/// The integer a field holds: 0 for a blank field, nothing when it holds anything but blanks
/// around an optionally signed int32.
inline std::optional<int32_t> StrictFieldInt(std::string_view Field) {
  const char* at = Field.data();
  const char* end = at + Field.size();
  while (at != end && *at == ' ') ++at;
  if (at == end) return 0;
  const bool negative = *at == '-';
  if (*at == '-' || *at == '+') ++at;
  const char* digits = at;
  int64_t value = 0;
  while (at != end && *at >= '0' && *at <= '9' && value <= INT32_MAX)
    value = value * 10 + (*at++ - '0');
  const char* rest = at;
  while (at != end && *at == ' ') ++at;
  if (digits == rest || at != end || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(negative ? -value : value);
}
/// The integer at the start of a field; 0 for a blank field or one that holds no number.
int32_t FieldInt(std::string_view Line, size_t First, size_t Width);
/// The real number of a field; 0.0 for a blank field or one that holds no finite number.
double FieldReal(std::string_view Line, size_t First, size_t Width);

/// The fields of a V2000 atom line the table takes.
struct TAtomLine {
  std::array<double, 3> Coords{};
  std::string_view Symbol;  ///< without blanks; points into the line
  int32_t MassDiff = 0;
  int32_t ChargeCode = 0;

  /// The line read by its columns, as the format defines it: fields may touch
  /// ("-1234.5678-1000.0000"); a field that holds no number reads 0.
  static TAtomLine FromColumns(std::string_view Line);
  /// The line read by its columns when it is laid out in them (decimal points where the 10.4
  /// coordinates put them, a blank before the symbol); otherwise as blank-separated fields:
  /// three numbers, the symbol in the three characters after them, then mass difference and
  /// charge code (0 when the line ends before them). Throws EInOutError naming LineNumber when
  /// such a field is no number.
  static TAtomLine FromColumnsOrFields(std::string_view Line, int64_t LineNumber);
};

/// The atoms and type of a V2000 bond line.
struct TBondLine {
  int32_t At1 = 0, At2 = 0, Type = 0;

  /// As TAtomLine::FromColumnsOrFields: by columns when the three fields end in columns 3, 6
  /// and 9, otherwise blank-separated; throws EInOutError naming LineNumber for a missing or
  /// malformed number.
  static TBondLine FromColumnsOrFields(std::string_view Line, int64_t LineNumber);
};

/// An atom symbol read as an element: D and T are hydrogen with mass numbers 2 and 3.
struct TSymbolElement {
  uint8_t AtNum = 0;       ///< 0 when the symbol names no element
  uint8_t MassNumber = 0;  ///< the symbol's own mass number; 0 for an element symbol
};
TSymbolElement ElementOfSymbol(std::string_view Symbol);

/// The charge an atom-block charge code stands for (4, a doublet radical, is no charge).
int8_t ChargeFromCode(int32_t Code);

/// Enters one side of a bond line's bond. Bonds naming an atom outside 1..N or bonding an atom
/// to itself are dropped; a type outside 1..4 is stored as single and gives false.
bool EnterBond(TCTab& Table, int32_t At1, int32_t At2, int32_t Type);
/// Removes bonds that only one side lists, as when an eleventh neighbour found no room.
void DropOneSidedBonds(TCTab& Table);

/// The kinds of property line that change atoms of the table.
enum class TAtomProperty : uint8_t { None, Charge, Radical, Isotope };
/// Which of those Line is ("M  CHG", "M  RAD", "M  ISO"); None for any other line.
TAtomProperty AtomPropertyOf(std::string_view Line);
/// Calls Use(atom, value) for each pair of such a line, as many as its count field gives and
/// the line holds (eight at most).
template <typename Use>
void ForEachPropertyPair(std::string_view Line, Use&& Apply) {
  const int32_t count = FieldInt(Line, 7, 3);
  for (int32_t k = 0; k < count && k < 8; ++k) {
    const size_t column = 11 + 8 * static_cast<size_t>(k);
    if (Line.size() < column) return;
    Apply(FieldInt(Line, column, 3), FieldInt(Line, column + 4, 3));
  }
}

/// Which atom-block values the property block has superseded so far.
struct TPropertyResets {
  bool Charges = false;  ///< by the first charge or radical line
  bool Masses = false;   ///< by the first isotope line
};

/// Applies Line when it is a charge, radical or isotope line; false for any other line. The
/// first charge or radical line resets every atom-block charge, the first isotope line every
/// mass difference, as the format defines; then each pair is handed on. Atoms provides
/// ResetCharges(), ResetMasses(), Charge(atom, value), Radical(atom, value), Mass(atom, value).
template <typename Atoms>
bool ApplyAtomPropertyLine(std::string_view Line, TPropertyResets& Resets, Atoms& Target) {
  const TAtomProperty kind = AtomPropertyOf(Line);
  if (kind == TAtomProperty::None) return false;
  bool& reset = kind == TAtomProperty::Isotope ? Resets.Masses : Resets.Charges;
  if (!reset) {
    if (kind == TAtomProperty::Isotope)
      Target.ResetMasses();
    else
      Target.ResetCharges();
    reset = true;
  }
  ForEachPropertyPair(Line, [&](int32_t Atom, int32_t Value) {
    if (kind == TAtomProperty::Charge) Target.Charge(Atom, Value);
    if (kind == TAtomProperty::Radical) Target.Radical(Atom, Value);
    if (kind == TAtomProperty::Isotope) Target.Mass(Atom, Value);
  });
  return true;
}

/// How the readers turn file coordinates into display coordinates: shifted so that each axis
/// starts at 0 and scaled so that the wider of x (to 800) and y (to 600) fills the display, no
/// value above 32767. Coord(i, d) gives coordinate d (0 x, 1 y, 2 z) of atom i (0-based).
struct TDisplayScaling {
  double Scale = 0.0;
  std::array<double, 3> Min{};

  template <typename Coord>
  static TDisplayScaling Of(int32_t N, Coord&& At) {
    std::array<double, 3> lo{1e10, 1e10, 1e10}, hi{-1e10, -1e10, -1e10};
    for (int32_t i = 0; i < N; ++i)
      for (int d = 0; d < 3; ++d) {
        lo[d] = std::min(lo[d], At(i, d));
        hi[d] = std::max(hi[d], At(i, d));
      }
    double scale = hi[0] - lo[0] > 1e-6 ? 800 / (hi[0] - lo[0]) : 0;
    if (hi[1] - lo[1] > 1e-6) scale = std::max(scale, 600 / (hi[1] - lo[1]));
    for (int32_t i = 0; i < N; ++i)
      for (int d = 0; d < 3; ++d)
        if ((At(i, d) - lo[d]) * scale > 32767) scale = 32767 / (At(i, d) - lo[d]);
    return {scale, lo};
  }
  /// The display value of coordinate Value on axis D (0-based).
  float Apply(double Value, int D) const;
};

// --- Writing ---

/// A 10-column coordinate with at least one leading blank, so that readers which split at
/// blanks find it too: as many of 4 decimals as fit, large values limited to what fits.
std::string CoordField(double Value);
/// The atom block's charge code for Charge (see the writer for the values it keeps apart).
int32_t ChargeCode(int32_t Charge);
/// Appends "M  CHG"-style lines (Tag "CHG", "RAD", "ISO"), eight (atom, value) pairs per line.
void AppendPropertyLines(std::string& Text, const char* Tag,
                         const std::vector<std::pair<int32_t, int32_t>>& Entries);

}  // namespace bex::mdl
