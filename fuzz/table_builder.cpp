// The table encoding of the search and drawing fuzz targets.
#include "table_builder.h"

#include <array>
#include <cmath>
#include <limits>

namespace chemdesk_fuzz {

namespace {

// Common elements come often, so that atoms of two small tables pair up; the rest of the byte
// range reaches the odd atomic numbers (0 and those past the element table among them).
uint8_t Element(uint8_t Code) {
  // An element byte below 0xF0 picks kCommon[Code % 8], so carbon comes twice as often as the rest
  // (byte 9 gives index 1, carbon). Bytes 0xF0..0xFF give 17 × (Code − 0xF0): 0 for 0xF0, 255 for
  // 0xFF.
  constexpr std::array<uint8_t, 8> kCommon{6, 6, 7, 8, 16, 17, 1, 15};
  return Code < 0xF0 ? kCommon[Code % kCommon.size()] : static_cast<uint8_t>(17 * (Code - 0xF0));
}

float Coordinate(int16_t Value, int32_t Exponent) {
  // The int16 minimum is the one way to reach NaN.
  if (Value == std::numeric_limits<int16_t>::min()) return std::numeric_limits<float>::quiet_NaN();
  // Scales by 2^(Exponent − 132), so an exponent byte of 132 keeps the integer as it is, and the
  // highest bytes push large values past the float range to infinity.
  return std::ldexp(static_cast<float>(Value), Exponent - 132);
}

void DecodeBond(FuzzBytes& In, int32_t NAtoms, bex::TCTab& Table) {
  // Both atom bytes wrap into 1..NAtoms and may name the same atom. The second byte is kept raw
  // because kind 7 writes it unchanged.
  const int32_t a = In.Byte() % NAtoms + 1;
  const uint8_t second = In.Byte(), kind = In.Byte();
  const int32_t b = second % NAtoms + 1;
  const auto plainType = static_cast<uint8_t>(1 + kind % 4);
  // The top three bits of the kind byte choose the editing call.
  switch (kind >> 5) {
    case 4:
    case 5:
      Table.MakeConnection(a, b, kind % 8);
      break;
    case 6:
      Table.EnterConn(a, b, plainType);
      break;
    case 7:
      Table.SetConnTo(a, 1 + (kind & 0x1F) % bex::kMaxConn, second);
      break;
    default:
      Table.MakeConnection(a, b, plainType);
  }
}

}  // namespace

int16_t FuzzBytes::Int16() {
  const uint8_t low = Byte();
  // The low byte is read in its own statement, since the order of two Byte() calls inside one
  // expression is unspecified. For example, bytes 0x34 0x12 give 0x1234.
  return static_cast<int16_t>(low | Byte() << 8);
}

int32_t FuzzBytes::Int32() {
  // Each half goes through uint16_t so that a negative low half does not sign-extend over the high
  // one.
  const auto low = static_cast<uint16_t>(Int16());
  return static_cast<int32_t>(low | static_cast<uint32_t>(static_cast<uint16_t>(Int16())) << 16);
}

void DecodeTable(FuzzBytes& In, int32_t MaxAtoms, AtomDetail Detail, bex::TCTab& Table) {
  Table.Clear();
  // With MaxAtoms 8 and a byte of 20, this gives 20 % 9 = 2 atoms; 0 atoms is possible.
  const int32_t n = In.Byte() % (MaxAtoms + 1);
  const bool drawing = Detail == AtomDetail::kDrawing;
  // The chemistry encoding has no exponent byte, so its atom bytes start one earlier.
  const int32_t exponent = drawing ? In.Byte() : 0;
  for (int32_t i = 1; i <= n; ++i) {
    bex::CTElem atom;
    atom.AtNum = Element(In.Byte());
    atom.Charge = static_cast<int8_t>(In.Byte());
    atom.AtWeight = In.Byte();
    atom.Attrib = In.Byte();
    if (drawing) {
      atom.Coords[1] = Coordinate(In.Int16(), exponent);
      atom.Coords[2] = Coordinate(In.Int16(), exponent);
    }
    Table.AddAtom(atom);
  }
  // The bond count is read even for an empty table, but no bond is decoded then, which keeps %
  // NAtoms from dividing by zero.
  const int32_t bonds = In.Byte();
  for (int32_t k = 0; k < bonds && n > 0; ++k) DecodeBond(In, n, Table);
}

bool HasPlainBonds(const bex::TCTab& Table) {
  for (int32_t a = 1; a <= Table.GetNAtoms(); ++a)
    for (int32_t k = 1; k <= bex::kMaxConn; ++k) {
      const int32_t b = Table.GetConnTo(a, k);
      // A zero slot followed by a filled one is a hole.
      if (b == 0 && k < bex::kMaxConn && Table.GetConnTo(a, k + 1) != 0) return false;
      if (b == 0) continue;
      // This rejects a bond to itself, a bond with type 0, or one that b does not list back.
      if (b == a || Table.GetTypConn(a, k) == 0 || Table.CheckConnect(b, a) == 0) return false;
      // Any later slot naming b again makes a duplicate.
      for (int32_t later = k + 1; later <= bex::kMaxConn; ++later)
        if (Table.GetConnTo(a, later) == b) return false;
    }
  return true;
}

}  // namespace chemdesk_fuzz
