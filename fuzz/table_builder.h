// Decodes fuzz input into small connection tables through the public editing calls (AddAtom,
// MakeConnection, EnterConn), so the search and drawing targets share one compact encoding and
// every table they see is one a host could have built.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ctab/BEX_cstruct.h"

namespace chemdesk_fuzz {

/// The fuzz input read front to back; reads past its end give 0.
class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}
  uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
  /// Two bytes, low byte first.
  int16_t Int16();
  /// Four bytes, low byte first.
  int32_t Int32();

 private:
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

/// Which atom fields the encoding carries besides element, charge, mass number and Attrib.
enum class AtomDetail { kChemistry, kDrawing };  // drawing adds x and y

/// Replaces Table's atoms by a decoded table of at most MaxAtoms atoms. The encoding:
///   atom count (byte mod MaxAtoms + 1); for drawing a coordinate exponent byte E;
///   per atom: element, charge (int8), mass number, Attrib, and for drawing x and y as int16
///     times 2^(E - 132), -32768 standing for NaN;
///   bond count (byte), per bond: atom, atom (each byte mod count + 1) and a kind byte.
/// An element byte below 0xF0 picks from C C N O S Cl H P, the others give 17 x (byte - 0xF0).
/// Kind bits 7..5: 0 to 3 a bond of type 1..4 on both sides; 4 or 5 MakeConnection with type
/// 0..7 (0 removes the bond); 6 a bond of type 1..4 on the first atom's side only; 7 writes the
/// second byte as it is into slot 1 + (bits 4..0 mod 10) of the first atom (SetConnTo), which
/// leaves holes, bonds without a type and neighbours beyond the table as a careless host would.
void DecodeTable(FuzzBytes& In, int32_t MaxAtoms, AtomDetail Detail, bex::TCTab& Table);

/// True when every bond is typed and listed by both of its atoms, no atom lists itself or a
/// neighbour twice, and no list has a hole.
bool HasPlainBonds(const bex::TCTab& Table);

}  // namespace chemdesk_fuzz
