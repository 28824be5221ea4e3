// The element table (hydrogen to lawrencium), the periodic-table layout and the queries on them.
// Row 0 of the table is an empty element, so every query outside 1..103 reads neutral values.
#include <array>
#include <string_view>

#include "chemdata/BEX_CData.h"

namespace bex {

namespace {

// One element's data. Row 0 of kElements holds empty strings and zeros, and it stands for "no
// element".
struct ElementRow {
  std::string_view symbol;
  std::string_view name;
  int32_t nominal;  // mass number of the reference isotope
  double exact;     // mass of the reference isotope
  double chemical;  // average atomic weight, 0 where none is known
  // NumOuterElectrons widens this to int32_t.
  uint8_t outer;    // outer electrons
  // The configuration is stored with a noble-gas core where there is one. FullElectronConfig
  // expands that core through kCores.
  std::string_view config;
  // VDWRadius multiplies this by 0.01, so hydrogen's 120 gives 1.2 angstrom.
  int32_t vdw;  // van der Waals radius in 1/100 angstrom, 0 where none is known
};

// Indexed by atomic number. Radii exist for 1..53 only; the later rows hold 0.
constexpr std::array<ElementRow, kMaxElement + 1> kElements{{
    {"", "", 0, 0.0, 0.0, 0, "", 0},                                              // no element
    {"H", "hydrogen", 1, 1.007825, 1.00797, 1, "1s1", 120},                       // 1
    {"He", "helium", 4, 4.002603, 4.0026, 2, "1s2", 0},                           // 2
    {"Li", "litium", 7, 7.016005, 6.939, 1, "[He] 2s1", 0},                       // 3
    {"Be", "beryllium", 9, 9.012183, 9.0122, 2, "[He] 2s2", 0},                   // 4
    {"B", "boron", 11, 11.009305, 10.811, 3, "[He] 2s2 2p1", 98},                 // 5
    {"C", "carbon", 12, 12.0, 12.01115, 4, "[He] 2s2 2p2", 180},                  // 6
    {"N", "nitrogen", 14, 14.003074, 14.0067, 5, "[He] 2s2 2p3", 150},            // 7
    {"O", "oxygen", 16, 15.994915, 15.9994, 6, "[He] 2s2 2p4", 140},              // 8
    {"F", "flourine", 19, 18.998405, 18.9984, 7, "[He] 2s2 2p5", 135},            // 9
    {"Ne", "neon", 20, 19.99244, 20.183, 8, "[He] 2s2 2p6", 0},                   // 10
    {"Na", "sodium", 23, 22.98977, 22.9898, 1, "[Ne] 3s1", 0},                    // 11
    {"Mg", "magnesium", 24, 23.985044, 24.312, 2, "[Ne] 3s2", 0},                 // 12
    {"Al", "aluminum", 27, 26.981541, 26.9815, 3, "[Ne] 3s2 3p1", 0},             // 13
    {"Si", "silicon", 28, 27.976929, 28.086, 4, "[Ne] 3s2 3p2", 138},             // 14
    {"P", "phosphorus", 31, 30.973763, 30.9738, 5, "[Ne] 3s2 3p3", 190},          // 15
    {"S", "sulfur", 32, 31.972073, 32.064, 6, "[Ne] 3s2 3p4", 185},               // 16
    {"Cl", "chlorine", 35, 34.968854, 35.453, 7, "[Ne] 3s2 3p5", 180},            // 17
    {"Ar", "argon", 40, 39.962384, 39.948, 8, "[Ne] 3s2 3p6", 0},                 // 18
    {"K", "potassium", 39, 38.963709, 39.102, 1, "[Ar] 4s1", 0},                  // 19
    {"Ca", "calcium", 40, 39.962592, 40.08, 2, "[Ar] 4s2", 0},                    // 20
    {"Sc", "scandium", 45, 44.955917, 44.956, 2, "[Ar] 3d1 4s2", 0},              // 21
    {"Ti", "titanium", 48, 47.947949, 47.9, 2, "[Ar] 3d2 4s2", 0},                // 22
    {"V", "vanadin", 51, 50.943964, 50.942, 2, "[Ar] 3d3 4s2", 0},                // 23
    {"Cr", "chromium", 52, 51.94051, 51.996, 1, "[Ar] 3d5 4s1", 0},               // 24
    {"Mn", "manganese", 55, 54.938046, 54.938, 2, "[Ar] 3d5 4s2", 0},             // 25
    {"Fe", "iron", 56, 55.934934, 55.847, 2, "[Ar] 3d6 4s2", 0},                  // 26
    {"Co", "cobalt", 59, 58.933188, 58.9332, 2, "[Ar] 3d7 4s2", 0},               // 27
    {"Ni", "nickel", 58, 57.935336, 58.71, 2, "[Ar] 3d8 4s2", 0},                 // 28
    {"Cu", "copper", 63, 62.92959, 63.54, 1, "[Ar] 3d10 4s1", 0},                 // 29
    {"Zn", "zinc", 64, 63.92914, 65.37, 2, "[Ar] 3d10 4s2", 0},                   // 30
    {"Ga", "gallium", 69, 68.92558, 69.72, 3, "[Ar] 3d10 4s2 4p1", 0},            // 31
    {"Ge", "germanium", 74, 73.921179, 72.59, 4, "[Ar] 3d10 4s2 4p2", 0},         // 32
    {"As", "arsenic", 75, 74.9216, 74.9216, 5, "[Ar] 3d10 4s2 4p3", 200},         // 33
    {"Se", "selenium", 80, 79.916525, 78.96, 6, "[Ar] 3d10 4s2 4p4", 200},        // 34
    {"Br", "bromine", 79, 78.918332, 79.909, 7, "[Ar] 3d10 4s2 4p5", 195},        // 35
    {"Kr", "krypton", 84, 83.911505, 83.8, 8, "[Ar] 3d10 4s2 4p6", 0},            // 36
    {"Rb", "rubidium", 85, 84.911799, 85.47, 1, "[Kr] 5s1", 0},                   // 37
    {"Sr", "strontium", 88, 87.905628, 87.62, 2, "[Kr] 5s2", 0},                  // 38
    {"Y", "yttrium", 89, 88.905867, 88.905, 2, "[Kr] 4d1 5s2", 0},                // 39
    {"Zr", "zirconium", 90, 89.904711, 91.22, 2, "[Kr] 4d2 5s2", 0},              // 40
    {"Nb", "niobium", 93, 92.90638, 92.906, 1, "[Kr] 4d4 5s1", 0},                // 41
    {"Mo", "molybdenum", 98, 97.90541, 95.94, 1, "[Kr] 4d5 5s1", 0},              // 42
    {"Tc", "technetium", 97, 96.905, 0, 2, "[Kr] 4d6 5s1", 0},                    // 43
    {"Ru", "ruthenium", 102, 101.904348, 101.07, 1, "[Kr] 4d7 5s1", 0},           // 44
    {"Rh", "rhodium", 103, 102.905512, 102.905, 1, "[Kr] 4d8 5s1", 0},            // 45
    {"Pd", "palladium", 106, 105.903487, 106.4, 0, "[Kr] 4d10", 0},               // 46
    {"Ag", "silver", 107, 106.905091, 107.87, 1, "[Kr] 4d10 5s1", 0},             // 47
    {"Cd", "cadmium", 114, 113.903367, 112.4, 2, "[Kr] 4d10 5s2", 0},             // 48
    {"In", "indium", 115, 114.903875, 114.82, 3, "[Kr] 4d10 5s2 5p1", 0},         // 49
    {"Sn", "tin", 120, 119.902207, 118.69, 4, "[Kr] 4d10 5s2 5p2", 0},            // 50
    {"Sb", "antimony", 121, 120.903822, 121.75, 5, "[Kr] 4d10 5s2 5p3", 220},     // 51
    {"Te", "tellurium", 130, 129.906232, 127.6, 6, "[Kr] 4d10 5s2 5p4", 220},     // 52
    {"I", "iodine", 127, 126.904476, 126.9044, 7, "[Kr] 4d10 5s2 5p5", 215},      // 53
    {"Xe", "xenon", 132, 131.904157, 131.3, 8, "[Kr] 4d10 5s2 5p6", 0},           // 54
    {"Cs", "cesium", 133, 132.905436, 132.905, 1, "[Xe] 6s1", 0},                 // 55
    {"Ba", "barium", 138, 137.905235, 137.34, 2, "[Xe] 6s2", 0},                  // 56
    {"La", "lanthanum", 139, 138.906403, 138.91, 2, "[Xe] 5d1 6s2", 0},           // 57
    {"Ce", "cerium", 140, 139.905484, 140.12, 2, "[Xe] 4f2 6s2", 0},              // 58
    {"Pr", "praseodymium", 141, 140.907698, 140.907, 2, "[Xe] 4f3 6s2", 0},       // 59
    {"Nd", "neodymium", 142, 141.907766, 144.24, 2, "[Xe] 4f4 6s2", 0},           // 60
    {"Pm", "prometium", 145, 144.907, 0, 2, "[Xe] 4f5 6s2", 0},                   // 61
    {"Sm", "samarium", 152, 151.919755, 150.35, 2, "[Xe] 4f6 6s2", 0},            // 62
    {"Eu", "europium", 153, 152.92126, 151.96, 2, "[Xe] 4f7 6s2", 0},             // 63
    {"Gd", "gadolinium", 158, 157.924123, 157.25, 2, "[Xe] 4f7 5d1 6s2", 0},      // 64
    {"Tb", "terbium", 159, 158.925386, 158.924, 2, "[Xe] 4f9 6s2", 0},            // 65
    {"Dy", "dysprosium", 164, 163.929218, 162.5, 2, "[Xe] 4f10 6s2", 0},          // 66
    {"Ho", "holmium", 165, 164.930357, 164.93, 2, "[Xe] 4f11 6s2", 0},            // 67
    {"Er", "erbium", 166, 165.930324, 167.26, 2, "[Xe] 4f12 6s2", 0},             // 68
    {"Tm", "thulium", 169, 168.934245, 168.934, 2, "[Xe] 4f13 6s2", 0},           // 69
    {"Yb", "ytterbium", 174, 173.938881, 173.04, 2, "[Xe] 4f14 6s2", 0},          // 70
    {"Lu", "lutetium", 175, 174.940796, 174.97, 2, "[Xe] 4f14 5d1 6s2", 0},       // 71
    {"Hf", "hafnium", 180, 179.946575, 178.49, 2, "[Xe] 4f14 5d2 6s2", 0},        // 72
    {"Ta", "tantalum", 181, 180.948028, 180.948, 2, "[Xe] 4f14 5d3 6s2", 0},      // 73
    {"W", "tungsten", 184, 183.950975, 183.85, 2, "[Xe] 4f14 5d4 6s2", 0},        // 74
    {"Re", "rhenium", 187, 186.955791, 186.2, 2, "[Xe] 4f14 5d5 6s2", 0},         // 75
    {"Os", "osmium", 192, 191.961514, 190.2, 2, "[Xe] 4f14 5d6 6s2", 0},          // 76
    {"Ir", "iridium", 193, 192.962964, 192.2, 2, "[Xe] 4f14 5d7 6s2", 0},         // 77
    {"Pt", "platinum", 195, 194.964804, 195.09, 1, "[Xe] 4f14 5d9 6s1", 0},       // 78
    {"Au", "gold", 197, 196.966548, 196.967, 1, "[Xe] 4f14 5d10 6s1", 0},         // 79
    {"Hg", "mercury", 202, 201.970643, 200.59, 2, "[Xe] 4f14 5d10 6s2", 0},       // 80
    {"Tl", "thallium", 205, 204.974438, 204.37, 3, "[Xe] 4f14 5d10 6s2 6p1", 0},  // 81
    {"Pb", "lead", 208, 207.976658, 207.19, 4, "[Xe] 4f14 5d10 6s2 6p2", 0},      // 82
    {"Bi", "bismuth", 209, 208.980401, 208.98, 5, "[Xe] 4f14 5d10 6s2 6p3", 0},   // 83
    {"Po", "polonium", 209, 208.9825, 0, 6, "[Xe] 4f14 5d10 6s2 6p4", 0},         // 84
    {"At", "astatine", 211, 210.9875, 0, 7, "[Xe] 4f14 5d10 6s2 6p5", 0},         // 85
    {"Rn", "radon", 222, 222.0175, 0, 8, "[Xe] 4f14 5d10 6s2 6p6", 0},            // 86
    {"Fr", "francium", 223, 223.0198, 0, 1, "[Rn] 7s1", 0},                       // 87
    {"Ra", "radium", 226, 226.0254, 0, 2, "[Rn] 7s2", 0},                         // 88
    {"Ac", "actinum", 227, 227.0278, 0, 2, "[Rn] 6d1 7s2", 0},                    // 89
    {"Th", "thorium", 232, 232.038074, 232.038, 2, "[Rn] 6d2 7s2", 0},            // 90
    {"Pa", "protactinium", 230, 230.0, 0, 2, "[Rn] 5f2 6d1 7s2", 0},              // 91
    {"U", "uranium", 238, 238.050816, 238.03, 2, "[Rn] 5f3 6d1 7s2", 0},          // 92
    {"Np", "neptunium", 237, 237.048, 0, 2, "[Rn] 5f4 6d1 7s2", 0},               // 93
    {"Pu", "plutonium", 244, 244.06, 0, 2, "[Rn] 5f6 7s2", 0},                    // 94
    {"Am", "americium", 243, 243.0614, 0, 2, "[Rn] 5f7 7s2", 0},                  // 95
    {"Cm", "curium", 247, 247.07, 0, 2, "[Rn] 5f7 6d1 7s2", 0},                   // 96
    {"Bk", "berkelium", 247, 247.0702, 0, 2, "[Rn] 5f9 7s2", 0},                  // 97
    {"Cf", "californium", 251, 251.079, 0, 2, "[Rn] 5f10 7s2", 0},                // 98
    {"Es", "einsteinium", 254, 254.0881, 0, 2, "[Rn] 5f11 7s2", 0},               // 99
    {"Fm", "fermium", 257, 257.093, 0, 2, "[Rn] 5f12 7s2", 0},                    // 100
    {"Md", "mendelevium", 257, 257.094, 0, 2, "[Rn] 5f13 7s2", 0},                // 101
    {"No", "nobelium", 255, 255.02, 0, 2, "[Rn] 5f14 7s2", 0},                    // 102
    {"Lr", "lawrencium", 256, 256.02, 0, 2, "[Rn] 5f14 6d1 7s2", 0},              // 103
}};

// VDWRadius checks against this bound rather than IsElement. Rows after 53 hold 0, so for them it
// returns 0.0 either way.
inline constexpr int32_t kLastElementWithRadius = 53;
// The layout is 9 rows by 18 columns. Row 6 holds only francium, radium and actinium, and rows 7
// and 8 hold the two f-block series.
inline constexpr int32_t kLayoutRows = 9;
inline constexpr int32_t kLayoutColumns = 18;

// The periodic table by rows; lanthanides and actinides sit in rows 7 and 8 from column 4 on.
constexpr std::array<std::array<uint8_t, kLayoutColumns>, kLayoutRows> kLayout{{
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2},
    {3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6, 7, 8, 9, 10},
    {11, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 14, 15, 16, 17, 18},
    {19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36},
    {37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54},
    {55, 56, 57, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86},
    {87, 88, 89, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71},
    {0, 0, 0, 0, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99, 100, 101, 102, 103},
}};

// One noble-gas shorthand and the orbitals it stands for, used by FullElectronConfig.
struct NobleGasCore {
  std::string_view core;
  std::string_view expansion;
};

// Tried in this order; the first core that starts a configuration is written out.
constexpr std::array<NobleGasCore, 6> kCores{{
    {"[He]", "1s2"},
    {"[Ne]", "1s2 2s2 2p6"},
    {"[Ar]", "1s2 2s2 2p6 3s2 3p6"},
    {"[Kr]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6"},
    {"[Xe]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6"},
    {"[Rn]", "1s2 2s2 2p6 3s2 3p6 3d10 4s2 4p6 4d10 5s2 5p6 4f14 5d10 6s2 6p6"},
}};

// This is the one range test that every lookup through Element shares.
bool IsElement(int32_t AtNum) {
  return AtNum >= 1 && AtNum <= kMaxElement;
}

// Every atomic number outside 1..103 (0, negative or too large) is mapped to the empty row 0.
// Callers therefore return "", 0 or 0.0 without a check of their own.
const ElementRow& Element(int32_t AtNum) {
  return kElements[IsElement(AtNum) ? AtNum : 0];
}

}  // namespace

