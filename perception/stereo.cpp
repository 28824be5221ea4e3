// Configuration from drawings: tetrahedral centres from wedges or 3D positions (the sign of the
// volume their neighbours span), double bonds from the sides their neighbours lie on, and centres
// from MDL parities.
#include <algorithm>
#include <cmath>

#include "perception/Perception.h"
#include "perception/chem_view.h"
#include "perception/stereo_order.h"

namespace bex {

namespace {

using perception::TChemView;
using perception::TNeighbours;
using TVector = std::array<double, 3>;

TVector Minus(const TVector& a, const TVector& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double Dot(const TVector& a, const TVector& b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
TVector Cross(const TVector& a, const TVector& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// Returns a zero vector unchanged rather than dividing by zero, so a bond of zero length stays
// zero and later drops out of the volume and sense tests.
TVector Unit(const TVector& a) {
  const double length = std::sqrt(Dot(a, a));
  if (length == 0.0) return a;
  return {a[0] / length, a[1] / length, a[2] / length};
}

// The drawing counts as 3D as soon as any entry has a z beyond 1e-4. Otherwise it is flat, and
// only wedges give depth.
bool IsThreeDimensional(const TAtomCoords& Coords) {
  for (const TVector& c : Coords)
    if (std::abs(c[2]) > 1e-4) return true;
  return false;
}

// Elements whose three neighbours and lone pair hold a configuration (sulfoxides, phosphines).
bool KeepsLonePairConfiguration(const TCTab& Table, int32_t At) {
  const int32_t atNum = Table.GetAtNum(At);
  // Only these four atomic numbers may count the lone pair as the fourth entry. Every other atom
  // needs four neighbours and hydrogens.
  return atNum == 15 || atNum == 16 || atNum == 33 || atNum == 34;
}

// The direction of a wedge From -> To as a z offset: +1 up, -1 down, 0 for no wedge.
double WedgeHeight(const std::vector<TWedge>& Wedges, int32_t From, int32_t To) {
  // Only a wedge drawn from From to To counts, so a wedge drawn the other way gives 0. The first
  // match wins.
  for (const TWedge& wedge : Wedges)
    if (wedge.From == From && wedge.To == To) return wedge.Up ? 1.0 : -1.0;
  return 0.0;
}

bool HasWedgeFrom(const std::vector<TWedge>& Wedges, int32_t At) {
  for (const TWedge& wedge : Wedges)
    if (wedge.From == At) return true;
  return false;
}

// Holds references to the caller's view, coordinates and wedges, so it must not outlive them.
// ThreeD is decided once for the whole drawing.
struct TCentreGeometry {
  const TChemView& View;
  const TAtomCoords& Coords;
  const std::vector<TWedge>& Wedges;
  bool ThreeD = false;
};

// The bond vector of neighbour Other: the 3D difference, or in 2D the unit xy direction raised
// by its wedge.
TVector BondVector(const TCentreGeometry& Geometry, int32_t At, int32_t Other) {
  // In 2D the xy part has unit length, so a wedge's ±1 weighs as much as the in-plane direction.
  // For example, a bond pointing right and wedged up becomes (1, 0, 1).
  const TVector d =
      Minus(Geometry.Coords[static_cast<size_t>(Other)], Geometry.Coords[static_cast<size_t>(At)]);
  if (Geometry.ThreeD) return d;
  TVector flat = Unit({d[0], d[1], 0.0});
  flat[2] = WedgeHeight(Geometry.Wedges, At, Other);
  return flat;
}

// Reads the handedness of the neighbours in list order from the signed volume of their unit
// directions. With fewer than three neighbours, v[2] and v[3] stay zero and the volume is 0, so
// nothing is added.
void AddCentre(const TCentreGeometry& Geometry, int32_t At, TStereo& Stereo) {
  const TCTab& table = Geometry.View.Kekule();
  const TNeighbours& list = Geometry.View.Graph()[At];
  const int32_t hydrogens = Geometry.View.Hydrogens(At);
  const bool lonePair = list.Count == 3 && hydrogens == 0 && KeepsLonePairConfiguration(table, At);
  if (list.Count + hydrogens != 4 && !lonePair) return;
  TTetraCentre centre{static_cast<uint8_t>(At), {}, false};
  std::array<TVector, 4> v{};
  TVector sum{};
  for (int32_t k = 0; k < list.Count; ++k) {
    centre.Around[static_cast<size_t>(k)] = list.Atom[static_cast<size_t>(k)];
    v[static_cast<size_t>(k)] = Unit(BondVector(Geometry, At, list.Atom[static_cast<size_t>(k)]));
    for (size_t d = 0; d < 3; ++d) sum[d] += v[static_cast<size_t>(k)][d];
  }
  // The fourth direction points against the sum of the three bonds. It is not made unit length.
  if (list.Count == 3) v[3] = {-sum[0], -sum[1], -sum[2]};  // the hydrogen or lone pair
  // The triple product of the edges from v[0] gives the tetrahedron's signed volume. Its sign is
  // the sense of the Around order.
  const double volume = Dot(Minus(v[1], v[0]), Cross(Minus(v[2], v[0]), Minus(v[3], v[0])));
  // A flat arrangement, such as a 2D centre whose wedges all point to atoms other than its
  // neighbours, gives no configuration.
  if (std::abs(volume) < 1e-3) return;
  centre.Clockwise = volume > 0;
  Stereo.Centres.push_back(centre);
}

// The first neighbour of End other than Partner; 0 when there is none.
int32_t OtherNeighbour(const TNeighbours& List, int32_t Partner) {
  // Takes the first other neighbour in list order, not the highest ranked. BondDescriptor later
  // corrects the sense for that choice.
  for (int32_t k = 0; k < List.Count; ++k)
    if (List.Atom[static_cast<size_t>(k)] != Partner) return List.Atom[static_cast<size_t>(k)];
  return 0;
}

// Projects each reference bond onto the plane across the double-bond axis and compares the two
// projections. For example, with At1 (0,0), At2 (1,0), ref1 (-1,1) and ref2 (2,1), both
// projections are (0,1,0), the sense is 1, and the bond is cis.
void AddDoubleBond(const TChemView& View, const TAtomCoords& Coords, int32_t At1, int32_t At2,
                   TStereo& Stereo) {
  const int32_t ref1 = OtherNeighbour(View.Graph()[At1], At2);
  const int32_t ref2 = OtherNeighbour(View.Graph()[At2], At1);
  if (ref1 == 0 || ref2 == 0) return;
  const auto at = [&Coords](int32_t i) { return Coords[static_cast<size_t>(i)]; };
  const TVector axis = Unit(Minus(at(At2), at(At1)));
  const TVector side1 = Minus(at(ref1), at(At1));
  const TVector side2 = Minus(at(ref2), at(At2));
  const double along1 = Dot(side1, axis), along2 = Dot(side2, axis);
  const TVector across1{side1[0] - along1 * axis[0], side1[1] - along1 * axis[1],
                        side1[2] - along1 * axis[2]};
  const TVector across2{side2[0] - along2 * axis[0], side2[1] - along2 * axis[1],
                        side2[2] - along2 * axis[2]};
  const double sense = Dot(Unit(across1), Unit(across2));
  // A reference atom on the axis projects to zero, and near-perpendicular projections give a sense
  // near 0. Both cases leave the bond out.
  if (std::abs(sense) < 1e-2) return;
  Stereo.DoubleBonds.push_back({static_cast<uint8_t>(At1), static_cast<uint8_t>(At2),
                                static_cast<uint8_t>(ref1), static_cast<uint8_t>(ref2), sense > 0});
}

}  // namespace

// An odd reordering flips the sense. If Order holds other entries, OddPermutation gives false and
// the stored sense is returned unchanged.
bool ClockwiseInOrder(const TTetraCentre& Centre, const std::array<uint8_t, 4>& Order) {
  return Centre.Clockwise != perception::OddPermutation(Centre.Around, Order);
}

TStereo StereoFromCoordinates(const TCTab& Table, const TAtomCoords& Coords,
                              const std::vector<TWedge>& Wedges) {
  TStereo stereo;
  const TChemView view(Table);
  const int32_t n = view.Size();
  // Coordinates are indexed by atom number 1..n, so at least n + 1 entries are needed.
  if (static_cast<int32_t>(Coords.size()) <= n) return stereo;
  const TCentreGeometry geometry{view, Coords, Wedges, IsThreeDimensional(Coords)};
  for (int32_t at = 1; at <= n; ++at) {
    // In 3D every atom is tried; in 2D only atoms that start a wedge are tried.
    if (geometry.ThreeD || HasWedgeFrom(Wedges, at)) AddCentre(geometry, at, stereo);
    const TNeighbours& list = view.Graph()[at];
    for (int32_t k = 0; k < list.Count; ++k) {
      const int32_t other = list.Atom[static_cast<size_t>(k)];
      // The test other > at visits each double bond once, from its lower-numbered end.
      if (other > at && view.BondClass(at, other) == btDouble)
        AddDoubleBond(view, Coords, at, other, stereo);
    }
  }
  return stereo;
}

std::vector<TTetraCentre> CentresFromParity(const TCTab& Table,
                                            const std::array<uint8_t, kMaxAtoms + 1>& Parity) {
  std::vector<TTetraCentre> centres;
  const perception::TGraph graph(Table);
  for (int32_t at = 1; at <= graph.Size(); ++at) {
    const uint8_t parity = Parity[static_cast<size_t>(at)];
    const TNeighbours& list = graph[at];
    if ((parity != 1 && parity != 2) || list.Count < 3 || list.Count > 4) continue;
    // Parity 1 means clockwise and 2 means anticlockwise; any other value skips the atom.
    TTetraCentre centre{static_cast<uint8_t>(at), {}, parity == 1};
    for (int32_t k = 0; k < list.Count; ++k)
      centre.Around[static_cast<size_t>(k)] = list.Atom[static_cast<size_t>(k)];
    // Ascending atom numbers, the implicit hydrogen (0) last.
    std::sort(centre.Around.begin(), centre.Around.begin() + list.Count);
    centres.push_back(centre);
  }
  return centres;
}

}  // namespace bex
