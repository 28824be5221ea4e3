// The canonical SMILES writer. Plain hydrogens are folded into their neighbours, the atoms
// ranked canonically, and each piece written depth first from its lowest-ranked atom with
// neighbours taken in rank order: a first pass plans the tree and the ring closures, a second
// marks single bonds '/' or '\' for the double bonds whose configuration is known, a third writes.
#include <algorithm>
#include <array>

#include "chemdata/BEX_CData.h"
#include "perception/chem_view.h"
#include "perception/graph.h"
#include "perception/valence.h"
#include "records/Smiles.h"
#include "records/smiles_marks.h"

namespace bex {

namespace {

using perception::TGraph;
using perception::TNeighbours;

// Elements written without brackets, and those that have a lower-case aromatic form.
bool OrganicSubset(int32_t AtNum) {
  switch (AtNum) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 15:
    case 16:
    case 17:
    case 35:
    case 53:
      return true;
    default:
      return false;
  }
}
bool HasAromaticSymbol(int32_t AtNum) {
  switch (AtNum) {
    case 5:
    case 6:
    case 7:
    case 8:
    case 15:
    case 16:
    case 33:
    case 34:
    case 52:
      return true;
    default:
      return false;
  }
}

std::string ChargeText(int32_t Charge) {
  if (Charge == 0) return {};
  const std::string sign = Charge > 0 ? "+" : "-";
  const int32_t size = Charge > 0 ? Charge : -Charge;
  return size == 1 ? sign : sign + std::to_string(size);
}

std::string RingNumberText(int32_t Number) {
  return Number < 10 ? std::to_string(Number) : "%" + std::to_string(Number);
}

class TSmilesWriter {
 public:
  TSmilesWriter(const TMolRecord& Record, const TSmilesOptions& Options);
  std::string Write();

 private:
  void Plan(int32_t At, int32_t Parent);
  bool ReadsBackAromatic(int32_t At) const;
  void WriteUnreadableSystemsInKekuleForm();
  void MarkDirections();
  void WriteAtom(int32_t At, std::string& Out);
  std::string AtomText(int32_t At) const;
  std::string BondText(int32_t From, int32_t To) const;
  bool WrittenAromatic(int32_t At) const { return FAromatic.HasAtom(At); }
  bool AromaticBond(int32_t A, int32_t B) const { return FAromatic.Bonds.Has(A, B); }
  int32_t ImpliedHydrogens(int32_t At) const;
  int32_t ImplicitHydrogens(int32_t At) const;
  bool NeedsBracket(int32_t At) const;
  const TTetraCentre* CentreOf(int32_t At) const;
  std::array<uint8_t, 4> WrittenOrder(int32_t At) const;