std::string CElemSymb(int32_t AtNum) {
  // The string_view of the constant table is copied into a new std::string.
  return std::string(Element(AtNum).symbol);
}

std::string CElemName(int32_t AtNum) {
  return std::string(Element(AtNum).name);
}

// This is a linear scan over the 103 symbols from hydrogen upward, returning the first exact
// match. "c", "CL" or " C" all give 0.
int32_t AtomicNumber(const std::string& Symbol) {
  for (int32_t z = 1; z <= kMaxElement; ++z)
    if (kElements[z].symbol == Symbol) return z;
  return 0;
}

// For example, IntAtWeight(6) gives 12 and IntAtWeight(104) gives 0 through row 0.
int32_t IntAtWeight(int32_t AtNum) {
  return Element(AtNum).nominal;
}

double ExactAtWeight(int32_t AtNum) {
  return Element(AtNum).exact;
}

// This gives 0.0 where the row stores none, for example technetium (43), promethium (61), polonium
// to actinium and neptunium upward.
double ChemAtWeight(int32_t AtNum) {
  return Element(AtNum).chemical;
}

double VDWRadius(int32_t AtNum) {
  // Rows 1..53 that store 0 (helium, neon and others) also give 0.0, because 0 * 0.01 is 0.
  if (AtNum < 1 || AtNum > kLastElementWithRadius) return 0.0;
  // Carbon's 180 gives 1.8 and iodine's 215 gives 2.15.
  return kElements[AtNum].vdw * 0.01;
}

