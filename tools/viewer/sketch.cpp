// Edits of the sketch: atoms, bonds, charges, stereo and ring templates, placed where a chemist
// would draw them (one bond length away, in the freest direction).
#include "sketch.h"

#include "chemdata/BEX_CData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace chemdesk_view {

namespace {

// Used whenever the measured bond length is not positive; with it, BondNear accepts clicks within
// 0.375 of a bond and ring sides are 1.5 long.
constexpr double kDefaultBondLength = 1.5;
// ChangeCharge clamps every charge to -7..7 with this bound.
constexpr int kMaxCharge = 7;
constexpr double kPi = std::numbers::pi;

// Coordinate axes are counted from 1 in the table: axis 1 is x and axis 2 is y. The z value is
// ignored, so every geometric helper here works in the plane.
Point Coordinates(const bex::TCTab& Table, int32_t Atom) {
  return {Table.GetCoords(Atom, 1), Table.GetCoords(Atom, 2)};
}

// Atoms are numbered from 1 up to the atom count, so 0, used as "none" by anchors and bond pairs,
// is never an atom.
bool IsAtom(const bex::TCTab& Table, int32_t Atom) {
  return Atom >= 1 && Atom <= Table.GetNAtoms();
}

double Distance(Point A, Point B) {
  return std::hypot(A.x - B.x, A.y - B.y);
}

Point Along(Point From, double Angle, double Length) {
  return {From.x + Length * std::cos(Angle), From.y + Length * std::sin(Angle)};
}

double AngleTo(Point From, Point To) {
  return std::atan2(To.y - From.y, To.x - From.x);
}

// Each of the kMaxConn connection slots is read, and slots holding no valid atom number are
// skipped. The result therefore holds only real neighbours, in slot order.
std::vector<int32_t> Neighbours(const bex::TCTab& Table, int32_t Atom) {
  std::vector<int32_t> Found;
  for (int32_t Slot = 1; Slot <= bex::kMaxConn; ++Slot)
    if (const int32_t Nb = Table.GetConnTo(Atom, Slot); IsAtom(Table, Nb)) Found.push_back(Nb);
  return Found;
}

// How far P lies from the nearest atom other than those in Except.
double Clearance(const bex::TCTab& Table, Point P, const std::vector<int32_t>& Except) {
  // Starting from the largest double means that when every atom is excluded, each point has
  // unlimited room, so every candidate direction ties.
  double Nearest = std::numeric_limits<double>::max();
  for (int32_t k = 1; k <= Table.GetNAtoms(); ++k)
    if (std::find(Except.begin(), Except.end(), k) == Except.end())
      Nearest = std::min(Nearest, Distance(P, Coordinates(Table, k)));
  return Nearest;
}

// The direction from Atom, as an angle, that a new bond takes: 30 degrees up from a lone
// atom, 120 degrees from a single neighbour (a zig-zag chain), else where the most room is.
double FreeDirection(const bex::TCTab& Table, int32_t Atom, double Length) {
  const Point From = Coordinates(Table, Atom);
  const std::vector<int32_t> Bonded = Neighbours(Table, Atom);
  // A lone atom gets kPi/6, 30 degrees above the x axis, without any scoring.
  if (Bonded.empty()) return kPi / 6;
  std::vector<double> Candidates;
  if (Bonded.size() == 1) {
    const double Back = AngleTo(From, Coordinates(Table, Bonded[0]));
    // Both candidates lie 120 degrees either side of the bond back to the neighbour. For example,
    // a neighbour at angle 0 gives 120 and -120 degrees.
    Candidates = {Back + 2 * kPi / 3, Back - 2 * kPi / 3};
  } else {
    // With two or more neighbours, 24 directions in 15-degree steps around the full circle are
    // tried.
    for (int Step = 0; Step < 24; ++Step) Candidates.push_back(Step * kPi / 12);
  }
  // Room measures the new end's distance to every atom except Atom itself, so the existing
  // neighbours count as obstacles.
  const auto Room = [&](double Angle) {
    return Clearance(Table, Along(From, Angle, Length), {Atom});
  };
  // max_element keeps the first of equal maxima, so a tie falls to the earlier candidate (+120
  // degrees for a chain). Room is recomputed on every comparison.
  return *std::max_element(Candidates.begin(), Candidates.end(),
                           [&](double A, double B) { return Room(A) < Room(B); });
}

// Only the atomic number, the mass number from IntAtWeight and x, y are set here; the rest of the
// entry keeps the CTElem defaults.
int32_t AppendAtom(bex::TCTab& Table, Point P, uint8_t AtNum) {
  bex::CTElem Entry;
  Entry.AtNum = AtNum;
  Entry.AtWeight = static_cast<uint8_t>(bex::IntAtWeight(AtNum));
  Entry.Coords[1] = static_cast<float>(P.x);
  Entry.Coords[2] = static_cast<float>(P.y);
  Table.AddAtom(Entry);
  // The atom count after adding is taken as the new atom's number, which callers bond to straight
  // away.
  return Table.GetNAtoms();
}

// Callers check this before appending anything, so a refused edit adds no atom.
bool HasRoomFor(const bex::TCTab& Table, int Atoms) {
  return Table.GetNAtoms() + Atoms <= bex::kMaxAtoms;
}

// The distance from P to the segment A-B.
double SegmentDistance(Point P, Point A, Point B) {
  // t is the projection of P onto A-B as a fraction of the segment, clamped so the foot stays on
  // the segment; a zero-length segment measures to A. Example: P (1,1), A (0,0), B (2,0) gives t
  // 0.5, foot (1,0), distance 1.
  const double dx = B.x - A.x, dy = B.y - A.y, Length2 = dx * dx + dy * dy;
  const double t =
      Length2 == 0 ? 0 : std::clamp(((P.x - A.x) * dx + (P.y - A.y) * dy) / Length2, 0.0, 1.0);
  return Distance(P, {A.x + t * dx, A.y + t * dy});
}

// Stereo is keyed by the ordered pair (narrow, wide). Both orders are erased so the bond loses its
// stereo whichever end was narrow.
void ForgetStereo(bex::TBondStereoMap& Stereo, int32_t A, int32_t B) {
  Stereo.erase({A, B});
  Stereo.erase({B, A});
}

}  // namespace

