// Characteristic X-ray (EDX) line energies of beryllium to uranium and the two look-ups on
// them: the lines of one element, and every line inside an energy window sorted by energy.
#include <algorithm>
#include <array>

#include "chemdata/BEX_CData.h"
#include "support/numkit.h"

namespace bex {

namespace {

// Energies in keV of the K, L and M lines, in this order; 0 where the table gives no line.
using EdxRow = std::array<double, 3>;

inline constexpr int32_t kFirstEdxElement = 4;
inline constexpr int32_t kLastEdxElement = 92;

// Indexed by atomic number; the rows below beryllium are empty.
constexpr std::array<EdxRow, kLastEdxElement + 1> kEdxLines{{
    {0, 0, 0},           // 0
    {0, 0, 0},           // 1 H
    {0, 0, 0},           // 2 He
    {0, 0, 0},           // 3 Li
    {0.11, 0, 0},        // 4 Be
    {0.183, 0, 0},       // 5 B
    {0.277, 0, 0},       // 6 C
    {0.392, 0, 0},       // 7 N
    {0.525, 0, 0},       // 8 O
    {0.677, 0, 0},       // 9 F
    {0.848, 0, 0},       // 10 Ne
    {1.041, 0, 0},       // 11 Na
    {1.253, 0, 0},       // 12 Mg
    {1.486, 0, 0},       // 13 Al
    {1.739, 0, 0},       // 14 Si
    {2.013, 0, 0},       // 15 P
    {2.307, 0, 0},       // 16 S
    {2.621, 0, 0},       // 17 Cl
    {2.957, 0, 0},       // 18 Ar
    {3.312, 0, 0},       // 19 K
    {3.69, 0, 0},        // 20 Ca
    {4.088, 0.395, 0},   // 21 Sc
    {4.508, 0.452, 0},   // 22 Ti
    {4.949, 0.511, 0},   // 23 V
    {5.411, 0.573, 0},   // 24 Cr
    {5.894, 0.637, 0},   // 25 Mn
    {6.398, 0.705, 0},   // 26 Fe
    {6.924, 0.776, 0},   // 27 Co
    {7.471, 0.851, 0},   // 28 Ni
    {8.04, 0.93, 0},     // 29 Cu
    {8.63, 1.012, 0},    // 30 Zn
    {9.241, 1.098, 0},   // 31 Ga
    {9.874, 1.188, 0},   // 32 Ge
    {10.53, 1.282, 0},   // 33 As
    {11.207, 1.379, 0},  // 34 Se
    {11.907, 1.48, 0},   // 35 Br
    {12.631, 1.586, 0},  // 36 Kr
    {13.373, 1.694, 0},  // 37 Rb
    {14.14, 1.806, 0},   // 38 Sr
    {14.931, 1.922, 0},  // 39 Y
    {15.744, 2.042, 0},  // 40 Zr
    {16.581, 2.166, 0},  // 41 Nb
    {17.441, 2.293, 0},  // 42 Mo
    {18.325, 2.424, 0},  // 43 Tc
    {19.233, 2.558, 0},  // 44 Ru
    {0, 2.696, 0},       // 45 Rh
    {0, 2.838, 0},       // 46 Pd
    {0, 2.984, 0},       // 47 Ag
    {0, 3.133, 0},       // 48 Cd
    {0, 3.286, 0.368},   // 49 In
    {0, 3.443, 0.691},   // 50 Sn
    {0, 3.604, 0.733},   // 51 Sb
    {0, 3.769, 0.778},   // 52 Te
    {0, 3.937, 0},       // 53 I
    {0, 4.109, 0},       // 54 Xe
    {0, 4.286, 0},       // 55 Cs
    {0, 4.465, 0.972},   // 56 Ba
    {0, 4.65, 0.833},    // 57 La
    {0, 4.839, 0.883},   // 58 Ce
    {0, 5.033, 0.929},   // 59 Pr
    {0, 5.229, 0.978},   // 60 Nd
    {0, 5.432, 0},       // 61 Pm
    {0, 5.635, 1.081},   // 62 Sm
    {0, 5.845, 1.131},   // 63 Eu
    {0, 6.056, 1.185},   // 64 Gd
    {0, 6.272, 1.24},    // 65 Tb
    {0, 6.494, 1.293},   // 66 Dy
    {0, 6.719, 1.347},   // 67 Ho
    {0, 6.947, 1.405},   // 68 Er
    {0, 7.179, 1.462},   // 69 Tm
    {0, 7.414, 1.521},   // 70 Yb
    {0, 7.654, 1.581},   // 71 Lu
    {0, 7.898, 1.644},   // 72 Hf
    {0, 8.145, 1.709},   // 73 Ta
    {0, 8.396, 1.774},   // 74 W
    {0, 8.651, 1.842},   // 75 Re
    {0, 8.91, 1.914},    // 76 Os
    {0, 9.174, 1.977},   // 77 Ir
    {0, 9.441, 2.048},   // 78 Pt
    {0, 9.712, 2.12},    // 79 Au
    {0, 9.987, 2.195},   // 80 Hg
    {0, 10.267, 2.267},  // 81 Tl
    {0, 10.55, 2.342},   // 82 Pb
    {0, 10.837, 2.419},  // 83 Bi
    {0, 11.129, 0},      // 84 Po
    {0, 11.425, 0},      // 85 At
    {0, 11.725, 0},      // 86 Rn
    {0, 12.029, 0},      // 87 Fr
    {0, 12.34, 0},       // 88 Ra
    {0, 12.65, 0},       // 89 Ac
    {0, 12.967, 2.991},  // 90 Th
    {0, 13.288, 3.077},  // 91 Pa
    {0, 13.612, 3.164},  // 92 U
}};

}  // namespace

int32_t GetEDXLines(int32_t AtNum, double& EnergyK, double& EnergyL, double& EnergyM) {
  EnergyK = EnergyL = EnergyM = 0.0;
  if (AtNum < kFirstEdxElement || AtNum > kLastEdxElement) return -1;
  const EdxRow& row = kEdxLines[AtNum];
  EnergyK = row[0];
  EnergyL = row[1];
  EnergyM = row[2];
  return static_cast<int32_t>(
      std::count_if(row.begin(), row.end(), [](double e) { return e > 0; }));
}

int32_t GetEDXLines(double LowE, double HighE, TDoubleArray& Energies, TIntArray& AtNums) {
  Energies.clear();
  AtNums.clear();
  for (int32_t z = kFirstEdxElement; z <= kLastEdxElement; ++z)
    for (double energy : kEdxLines[z])
      if (energy > 0 && LowE <= energy && energy <= HighE) {
        Energies.push_back(energy);
        AtNums.push_back(z);
      }
  TIntArray formerPosition;
  SortArray(true, Energies, formerPosition);
  TIntArray sortedAtNums(AtNums.size());
  for (size_t i = 0; i < sortedAtNums.size(); ++i)
    sortedAtNums[i] = AtNums[static_cast<size_t>(formerPosition[i]) - 1];
  AtNums.swap(sortedAtNums);
  return static_cast<int32_t>(Energies.size());
}

}  // namespace bex