  TSmilesOptions FOptions;
  TCTab FTable;
  TStereo FStereo;
  TGraph FGraph;
  TAromaticity FAromatic;
  TRanks FRanks{};
  std::array<int32_t, kMaxAtoms + 1> FParent{};
  smiles::TVisitOrder FVisit{};  // 1-based place in the writing order, 0 unseen
  std::vector<int32_t> FOrder;
  std::array<std::vector<int32_t>, kMaxAtoms + 1> FChildren;
  std::array<std::vector<int32_t>, kMaxAtoms + 1> FRingPartners;  // in the order written
  TBondSet FClosures;
  // The direction character of a bond as written from its first atom to its second.
  std::array<std::array<char, kMaxAtoms + 1>, kMaxAtoms + 1> FDirection{};
  std::array<int32_t, 100> FRingNumberAtom{};  // the atom holding each open ring number
  std::array<std::array<int32_t, kMaxAtoms + 1>, kMaxAtoms + 1> FRingNumber{};
};

TSmilesWriter::TSmilesWriter(const TMolRecord& Record, const TSmilesOptions& Options)
    : FOptions(Options) {
  std::vector<int32_t> kept;
  FoldPlainHydrogens(Record.Table(), RecordStereo(Record), FTable, FStereo, kept);
  Kekulize(FTable);
  // One view of the table serves the stereo, the ranks and the aromaticity.
  const perception::TChemView view(FTable);
  FStereo = Options.Isomeric ? perception::StereogenicOnly(view, FStereo) : TStereo{};
  FRanks = perception::CanonicalRanks(view, FStereo, !Options.Aromatic);
  FGraph = view.Graph();
  if (Options.Aromatic) {
    const TAromaticity& perceived = view.Aromatic();
    for (int32_t at = 1; at <= FGraph.Size(); ++at)
      if (perceived.HasAtom(at) && HasAromaticSymbol(FTable.GetAtNum(at)))
        FAromatic.Atoms |= perception::Bit(at);
    for (int32_t at = 1; at <= FGraph.Size(); ++at)
      for (uint64_t b = perceived.Bonds.Of(at); b != 0; b &= b - 1)
        if (WrittenAromatic(at) && WrittenAromatic(std::countr_zero(b)))
          FAromatic.Bonds.Add(at, std::countr_zero(b));
    WriteUnreadableSystemsInKekuleForm();
  }
}

// True when a reader would give the lower-case atom At a double bond exactly when the table
// has one in its ring system: the hydrogens written (in brackets) and the bonds leave it a free
// valence just then.
bool TSmilesWriter::ReadsBackAromatic(int32_t At) const {
  const TNeighbours& list = FGraph[At];
  int32_t used = NeedsBracket(At) ? ImplicitHydrogens(At) : 0;
  bool hasDouble = false;
  for (int32_t k = 0; k < list.Count; ++k) {
    const int32_t other = list.Atom[static_cast<size_t>(k)];
    const bool aromatic = AromaticBond(At, other);
    used += aromatic ? 1 : list.Type[static_cast<size_t>(k)];
    hasDouble |= aromatic && list.Type[static_cast<size_t>(k)] == btDouble;
  }
  const int32_t free =
      perception::ValenceFor(FTable.GetAtNum(At), FTable.GetCharge(At), used) - used;
  return (free >= 1) == hasDouble;
}

// A ring system with an atom the reader could not read back from lower case (a neutral sulfur
// with three bonds and no hydrogen) is written in its Kekulé form.
void TSmilesWriter::WriteUnreadableSystemsInKekuleForm() {
  uint64_t unreadable = 0;
  for (int32_t at = 1; at <= FGraph.Size(); ++at)
    if (WrittenAromatic(at) && !ReadsBackAromatic(at)) unreadable |= perception::Bit(at);
  for (uint64_t frontier = unreadable; frontier != 0;) {
    const int32_t at = std::countr_zero(frontier);
    frontier &= frontier - 1;
    const uint64_t next = FAromatic.Bonds.Of(at) & ~unreadable;
    unreadable |= next;
    frontier |= next;
  }
  if (unreadable == 0) return;
  TBondSet kept;
  for (int32_t at = 1; at <= FGraph.Size(); ++at)
    for (uint64_t b = FAromatic.Bonds.Of(at); b != 0; b &= b - 1)
      if (!perception::InSet(unreadable, at)) kept.Add(at, std::countr_zero(b));
  FAromatic.Bonds = kept;
  FAromatic.Atoms &= ~unreadable;
}

void TSmilesWriter::Plan(int32_t At, int32_t Parent) {
  FParent[static_cast<size_t>(At)] = Parent;
  FOrder.push_back(At);
  FVisit[static_cast<size_t>(At)] = static_cast<int32_t>(FOrder.size());
  const TNeighbours& list = FGraph[At];
  std::vector<int32_t> next(list.Atom.begin(), list.Atom.begin() + list.Count);
  std::sort(next.begin(), next.end(),
            [this](int32_t a, int32_t b) { return FRanks[a] < FRanks[b]; });
  for (int32_t other : next) {
    if (other == Parent) continue;
    if (FVisit[static_cast<size_t>(other)] == 0) {
      FChildren[static_cast<size_t>(At)].push_back(other);
      Plan(other, At);
    } else if (!FClosures.Has(At, other)) {
      // Other was written before: the ring opens there and closes here.
      FClosures.Add(At, other);
      FRingPartners[static_cast<size_t>(other)].push_back(At);
      FRingPartners[static_cast<size_t>(At)].push_back(other);
    }
  }
}

std::string TSmilesWriter::Write() {
  std::vector<int32_t> byRank(static_cast<size_t>(FGraph.Size()) + 1);
  for (int32_t at = 1; at <= FGraph.Size(); ++at) byRank[static_cast<size_t>(FRanks[at])] = at;
  std::vector<int32_t> starts;
  for (int32_t rank = 1; rank <= FGraph.Size(); ++rank) {
    const int32_t at = byRank[static_cast<size_t>(rank)];
    if (FVisit[static_cast<size_t>(at)] != 0) continue;
    starts.push_back(at);
    Plan(at, 0);
  }
  // A ring partner list holds closings (earlier atoms) before openings once sorted by visit.
  for (int32_t at = 1; at <= FGraph.Size(); ++at)
    std::stable_sort(FRingPartners[static_cast<size_t>(at)].begin(),
                     FRingPartners[static_cast<size_t>(at)].end(),
                     [this](int32_t a, int32_t b) { return FVisit[a] < FVisit[b]; });
  if (FOptions.Isomeric) MarkDirections();
  std::string out;
  for (int32_t start : starts) {
    if (!out.empty()) out += '.';
    WriteAtom(start, out);
  }
  return out;
}

// --- Double-bond directions ---

void TSmilesWriter::MarkDirections() {
  TBondSet writtenDouble;
  uint64_t hydrogens = 0;
  for (int32_t at = 1; at <= FGraph.Size(); ++at) {
    if (FTable.GetAtNum(at) == 1) hydrogens |= perception::Bit(at);
    const TNeighbours& list = FGraph[at];
    for (int32_t k = 0; k < list.Count; ++k)
      if (const int32_t other = list.Atom[static_cast<size_t>(k)];
          list.Type[static_cast<size_t>(k)] == btDouble && !AromaticBond(at, other))
        writtenDouble.Add(at, other);
  }
  for (const smiles::TDirectionMark& mark :
       smiles::PlanDirectionMarks(FGraph, FVisit, FStereo.DoubleBonds, writtenDouble, hydrogens))
    FDirection[static_cast<size_t>(mark.From)][static_cast<size_t>(mark.To)] = mark.Mark;
}

// --- Atoms and bonds ---

const TTetraCentre* TSmilesWriter::CentreOf(int32_t At) const {
  for (const TTetraCentre& centre : FStereo.Centres)
    if (centre.Atom == At) return &centre;
  return nullptr;
}

// The neighbours in the order the text gives them: the atom before, the hydrogen or lone pair,
// the ring closures, the branches and the next atom.
std::array<uint8_t, 4> TSmilesWriter::WrittenOrder(int32_t At) const {
  std::vector<uint8_t> order;
  if (FParent[static_cast<size_t>(At)] != 0)
    order.push_back(static_cast<uint8_t>(FParent[static_cast<size_t>(At)]));
  if (FGraph[At].Count == 3) order.push_back(0);
  for (int32_t partner : FRingPartners[static_cast<size_t>(At)])
    order.push_back(static_cast<uint8_t>(partner));
  for (int32_t child : FChildren[static_cast<size_t>(At)])
    order.push_back(static_cast<uint8_t>(child));
  std::array<uint8_t, 4> result{};
  std::copy_n(order.begin(), std::min<size_t>(order.size(), 4), result.begin());
  return result;
}

int32_t TSmilesWriter::ImpliedHydrogens(int32_t At) const {
  const TNeighbours& list = FGraph[At];
  int32_t aromaticBonds = 0, others = 0, hasDouble = 0;
  for (int32_t k = 0; k < list.Count; ++k) {
    const int32_t other = list.Atom[static_cast<size_t>(k)];
    const uint8_t type = list.Type[static_cast<size_t>(k)];
    if (AromaticBond(At, other)) {
      ++aromaticBonds;
      hasDouble |= type == btDouble;
    } else {
      others += type;
    }
  }
  const int32_t atNum = FTable.GetAtNum(At);
  const int32_t used = aromaticBonds + others;
  const int32_t free = perception::ValenceFor(atNum, 0, used) - used;
  // The reader gives an aromatic atom with a free valence its double bond; the form must agree.
  if (WrittenAromatic(At) && (free >= 1) != (hasDouble == 1)) return -1;
  const int32_t sum = used + hasDouble;
  return std::max(0, perception::ValenceFor(atNum, 0, sum) - sum);
}

// The hydrogens of At that are no atoms of their own (isotopes stay atoms when folding).
int32_t TSmilesWriter::ImplicitHydrogens(int32_t At) const {
  int32_t stored = 0;
  const TNeighbours& list = FGraph[At];
  for (int32_t k = 0; k < list.Count; ++k)
    stored += FTable.GetAtNum(list.Atom[static_cast<size_t>(k)]) == 1;
  return std::max(0, FTable.NrHAtoms(At) - stored);
}

bool TSmilesWriter::NeedsBracket(int32_t At) const {
  const int32_t atNum = FTable.GetAtNum(At);
  const int32_t mass = FTable.GetAtWeight(At);
  const bool isotope = FOptions.Isomeric && mass != 0 && mass != IntAtWeight(atNum);
  return !OrganicSubset(atNum) || FTable.GetCharge(At) != 0 || isotope || CentreOf(At) ||
         ImpliedHydrogens(At) != ImplicitHydrogens(At);
}

std::string TSmilesWriter::AtomText(int32_t At) const {
  const int32_t atNum = FTable.GetAtNum(At);
  std::string symbol = CElemSymb(atNum);
  if (WrittenAromatic(At)) symbol[0] = static_cast<char>(symbol[0] - 'A' + 'a');
  if (!NeedsBracket(At)) return symbol;
  std::string text = "[";
  const int32_t mass = FTable.GetAtWeight(At);
  if (FOptions.Isomeric && mass != 0 && mass != IntAtWeight(atNum)) text += std::to_string(mass);
  text += symbol;
  if (const TTetraCentre* centre = CentreOf(At))
    text += ClockwiseInOrder(*centre, WrittenOrder(At)) ? "@@" : "@";
  const int32_t hydrogens = ImplicitHydrogens(At);
  if (hydrogens > 0) text += "H" + (hydrogens > 1 ? std::to_string(hydrogens) : std::string());
  return text + ChargeText(FTable.GetCharge(At)) + "]";
}

std::string TSmilesWriter::BondText(int32_t From, int32_t To) const {
  if (const char c = FDirection[static_cast<size_t>(From)][static_cast<size_t>(To)]; c != 0)
    return std::string(1, c);
  if (AromaticBond(From, To)) return {};
  switch (FGraph.BondType(From, To)) {
    case btDouble:
      return "=";
    case btTriple:
      return "#";
    case btAromatic:
      return ":";
    default:
      return WrittenAromatic(From) && WrittenAromatic(To) ? "-" : "";
  }
}

void TSmilesWriter::WriteAtom(int32_t At, std::string& Out) {
  Out += AtomText(At);
  for (int32_t partner : FRingPartners[static_cast<size_t>(At)]) {
    int32_t& number = FRingNumber[static_cast<size_t>(std::min(At, partner))]
                                 [static_cast<size_t>(std::max(At, partner))];
    if (FVisit[static_cast<size_t>(partner)] < FVisit[static_cast<size_t>(At)]) {
      Out += RingNumberText(number);  // closing: the bond symbol stood at the opening
      FRingNumberAtom[static_cast<size_t>(number)] = 0;
      continue;
    }
    number = 1;
    while (FRingNumberAtom[static_cast<size_t>(number)] != 0) ++number;
    FRingNumberAtom[static_cast<size_t>(number)] = At;
    Out += BondText(At, partner) + RingNumberText(number);
  }
  const std::vector<int32_t>& children = FChildren[static_cast<size_t>(At)];
  for (size_t k = 0; k < children.size(); ++k) {
    const bool branch = k + 1 < children.size();
    if (branch) Out += '(';
    Out += BondText(At, children[k]);
    WriteAtom(children[k], Out);
    if (branch) Out += ')';
  }
}

}  // namespace

std::string WriteSmiles(const TMolRecord& Record, const TSmilesOptions& Options) {
  if (Record.Table().GetNAtoms() == 0) return {};
  return TSmilesWriter(Record, Options).Write();
}

}  // namespace bex