Sketch::Sketch() : table(std::make_unique<bex::TCTab>()) {}
// Delegates to the default constructor so that a table exists before operator= copies into it.
Sketch::Sketch(const Sketch& Other) : Sketch() {
  *this = Other;
}
Sketch& Sketch::operator=(const Sketch& Other) {
  // Self-assignment is skipped, so the table is never copied onto itself.
  if (this != &Other) {
    table->CopyFrom(*Other.table);
    stereo = Other.stereo;
  }
  return *this;
}
Sketch::~Sketch() = default;

// Copies the control's table and stereo map into the sketch's own table and map.
Sketch SketchOf(const bex::TChemGraph& Graph) {
  Sketch S;
  S.table->CopyFrom(*Graph.Structure);
  S.stereo = Graph.GetBondStereos();
  return S;
}

double BondLength(const bex::TCTab& Table) {
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0, CentX = 0, CentY = 0;
  // The extents are computed only for the return value; MinX through CentY are scratch outputs.
  const double Mean = Table.CalcMolExtents(MinX, MinY, MaxX, MaxY, CentX, CentY);
  return Mean > 0 ? Mean : kDefaultBondLength;
}

std::pair<int32_t, int32_t> BondNear(const bex::TCTab& Table, Point P) {
  std::pair<int32_t, int32_t> Best{0, 0};
  // Only bonds nearer than a quarter bond length qualify; with length 1.5, P must fall within
  // 0.375 of the line.
  double BestDistance = BondLength(Table) / 4;
  for (int32_t a = 1; a <= Table.GetNAtoms(); ++a)
    for (int32_t b : Neighbours(Table, a)) {
      // Each bond is reached from both of its ends; keeping only b > a tests it once.
      if (b < a) continue;
      const double D = SegmentDistance(P, Coordinates(Table, a), Coordinates(Table, b));
      // Strict less-than keeps the earlier bond when two are equally near.
      if (D < BestDistance) BestDistance = D, Best = {a, b};
    }
  return Best;
}

