// IUPAC's standard atomic weights beside the element table's own average weights, and the
// choice between the two tables.
#include <array>

#include "chemdata/BEX_CData.h"

namespace bex {

namespace {

// Standard atomic weights 2021 (T. Prohaska et al., Pure Appl. Chem. 94, 573, 2022), abridged to
// five significant digits; the elements whose weight is an interval carry the conventional
// value. Indexed by atomic number; 0.0 where the element has no standard atomic weight.
constexpr std::array<double, kMaxElement + 1> kStandardWeights{{
    0.0,                                                             // no element
    1.008,  4.0026, 6.94,   9.0122, 10.81,  12.011, 14.007, 15.999,  // H..O
    18.998, 20.180, 22.990, 24.305, 26.982, 28.085, 30.974, 32.06,   // F..S
    35.45,  39.95,  39.098, 40.078, 44.956, 47.867, 50.942, 51.996,  // Cl..Cr
    54.938, 55.845, 58.933, 58.693, 63.546, 65.38,  69.723, 72.630,  // Mn..Ge
    74.922, 78.971, 79.904, 83.798, 85.468, 87.62,  88.906, 91.224,  // As..Zr
    92.906, 95.95,  0.0,    101.07, 102.91, 106.42, 107.87, 112.41,  // Nb..Cd
    114.82, 118.71, 121.76, 127.60, 126.90, 131.29, 132.91, 137.33,  // In..Ba
    138.91, 140.12, 140.91, 144.24, 0.0,    150.36, 151.96, 157.25,  // La..Gd
    158.93, 162.50, 164.93, 167.26, 168.93, 173.05, 174.97, 178.49,  // Tb..Hf
    180.95, 183.84, 186.21, 190.23, 192.22, 195.08, 196.97, 200.59,  // Ta..Hg
    204.38, 207.2,  208.98, 0.0,    0.0,    0.0,    0.0,    0.0,     // Tl..Ra
    0.0,    232.04, 231.04, 238.03, 0.0,    0.0,    0.0,    0.0,     // Ac..Cm
    0.0,    0.0,    0.0,    0.0,    0.0,    0.0,    0.0,             // Bk..Lr
}};

}  // namespace

double StandardAtWeight(int32_t AtNum) {
  if (AtNum < 1 || AtNum > kMaxElement) return 0.0;
  return kStandardWeights[AtNum];
}

double ChemAtWeight(int32_t AtNum, TWeightTable Table) {
  return Table == wtStandard2021 ? StandardAtWeight(AtNum) : ChemAtWeight(AtNum);
}

}  // namespace bex
