// Hückel aromaticity over the smallest set of smallest rings and the unions of rings fused along
// shared bonds. Each ring atom gives the pi electrons of its Kekulé form: one for a double bond
// inside the ring system, none for an exocyclic double bond to a heteroatom or for an empty p
// orbital (cation, boron), two for a lone pair (neutral N, P, O, S, Se, Te with single bonds, and
// carbanions); any other atom (sp3 carbon, triple bond, exocyclic C=C) breaks the ring's
// aromaticity.
#include <algorithm>
#include <bit>
#include <optional>

#include "perception/Perception.h"
#include "perception/graph.h"
#include "perception/valence.h"

namespace bex {

namespace {

using perception::Bit;
using perception::InSet;
using perception::TGraph;

// Ring systems with more rings than this try unions of at most three rings only.
constexpr int32_t kAllUnionsUpTo = 8;
// Rings of a system beyond this many are left out of the unions (cages only).
constexpr int32_t kMaxSystem = 31;

struct TRingInfo {
  uint64_t Atoms = 0;
  TBondSet Bonds;
};

struct TRingSet {
  std::vector<TRingInfo> Rings;
  uint64_t RingAtoms = 0;
  TBondSet RingBonds;
};

TRingSet FindRings(TCTab& Work) {
  RingListType list;
  Work.FindSSSR(list);
  TRingSet set;
  for (int32_t r = 1; r <= list.NrOfRings; ++r) {
    const RingType& ring = list.RList[r];
    TRingInfo info;
    for (int32_t k = 1; k <= ring.RingSize; ++k) {
      const int32_t next = k == ring.RingSize ? 1 : k + 1;
      info.Atoms |= Bit(ring.AtList[k]);
      info.Bonds.Add(ring.AtList[k], ring.AtList[next]);
      set.RingBonds.Add(ring.AtList[k], ring.AtList[next]);
    }
    set.RingAtoms |= info.Atoms;
    set.Rings.push_back(info);
  }
  return set;
}

bool IsHeteroatom(int32_t AtNum) {
  return AtNum == 7 || AtNum == 8 || AtNum == 16 || AtNum == 34;
}

bool HasLonePair(int32_t AtNum, int32_t Charge) {
  const bool pnictogen = AtNum == 7 || AtNum == 15 || AtNum == 33;
  const bool chalcogen = AtNum == 8 || AtNum == 16 || AtNum == 34 || AtNum == 52;
  return (pnictogen && Charge == 0) || (chalcogen && Charge == 0) || (AtNum == 6 && Charge == -1) ||
         (pnictogen && Charge == -1) || (chalcogen && Charge == 1);
}

// The pi electrons ring atom At gives, or nothing when it cannot be part of an aromatic ring.
std::optional<int32_t> PiElectrons(const TCTab& Table, const TGraph& Graph, const TRingSet& Rings,
                                   int32_t At) {
  const perception::TNeighbours& list = Graph[At];
  int32_t doubles = 0, ringDoubles = 0, heteroExo = 0;
  for (int32_t k = 0; k < list.Count; ++k) {
    const uint8_t type = list.Type[static_cast<size_t>(k)];
    const int32_t other = list.Atom[static_cast<size_t>(k)];
    if (type == btTriple || type == btAromatic) return std::nullopt;
    if (type != btDouble) continue;
    ++doubles;
    if (Rings.RingBonds.Has(At, other))
      ++ringDoubles;
    else if (IsHeteroatom(Table.GetAtNum(other)))
      ++heteroExo;
  }
  const int32_t atNum = Table.GetAtNum(At), charge = Table.GetCharge(At);
  // An atom beyond its valence (a neutral boron with four bonds), or with four neighbours and so
  // no p orbital for the ring (a pentavalent phosphorus), has no place in a Kekulé form that
  // the aromatic SMILES could be read back into.
  const int32_t hydrogens = Table.NrHAtoms(At);
  const int32_t used = Graph.BondOrderSum(At) + hydrogens;
  if (doubles > 1 || list.Count + hydrogens > 3 ||
      used > perception::ValenceFor(atNum, charge, used))
    return std::nullopt;
  if (ringDoubles == 1) return 1;
  if (heteroExo == 1) return atNum == 6 ? std::optional<int32_t>(0) : std::nullopt;
  if (doubles == 1) return std::nullopt;
  if (HasLonePair(atNum, charge)) return 2;
  if ((atNum == 6 && charge == 1) || (atNum == 5 && charge == 0)) return 0;
  return std::nullopt;
}

// Rings that share a bond belong to one system; each system is a list of ring indices.
std::vector<std::vector<int32_t>> RingSystems(const TRingSet& Rings) {
  const int32_t n = static_cast<int32_t>(Rings.Rings.size());
  std::vector<int32_t> system(static_cast<size_t>(n), -1);
  std::vector<std::vector<int32_t>> systems;
  for (int32_t start = 0; start < n; ++start) {
    if (system[static_cast<size_t>(start)] >= 0) continue;
    systems.emplace_back();
    std::vector<int32_t> todo{start};
    system[static_cast<size_t>(start)] = static_cast<int32_t>(systems.size()) - 1;
    while (!todo.empty()) {
      const int32_t r = todo.back();
      todo.pop_back();
      systems.back().push_back(r);
      for (int32_t s = 0; s < n; ++s) {
        const uint64_t shared =
            Rings.Rings[static_cast<size_t>(r)].Atoms & Rings.Rings[static_cast<size_t>(s)].Atoms;
        if (system[static_cast<size_t>(s)] >= 0 || std::popcount(shared) < 2) continue;
        system[static_cast<size_t>(s)] = system[static_cast<size_t>(start)];
        todo.push_back(s);
      }
    }
  }
  return systems;
}

struct TAromaticSearch {
  const TRingSet& Rings;
  std::array<int8_t, kMaxAtoms + 1> Electrons{};  // -1 for atoms that cannot be aromatic
  TAromaticity Result;
};

// True when the chosen rings (bits of Choice over System) form one fused piece.
bool Fused(const TRingSet& Rings, const std::vector<int32_t>& System, uint32_t Choice) {
  const int32_t first = std::countr_zero(Choice);
  uint32_t reached = 1u << first;
  uint64_t atoms = Rings.Rings[static_cast<size_t>(System[static_cast<size_t>(first)])].Atoms;
  for (bool grew = true; grew;) {
    grew = false;
    for (uint32_t open = Choice & ~reached; open != 0; open &= open - 1) {
      const int32_t k = std::countr_zero(open);
      const uint64_t ring = Rings.Rings[static_cast<size_t>(System[static_cast<size_t>(k)])].Atoms;
      if (std::popcount(ring & atoms) < 2) continue;
      reached |= 1u << k;
      atoms |= ring;
      grew = true;
    }
  }
  return reached == Choice;
}

void TryUnion(TAromaticSearch& Search, const std::vector<int32_t>& System, uint32_t Choice) {
  uint64_t atoms = 0;
  for (uint32_t bits = Choice; bits != 0; bits &= bits - 1)
    atoms |=
        Search.Rings.Rings[static_cast<size_t>(System[static_cast<size_t>(std::countr_zero(bits))])]
            .Atoms;
  int32_t electrons = 0;
  for (uint64_t open = atoms; open != 0; open &= open - 1) {
    const int8_t e = Search.Electrons[static_cast<size_t>(std::countr_zero(open))];
    if (e < 0) return;
    electrons += e;
  }
  if (electrons < 2 || (electrons - 2) % 4 != 0 || !Fused(Search.Rings, System, Choice)) return;
  Search.Result.Atoms |= atoms;
  for (uint32_t bits = Choice; bits != 0; bits &= bits - 1) {
    const TRingInfo& ring =
        Search.Rings
            .Rings[static_cast<size_t>(System[static_cast<size_t>(std::countr_zero(bits))])];
    for (uint64_t open = ring.Atoms; open != 0; open &= open - 1) {
      const int32_t at = std::countr_zero(open);
      for (uint64_t partners = ring.Bonds.Of(at); partners != 0; partners &= partners - 1)
        Search.Result.Bonds.Add(at, std::countr_zero(partners));
    }
  }
}

void SearchSystem(TAromaticSearch& Search, const std::vector<int32_t>& System) {
  const int32_t size = std::min(static_cast<int32_t>(System.size()), kMaxSystem);
  if (size <= kAllUnionsUpTo) {
    for (uint32_t choice = 1; choice < (1u << size); ++choice) TryUnion(Search, System, choice);
    return;
  }
  // Single rings, pairs and triples: (a, a, a) is ring a alone, (a, b, b) a pair.
  for (int32_t a = 0; a < size; ++a)
    for (int32_t b = a; b < size; ++b)
      for (int32_t c = b; c < size; ++c)
        TryUnion(Search, System, (1u << a) | (1u << b) | (1u << c));
}

// Aromatic bond codes taken as they stand, for a table that has no Kekulé form.
TAromaticity AsGiven(const TGraph& Graph) {
  TAromaticity result;
  for (int32_t at = 1; at <= Graph.Size(); ++at) {
    const perception::TNeighbours& list = Graph[at];
    for (int32_t k = 0; k < list.Count; ++k)
      if (list.Type[static_cast<size_t>(k)] == btAromatic) {
        result.Atoms |= Bit(at);
        result.Bonds.Add(at, list.Atom[static_cast<size_t>(k)]);
      }
  }
  return result;
}

}  // namespace

TAromaticity PerceiveAromaticity(const TCTab& Table) {
  TCTab work;
  work.CopyFrom(Table);
  const TGraph asRead(work);
  TAromaticity given = AsGiven(asRead);
  if (!given.Bonds.Empty() && !Kekulize(work)) return given;
  const TGraph graph = given.Bonds.Empty() ? asRead : TGraph(work);
  const TRingSet rings = FindRings(work);
  TAromaticSearch search{rings, {}, {}};
  search.Electrons.fill(-1);
  for (uint64_t open = rings.RingAtoms; open != 0; open &= open - 1) {
    const int32_t at = std::countr_zero(open);
    const std::optional<int32_t> e = PiElectrons(work, graph, rings, at);
    search.Electrons[static_cast<size_t>(at)] = static_cast<int8_t>(e.value_or(-1));
  }
  for (const std::vector<int32_t>& system : RingSystems(rings)) SearchSystem(search, system);
  return search.Result;
}

}  // namespace bex