bool AddAtom(Sketch& S, Point P, uint8_t AtNum) {
  if (!HasRoomFor(*S.table, 1)) return false;
  // The first atom of an empty table goes to the origin whatever P is.
  AppendAtom(*S.table, S.table->GetNAtoms() == 0 ? Point{} : P, AtNum);
  return true;
}

bool AddBondedCarbon(Sketch& S, int32_t From) {
  // From is checked here because FreeDirection reads its coordinates and neighbours.
  if (!IsAtom(*S.table, From)) return false;
  const double Length = BondLength(*S.table);
  const double Angle = FreeDirection(*S.table, From, Length);
  // Example: From at (0,0) with no neighbours and length 1.5 puts the carbon at about (1.30,
  // 0.75).
  return AddCarbonBondedAt(S, From, Along(Coordinates(*S.table, From), Angle, Length));
}

bool AddCarbonBondedAt(Sketch& S, int32_t From, Point P) {
  // All three refusals are tested before anything is appended, so a rejected call adds no lone
  // atom.
  if (!IsAtom(*S.table, From) || !HasRoomFor(*S.table, 1) ||
      S.table->GetNBonds(From) >= bex::kMaxConn)
    return false;
  const int32_t New = AppendAtom(*S.table, P, 6);
  return S.table->MakeConnection(From, New, bex::btSingle);
}

bool AddBond(Sketch& S, int32_t A, int32_t B) {
  bex::TCTab& T = *S.table;
  // A nonzero CheckConnect means the pair is already bonded. Together with A == B and the valence
  // checks, this refuses duplicates, self-bonds and full atoms.
  if (A == B || !IsAtom(T, A) || !IsAtom(T, B) || T.CheckConnect(A, B) != 0 ||
      T.GetNBonds(A) >= bex::kMaxConn || T.GetNBonds(B) >= bex::kMaxConn)
    return false;
  return T.MakeConnection(A, B, bex::btSingle);
}

bool CycleBondOrder(Sketch& S, int32_t A, int32_t B) {
  const uint8_t Type = S.table->CheckConnect(A, B);
  if (Type == 0) return false;
  const uint8_t Next = Type == bex::btSingle   ? bex::btDouble
                       : Type == bex::btDouble ? bex::btTriple
                                               : bex::btSingle;
  // Stereo is kept only on single bonds, so it is dropped on the step to double; the later step
  // from triple back to single finds none left.
  if (Next != bex::btSingle) ForgetStereo(S.stereo, A, B);
  return S.table->MakeConnection(A, B, Next);
}

bool CycleStereo(Sketch& S, int32_t Narrow, int32_t Wide) {
  // Only single bonds carry stereo, and unbonded pairs are refused by the same test.
  if (S.table->CheckConnect(Narrow, Wide) != bex::btSingle) return false;
  const auto Found = S.stereo.find({Narrow, Wide});
  // Only the Narrow-to-Wide key is read. A wedge stored narrow at Wide therefore counts as plain
  // here, and is replaced by an up wedge in the new direction.
  const bex::TBondStereo Now = Found == S.stereo.end() ? bex::bstNone : Found->second;
  const bex::TBondStereo Next = Now == bex::bstNone   ? bex::bstUp
                                : Now == bex::bstUp   ? bex::bstDown
                                : Now == bex::bstDown ? bex::bstEither
                                                      : bex::bstNone;
  // Erasing both orders first keeps at most one stereo entry per bond.
  ForgetStereo(S.stereo, Narrow, Wide);
  if (Next != bex::bstNone) S.stereo[{Narrow, Wide}] = Next;
  return true;
}

bool SetElement(Sketch& S, int32_t Atom, uint8_t AtNum) {
  // Atomic number 0 and the atom's current element are refused, so an edit that would change
  // nothing reports false.
  if (!IsAtom(*S.table, Atom) || AtNum == 0 || S.table->GetAtNum(Atom) == AtNum) return false;
  S.table->SetAtNum(Atom, AtNum);
  // The mass number goes with the element: the usual one of the new element.
  S.table->SetAtWeight(Atom, static_cast<uint8_t>(bex::IntAtWeight(AtNum)));
  return true;
}

