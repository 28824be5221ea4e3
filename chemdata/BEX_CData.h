// Element data: the 103 elements hydrogen to lawrencium with symbols, names, weights, radii,
// periodic-table positions and electron configurations; their isotopes and standard atomic
// weights; CAS registry numbers; EDX lines; and the reversible compression of chemical names.
// Pure functions over constant tables.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "support/corekit.h"

namespace bex {

/// The highest atomic number of the element table (lawrencium).
inline constexpr int32_t kMaxElement = 103;

// --- Element queries: outside 1..103 they give "", 0 or 0.0. ---

/// The element's symbol ("Lr" for 103); "" outside 1..103.
std::string CElemSymb(int32_t AtNum);
/// The element's English name in lower case, as stored ("flourine"); "" outside 1..103.
std::string CElemName(int32_t AtNum);
/// The atomic number whose symbol equals Symbol exactly (case-sensitive, untrimmed); 0 if none.
int32_t AtomicNumber(const std::string& Symbol);
/// Mass number of the element's reference isotope; 0 outside 1..103.
int32_t IntAtWeight(int32_t AtNum);
/// Exact mass of the reference isotope; 0.0 outside 1..103.
double ExactAtWeight(int32_t AtNum);
/// Average atomic weight; 0.0 outside 1..103 and for elements without one.
double ChemAtWeight(int32_t AtNum);
/// Van der Waals radius in angstrom; 0.0 outside 1..53 and where none is stored.
double VDWRadius(int32_t AtNum);
/// 0-based column and row in the periodic-table layout; (0, 0) outside 1..103.
void PerSysCoord(int32_t AtNum, int32_t& Column, int32_t& Row);
/// Number of outer electrons, 0..8; 0 outside 1..103.
int32_t NumOuterElectrons(int32_t AtNum);
/// Ground-state configuration with a noble-gas core ("[Ar] 3d6 4s2"); "" outside 1..103.
std::string ShortElectronConfig(int32_t AtNum);
/// The configuration with its noble-gas core written out; "" outside 1..103.
std::string FullElectronConfig(int32_t AtNum);

// --- Isotopes: atomic masses and natural abundances. ---

/// One isotope of the isotope table.
struct TIsotope {
  int32_t AtNum = 0;       ///< atomic number 1..103
  int32_t MassNumber = 0;  ///< number of protons and neutrons
  double Mass = 0.0;       ///< atomic mass in unified atomic mass units
  double Abundance = 0.0;  ///< amount fraction in natural matter; 0.0 where none occurs naturally
};

/// The listed isotopes of the element by rising mass number: every naturally occurring one, the
/// reference isotope of IntAtWeight, and common tracers (3H, 11C, 14C, 18F, 32P, 35S, 125I ...).
/// Empty outside 1..103.
std::span<const TIsotope> ElementIsotopes(int32_t AtNum);
/// The atomic mass of isotope MassNumber of AtNum; 0.0 when the isotope is not listed.
double IsotopeMass(int32_t AtNum, int32_t MassNumber);
/// Mass number of the element's most abundant natural isotope; for an element without natural
/// isotopes, that of its reference isotope (IntAtWeight). 0 outside 1..103.
int32_t MostAbundantIsotope(int32_t AtNum);

// --- Atomic weight tables. ---

/// Which average atomic weights a chemical weight uses: the element table's own (ChemAtWeight)
/// or IUPAC's standard atomic weights of 2021 (StandardAtWeight).
enum TWeightTable : uint8_t { wtClassic, wtStandard2021 };

/// The IUPAC 2021 standard atomic weight abridged to five significant digits (the conventional
/// value for elements given as an interval); 0.0 for elements without one and outside 1..103.
double StandardAtWeight(int32_t AtNum);
/// The average atomic weight from Table: ChemAtWeight(AtNum) or StandardAtWeight(AtNum).
double ChemAtWeight(int32_t AtNum, TWeightTable Table);

// --- CAS registry numbers: the three digit groups run together in one integer. ---

/// True when the check digit (last digit) of CASNr is right; false for negative numbers.
bool CheckCASNr(int32_t CASNr);
/// CASNr with its two hyphens, padded to at least "0-00-0" (7732185 -> "7732-18-5"); a negative
/// number gives its magnitude so formatted behind a "-" ("-0-05-8").
std::string FormatCASNr(int32_t CASNr);
/// True when CASStr (blanks around it allowed) has the CAS shape, a non-empty first group,
/// digits only, and a right check digit. CASNr is untouched when the text is refused (wrong
/// shape, a non-digit, beyond int32); after a wrong check digit it holds the number.
bool ConvertStrToCASNr(const std::string& CASStr, int32_t& CASNr);

// --- EDX lines of the elements 4..92 (K, L and M series, keV). ---

/// The K, L and M line energies of AtNum (0.0 where absent); the number of lines above 0,
/// or -1 (all three 0.0) outside 4..92.
int32_t GetEDXLines(int32_t AtNum, double& EnergyK, double& EnergyL, double& EnergyM);
/// Every line with LowE <= energy <= HighE, sorted by rising energy, with the emitting element
/// at the same position of AtNums. Returns the number of lines (the length of both arrays).
int32_t GetEDXLines(double LowE, double HighE, TDoubleArray& Energies, TIntArray& AtNums);

// --- Chemical name compression (UTF-8 text; codes are U+0080..U+00FF). ---

/// The name in lower case (A-Z only) with frequent fragments replaced by one-character codes.
std::string CompressChemName(const std::string& ChemName);
/// The name with every code U+0080..U+00FF replaced by its fragment; everything else, including
/// characters above U+00FF and bytes that are not valid UTF-8, is kept unchanged.
std::string DeCompressChemName(const std::string& ChemName);

}  // namespace bex