void PerSysCoord(int32_t AtNum, int32_t& Column, int32_t& Row) {
  // The outputs are set first, so a rejected number leaves (0, 0). That is also hydrogen's place,
  // so the result alone cannot tell them apart.
  Column = 0;
  Row = 0;
  // Without this test, AtNum 0 would match the first empty cell, column 1 of row 0.
  if (!IsElement(AtNum)) return;
  // The search runs row by row over all 162 cells, and every element from 1 to 103 has a cell. For
  // example, iron (26) gives column 7, row 3, lanthanum (57) gives column 2, row 5, and cerium
  // (58) gives column 4, row 7.
  for (int32_t r = 0; r < kLayoutRows; ++r)
    for (int32_t c = 0; c < kLayoutColumns; ++c)
      if (kLayout[r][c] == AtNum) {
        Column = c;
        Row = r;
        return;
      }
}

// Palladium gives 0 here, because its stored configuration "[Kr] 4d10" has no outer s electrons.
int32_t NumOuterElectrons(int32_t AtNum) {
  return Element(AtNum).outer;
}

std::string ShortElectronConfig(int32_t AtNum) {
  return std::string(Element(AtNum).config);
}

std::string FullElectronConfig(int32_t AtNum) {
  // An out-of-range number reads row 0's empty configuration, which matches no core and is
  // returned as "".
  const std::string_view config = Element(AtNum).config;
  // The first core that starts the configuration is expanded. No core is a prefix of another, so
  // only one can match.
  for (const NobleGasCore& core : kCores)
    if (config.starts_with(core.core))
      return std::string(core.expansion).append(config.substr(core.core.size()));
  // Configurations without a core, such as hydrogen's "1s1" and helium's "1s2", are returned as
  // stored.
  return std::string(config);
}

}  // namespace bex