bool ChangeCharge(Sketch& S, int32_t Atom, int Delta) {
  if (!IsAtom(*S.table, Atom)) return false;
  // Example: a charge of 7 with Delta 1 clamps back to 7, equals the current charge, and returns
  // false.
  const int Charge = std::clamp(S.table->GetCharge(Atom) + Delta, -kMaxCharge, kMaxCharge);
  if (Charge == S.table->GetCharge(Atom)) return false;
  S.table->SetCharge(Atom, static_cast<int8_t>(Charge));
  return true;
}

bool DeleteAtom(Sketch& S, int32_t Atom) {
  bex::TCTab& T = *S.table;
  if (!IsAtom(T, Atom)) return false;
  // Each bond is set to order 0 first, so no neighbour keeps a connection to the removed number.
  for (int32_t Nb : Neighbours(T, Atom)) T.MakeConnection(Atom, Nb, 0);
  // Read before deleting: it names the atom that will take over Atom's number.
  const int32_t Last = T.GetNAtoms();
  T.DeleteAtom(Atom);
  // The last atom now has the deleted atom's number.
  bex::TBondStereoMap Renumbered;
  const auto Number = [&](int32_t A) { return A == Last ? Atom : A; };
  // Entries touching the deleted atom are dropped, and keys on Last are rewritten to Atom.
  // Example: deleting atom 2 of 5 turns a key (5, 3) into (2, 3).
  for (const auto& [Bond, Stereo] : S.stereo)
    if (Bond.first != Atom && Bond.second != Atom)
      Renumbered[{Number(Bond.first), Number(Bond.second)}] = Stereo;
  S.stereo = std::move(Renumbered);
  return true;
}

bool DeleteAtoms(Sketch& S, std::vector<int32_t> Atoms) {
  // Deleting the highest numbers first keeps the rest valid. With atoms 2 and 5 of 5, deleting 5
  // first moves nothing; deleting 2 first would renumber atom 5 to 2, and the later call for 5
  // would find no atom. Duplicates are removed so that no number is deleted twice.
  std::sort(Atoms.rbegin(), Atoms.rend());
  Atoms.erase(std::unique(Atoms.begin(), Atoms.end()), Atoms.end());
  bool Deleted = false;
  // DeleteAtom is called before the || is evaluated, so every delete is tried even after an
  // earlier one succeeds.
  for (int32_t Atom : Atoms) Deleted = DeleteAtom(S, Atom) || Deleted;
  return Deleted;
}

bool DeleteBond(Sketch& S, int32_t A, int32_t B) {
  if (S.table->CheckConnect(A, B) == 0) return false;
  ForgetStereo(S.stereo, A, B);
  return S.table->MakeConnection(A, B, 0);
}

bool MoveAtoms(Sketch& S, const std::vector<int32_t>& Atoms, Point By) {
  bool Moved = false;
  // Numbers that are not atoms are skipped, and a number listed twice moves twice. The result is
  // true when at least one atom moved.
  for (int32_t Atom : Atoms) {
    if (!IsAtom(*S.table, Atom)) continue;
    const Point At = Coordinates(*S.table, Atom);
    // Coordinates are stored as float, so the double sum is narrowed.
    S.table->SetCoords(Atom, 1, static_cast<float>(At.x + By.x));
    S.table->SetCoords(Atom, 2, static_cast<float>(At.y + By.y));
    Moved = true;
  }
  return Moved;
}

namespace {

// The ring's corners in order, each an existing atom (the shared ones first) or 0 for a new one,
// with their places.
struct RingPlan {
  // One entry per corner: existing atom numbers come first and 0 marks a corner to be created.
  // places holds each corner's position at the same index.
  std::vector<int32_t> atoms;
  std::vector<Point> places;
};

RingPlan PlanRing(const bex::TCTab& T, int Size, const RingAnchor& Anchor, double Length) {
  const double Step = 2 * kPi / Size;
  // Radius and Apothem are the circumradius and inradius of a regular polygon with side Length.
  // Example: Size 6 and Length 1.5 give Step 60 degrees, Radius 1.5 and Apothem about 1.30.
  const double Radius = Length / (2 * std::sin(kPi / Size));
  const double Apothem = Length / (2 * std::tan(kPi / Size));
  RingPlan Plan;
  // With no valid anchor, the ring centres on Anchor.at, or on the origin when the table is empty,
  // and corner 0 sits straight above the centre.
  Point Centre = T.GetNAtoms() == 0 ? Point{} : Anchor.at;
  double Start = kPi / 2, Turn = Step;
  // A bond anchor takes precedence over an atom anchor when both of its ends are atoms.
  if (IsAtom(T, Anchor.bond.first) && IsAtom(T, Anchor.bond.second)) {
    const auto [A, B] = Anchor.bond;
    const Point PA = Coordinates(T, A), PB = Coordinates(T, B);
    const Point Mid{(PA.x + PB.x) / 2, (PA.y + PB.y) / 2};
    const double Normal = AngleTo(PA, PB) + kPi / 2;
    const Point Left = Along(Mid, Normal, Apothem), Right = Along(Mid, Normal + kPi, Apothem);
    // The centre lies one apothem from the bond's midpoint, on the side with more room; on a tie,
    // Left is chosen.
    Centre = Clearance(T, Left, {A, B}) >= Clearance(T, Right, {A, B}) ? Left : Right;
    // Starting at the angle towards A puts corner 0 exactly on A.
    Start = AngleTo(Centre, PA);
    // Turn so that the second corner is B.
    if (Distance(Along(Centre, Start + Step, Radius), PB) >
        Distance(Along(Centre, Start - Step, Radius), PB))
      Turn = -Step;
    Plan.atoms = {A, B};
  } else if (IsAtom(T, Anchor.atom)) {
    // The centre is placed one radius out in the atom's freest direction. Start then points back
    // at the atom, so corner 0 is the anchor itself.
    const double Out = FreeDirection(T, Anchor.atom, Length);
    Centre = Along(Coordinates(T, Anchor.atom), Out, Radius);
    Start = Out + kPi;
    Plan.atoms = {Anchor.atom};
  }
  // Pads with zeros, marking every corner after the shared ones as new.
  Plan.atoms.resize(static_cast<size_t>(Size), 0);
  // Corner k lies at Start + k * Turn, so consecutive corners k and k+1 are the ring's bonds.
  for (int k = 0; k < Size; ++k) Plan.places.push_back(Along(Centre, Start + k * Turn, Radius));
  return Plan;
}

}  // namespace

bool AddRing(Sketch& S, int Size, bool Aromatic, const RingAnchor& Anchor) {
  bex::TCTab& T = *S.table;
  if (Size < 3 || Size > 8) return false;
  RingPlan Plan = PlanRing(T, Size, Anchor, BondLength(T));
  // Counting new corners first lets the room check refuse the ring before any atom is appended.
  const auto New = std::count(Plan.atoms.begin(), Plan.atoms.end(), 0);
  if (!HasRoomFor(T, static_cast<int>(New))) return false;
  for (int k = 0; k < Size; ++k)
    if (Plan.atoms[static_cast<size_t>(k)] == 0)
      Plan.atoms[static_cast<size_t>(k)] = AppendAtom(T, Plan.places[static_cast<size_t>(k)], 6);
  // Benzene's double bonds alternate; a shared bond stays as it is and counts as a single one.
  const int DoubleParity = Plan.atoms[1] == Anchor.bond.second && Anchor.bond.second != 0 ? 1 : 0;
  for (int k = 0; k < Size; ++k) {
    const int32_t A = Plan.atoms[static_cast<size_t>(k)];
    const int32_t B = Plan.atoms[static_cast<size_t>((k + 1) % Size)];
    // Bonds that already exist, such as the shared one, keep their order.
    if (T.CheckConnect(A, B) != 0) continue;
    const bool Double = Aromatic && k % 2 == DoubleParity;
    T.MakeConnection(A, B, Double ? bex::btDouble : bex::btSingle);
  }
  return true;
}

}  // namespace chemdesk_view
