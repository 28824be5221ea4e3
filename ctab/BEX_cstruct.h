// Connection tables: TCTab holds one structure of at most 63 atoms with up to ten neighbours
// each, in fixed arrays inside the object, together with its record types. The methods are
// grouped by concern; each group lives in its own .cpp file under ctab/.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

#include "chemdata/BEX_CData.h"
#include "platform/Classes.h"
#include "platform/FixedArray.h"

namespace bex {

class TextFile;

/// The most atoms a table holds.
inline constexpr int32_t kMaxAtoms = 63;
/// The most neighbours an atom holds.
inline constexpr int32_t kMaxConn = 10;

/// One byte per neighbour slot 1..10 (neighbour index or bond type code).
using BondListType = TFixedArray<uint8_t, 1, kMaxConn>;
/// One byte per atom index 1..63.
using AtFlagType = TFixedArray<uint8_t, 1, kMaxAtoms>;

/// Bond type codes of TypConn; 0 is an empty slot (and asks MakeConnection for removal).
enum TBondType : uint8_t { btNone, btSingle, btDouble, btTriple, btAromatic };

/// Bits of an atom's Attrib byte, as the ring perception sets them.
enum TAttribBit : uint8_t {
  abChain = 0x01,      ///< member of no ring
  abOtherRing = 0x02,  ///< in a ring whose size is neither 5 nor 6
  abRing5 = 0x04,      ///< in a five-membered ring
  abRing6 = 0x08,      ///< in a six-membered ring
  abBranch = 0x10,     ///< more than two neighbours
  abRing = 0x20,       ///< ring atom
  abChainEnd = 0x40,   ///< chain atom with exactly one neighbour
  abMultiRing = 0x80,  ///< ring atom in more than one ring of the ring set
};

/// AtDispAtb of a cleared entry: drawn in the structure colour, no attributes.
inline constexpr int32_t kDefaultDispAtb = static_cast<int32_t>(0x80000000u);

/// One atom entry of a connection table.
struct CTElem {
  uint8_t AtNum = 0;                    ///< atomic number 1..103; 0 in a cleared entry
  uint8_t AtWeight = 0;                 ///< mass number of the isotope; 0 = not given
  uint8_t AtFlag = 0;                   ///< label byte, free for the host (ring searches erase it)
  uint8_t Attrib = 0;                   ///< TAttribBit flags
  int8_t Charge = 0;                    ///< formal charge
  BondListType ConnTo;                  ///< neighbour per slot, 0 = empty
  BondListType TypConn;                 ///< bond type (TBondType) to the neighbour in the same slot
  TFixedArray<float, 1, 3> Coords;      ///< x, y, z in the table's units
  int32_t AtDispAtb = kDefaultDispAtb;  ///< display attributes, interpreted by the display only

  /// True when every field agrees.
  bool operator==(const CTElem&) const = default;
};

/// Makes Elem the cleared entry: everything 0 and AtDispAtb = kDefaultDispAtb.
void ClearCTElem(CTElem& Elem);

/// A list of atom indices in AtList[1..NrAtoms].
struct AtListType {
  int32_t NrAtoms = 0;                        ///< entries in use
  TFixedArray<int32_t, 1, kMaxAtoms> AtList;  ///< atom indices
};

/// One numeric property of an SD record: its key (empty = free entry) and value.
struct TPropRec {
  std::string ID;    ///< the data item's key, e.g. "MELTP"
  double Par = 0.0;  ///< its value
};
/// The number of numeric properties an SD record carries.
inline constexpr int32_t kMaxProps = 20;
/// The numeric properties of one SD record, filled from entry 1 upward.
using TProps = TFixedArray<TPropRec, 1, kMaxProps>;

/// Unit of the coordinates; stored and copied, never converted.
enum CoordUnitType : uint8_t { cuUnknown, cuPixel, cuNanoM, cuPicoM, cuAngstrom };

// --- Fragment codes and counts (fragments.cpp) ---

/// What FragmentCount counts (ordinals 0..28): bond kinds, branching atoms, halogens and
/// functional groups.
enum FrgType : uint8_t {
  NSglBnd,   ///< single bonds
  NCCSgl,    ///< C-C single bonds
  NDblBnd,   ///< double bonds
  NCCDbl,    ///< C=C bonds
  NTrplBnd,  ///< triple bonds
  NCCTrpl,   ///< C#C bonds
  NAroBnd,   ///< aromatic bonds
  NBranch,   ///< atoms with more than two neighbours
  XCnt,      ///< chlorine and bromine atoms
  COOH,      ///< carboxylic acids
  COO,       ///< esters
  NO2,       ///< nitro groups
  AnyCO,     ///< carbonyl carbons
  AroCl,     ///< chlorine on an aromatic atom
  AroBr,     ///< bromine on an aromatic atom
  AnyOH,     ///< hydroxy groups
  PhOH,      ///< phenolic hydroxy groups
  NH2,       ///< primary amines
  NHR,       ///< secondary amines
  NR2,       ///< tertiary amines
  NCON,      ///< urea carbons
  CN,        ///< nitriles
  CONR2,     ///< amide carbons
  CHO,       ///< aldehydes
  COX,       ///< acid chlorides, bromides and iodides
  AnySO,     ///< S=O groups
  OCH3,      ///< methoxy groups
  NO,        ///< nitroso groups
  NNH2,      ///< hydrazines
};
/// The number of fragment kinds FragmentCount knows.
inline constexpr int32_t kFrgTypeCount = NNH2 + 1;

/// The name of a fragment kind as written in the enumeration ("COOH"); "" outside 0..28.
std::string_view FrgTypeName(int32_t Ordinal);

/// The text of an atom-centred fragment code: the central element followed by bond class
/// ('1', '2', '3', '4' for aromatic) and element of each neighbour ("C2O1O1C"); "ERROR" for a
/// negative code.
std::string FragmentStr(int32_t Code);

// --- Rings (rings.cpp) ---

/// The most rings a ring list holds.
inline constexpr int32_t kMaxRings = 100;
/// The most atoms a ring holds.
inline constexpr int32_t kMaxRingSize = 64;

/// One ring: its atoms in AtList[1..RingSize] in ring order (the last bonded to the first).
struct RingType {
  uint8_t RingSize = 0;                          ///< number of atoms
  TFixedArray<uint8_t, 1, kMaxRingSize> AtList;  ///< atom indices in ring order
};

/// A list of rings in RList[1..NrOfRings]; searches stop adding at 100 rings.
struct RingListType {
  int32_t NrOfRings = 0;                      ///< rings in use
  TFixedArray<RingType, 1, kMaxRings> RList;  ///< the rings
};

/// True when some ring of List holds every atom of Ring, whatever the sizes (so a ring of no
/// atoms is in every non-empty list); false for an empty list.
bool RingInRingList(const RingType& Ring, const RingListType& List);

// --- Comparison and substructure search (substructure.cpp, substruct_match.cpp) ---

/// Bits of CompareWith: each is set when the two tables differ in the named item; the atom
/// items (cbAtNum to cbTypConn) compare every position 1..63.
enum TCompareBit : uint16_t {
  cbNAtoms = 0x0001,
  cbStrucName = 0x0002,  ///< compared in upper case
  cbCoordUnits = 0x0004,
  cbCASNr = 0x0008,
  cbAtNum = 0x0010,
  cbAtWeight = 0x0020,
  cbAtFlag = 0x0040,
  cbAttrib = 0x0080,
  cbCharge = 0x0100,
  cbCoordX = 0x0200,
  cbCoordY = 0x0400,
  cbCoordZ = 0x0800,
  cbConnTo = 0x1000,  ///< slot by slot, so the order of neighbours counts
  cbTypConn = 0x2000,
};

/// Search modes named for hosts; no operation takes them.
enum SSSMode : uint8_t { smSkeleton, smAtoms, smBonds, smAtomAndBonds };

/// What the complete matcher compares besides the element.
struct TMatchOptions {
  bool CompareBonds = false;     ///< bond type codes must be equal
  bool CompareCharges = false;   ///< formal charges must be equal
  bool CompareIsotopes = false;  ///< mass numbers must be equal where the query gives one (not 0)
};

/// One match of the complete matcher: Target[q] is the target atom of query atom q.
using TAtomMapping = TFixedArray<uint8_t, 1, kMaxAtoms>;

// --- Chemistry (chemistry.cpp) ---

struct TFormulaRec;  // formula/BEX_cform.h
namespace mdl {
struct TAtomLine;  // ctab/mdl_fields.h, internal
}

/// One structure of at most 63 atoms (indices 1..N) with up to ten neighbours each, in fixed
/// arrays inside the object. Per-atom getters give 0 outside the table; per-atom setters store
/// and call OnChange only inside it, while the editing operations are silent.
class TCTab : public TComponent {
 public:
  /// An empty table (no atoms, no name, CAS 0, unknown units); does not notify.
  explicit TCTab(TComponent* AOwner = nullptr);
  std::string ClassName() const override { return "TCTab"; }

  // --- Model and editing (model.cpp) ---

  /// Empties the table (the handler and owner stay) and notifies.
  void Clear();
  /// Sets Attrib of atoms 1..N to 0; does not notify.
  void ClearAttributes();
  /// Calls the OnChange handler with this table as sender, when one is set.
  void Changed();

  /// The number of atoms N. Setting it keeps it within 0..63, checks no invariant and does not
  /// notify.
  ///@{
  int32_t GetNAtoms() const { return FNumValidAtoms; }
  void SetNAtoms(int32_t Value);
  ///@}
  /// The structure's name (UTF-8); setting it does not notify.
  ///@{
  std::string GetStrucName() const { return FStrucName; }
  void SetStrucName(const std::string& Value) { FStrucName = Value; }
  ///@}
  /// The handler that Changed calls; empty by default.
  ///@{
  TNotifyEvent GetOnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  ///@}
  /// The CAS number as one integer (0 = none), stored unchecked and without notifying.
  ///@{
  int32_t GetBinCASNr() const { return FCASNr; }
  void SetBinCASNr(int32_t Value) { FCASNr = Value; }
  ///@}
  /// The unit of the coordinates; stored and copied, never converted.
  ///@{
  CoordUnitType GetCoordUnits() const { return FCoordUnit; }
  void SetCoordUnits(CoordUnitType Value) { FCoordUnit = Value; }
  ///@}

  /// The CAS number with hyphens ("7732-18-5"; "0-00-0" when none).
  std::string GetCASNr() const;
  /// Stores the number when Value (blanks around it allowed) is a well-formed CAS number with a
  /// right check digit; otherwise keeps the old one. Notifies either way.
  void SetCASNr(const std::string& Value);
  /// True when the last digit of CASNr is its right check digit.
  static bool CheckCASNr(int32_t CASNr);

  /// True when any coordinate of atoms 1..N is not 0.
  bool GetCoordsPresent() const;
  /// False erases every coordinate of atoms 1..N and notifies; true does nothing.
  void SetCoordsPresent(bool Value);

  // Per-atom fields: getters give 0 (0.0, the cleared entry) outside atoms 1..N, slots 1..10
  // and dimensions 1..3; setters store and notify only inside them.
  /// The atomic number of atom AtIx; the setter takes only 1..103.
  ///@{
  uint8_t GetAtNum(int32_t AtIx) const;
  void SetAtNum(int32_t AtIx, uint8_t AtNum);
  ///@}
  /// The mass number of atom AtIx (0 = not given).
  ///@{
  uint8_t GetAtWeight(int32_t AtIx) const;
  void SetAtWeight(int32_t AtIx, uint8_t AtWeight);
  ///@}
  /// The label byte of atom AtIx: free for the host, the label of fragment assembly, and
  /// cleared by the ring searches.
  ///@{
  uint8_t GetAtFlag(int32_t AtIx) const;
  void SetAtFlag(int32_t AtIx, uint8_t AtFlag);
  ///@}
  /// The TAttribBit flags of atom AtIx, as CalcAttributes sets them.
  ///@{
  uint8_t GetAttrib(int32_t AtIx) const;
  void SetAttrib(int32_t AtIx, uint8_t Attrib);
  ///@}
  /// The formal charge of atom AtIx.
  ///@{
  int8_t GetCharge(int32_t AtIx) const;
  void SetCharge(int32_t AtIx, int8_t Charge);
  ///@}
  /// The neighbour in slot ConnIx (1..10) of atom AtIx, 0 for an empty slot; the setter
  /// writes this one side only.
  ///@{
  uint8_t GetConnTo(int32_t AtIx, int32_t ConnIx) const;
  void SetConnTo(int32_t AtIx, int32_t ConnIx, uint8_t ConnTo);
  ///@}
  /// The bond type (TBondType) in slot ConnIx of atom AtIx; the setter writes this side only.
  ///@{
  uint8_t GetTypConn(int32_t AtIx, int32_t ConnIx) const;
  void SetTypConn(int32_t AtIx, int32_t ConnIx, uint8_t Typ);
  ///@}
  /// Coordinate DimIx (1 x, 2 y, 3 z) of atom AtIx.
  ///@{
  float GetCoords(int32_t AtIx, int32_t DimIx) const;
  void SetCoords(int32_t AtIx, int32_t DimIx, float Coord);
  ///@}
  /// A copy of the entry; the cleared entry outside atoms 1..N.
  CTElem GetAtomEntries(int32_t AtIx) const;
  /// Replaces the whole entry, AtDispAtb included.
  void SetAtomEntries(int32_t AtIx, const CTElem& AE);

  /// Number of occupied neighbour slots of the atom (holes counted past); 0 outside 1..N.
  int32_t GetNBonds(int32_t AtIx) const;
  /// The largest neighbour count of all atoms; AtIx gets the lowest atom having it (untouched
  /// when the result is 0).
  int32_t MaxNBonds(int32_t& AtIx) const;
  /// The type of the bond At1 -> At2 as At1's list holds it; 0 when not bonded.
  uint8_t CheckConnect(int32_t At1, int32_t At2) const;

  /// Enters (or retypes) Connto in AtIx's list only; ignores indices outside 1..63 and a bond
  /// that finds ten other neighbours. Does not notify.
  void EnterConn(int32_t AtIx, int32_t Connto, int32_t TypConn);
  /// Makes or retypes the bond on both sides, or removes it when CType = 0. False when an
  /// atom lies outside 1..N, or when removing a bond that does not exist.
  bool MakeConnection(int32_t At1, int32_t At2, uint8_t CType);
  /// Enters every bond also in the list of its second atom.
  void MakeSymmetricConnections();
  /// Appends the atom (AtDispAtb not taken) with its bonds on its own side; false when full.
  bool AddAtom(const CTElem& AtomRec);
  /// Removes the atom: its neighbours get bonded to each other, the last atom moves into its
  /// place. Does nothing outside 1..N; does not notify.
  void DeleteAtom(int32_t AtomNr);
  /// Makes this table a copy of the source (AtDispAtb of this table kept); notifies.
  void CopyFrom(const TCTab& CTabSource);

  // --- Geometry (geometry.cpp) ---
  // Only RotateWithPCA changes the table; none of them notifies.

  /// Sets spx, spy, spz to the mean x, y and z of atoms 1..N; all 0.0 for an empty table.
  void CalcMolCenter(double& spx, double& spy, double& spz) const;
  /// The mean two-dimensional length of the bonds to atoms 1..N (0.0 without any); the outs get
  /// the x and y extents and the mean x and y. Fewer than two atoms give the frame 1..10000 x
  /// 1..7000 with its centre (5000, 3500).
  double CalcMolExtents(double& MinX, double& MinY, double& MaxX, double& MAxY, double& CentX,
                        double& CentY) const;
  /// The highest atom index lying within the given range of the point on every axis; -1 when
  /// no atom does.
  int32_t FindAtomInBox(double x, double y, double z, double XRange, double YRange,
                        double ZRange) const;
  /// ClosestAtom gets the atom nearest to the point (the lowest index of equal ones) and Dist
  /// its distance; an empty table gives 0 and uc_MaxDouble.
  void FindClosestAtom(double x, double y, double z, int32_t& ClosestAtom, double& Dist) const;
  /// Rotates the x-y drawing about the origin onto its principal axes; z stays. Whole-numbered
  /// drawings stay whole-numbered (rounded). Leaves the table unchanged when the analysis fails.
  void RotateWithPCA();

  // --- Fragment assembly (assembly.cpp) ---
  // The label of an atom is its AtFlag byte (0 = unlabelled). The source table is never
  // changed (it may be this table itself); none of them notifies.

  /// Merges the source into this table: a labelled source atom fuses with the highest atom of
  /// this table carrying its label (taking the source atom's element, mass and charge), every
  /// other source atom is appended. Atoms beyond the 63rd are dropped with their bonds.
  void JoinFragment(const TCTab& CTabSource);
  /// Appends the source and bonds (single) each labelled atom of this table to the appended
  /// atoms with its label; does nothing when the result would exceed 63 atoms.
  void LinkFragment(const TCTab& CtabSource);
  /// Deletes atoms with exactly one neighbour until none is left; a single remaining atom is
  /// deleted too. Returns the number of atoms left (0 for a structure without rings).
  int32_t StripfromChains();
  /// The first atom from AtIx on (from 1 when AtIx is below 1) with exactly one neighbour; 0
  /// when there is none.
  int32_t FindNextEndAtom(int32_t AtIx) const;

  // --- Fragment codes and counts (fragments.cpp) ---

  /// The atom-centred fragment code of atom AtIx: its element class in bits 0-3 and up to four
  /// neighbour entries (4 x element class + bond class) of six bits each, largest first.
  /// NOuterBonds gets the number of further bonds of the neighbours. Gives -1 when the atom or a
  /// neighbour is of no fragment element or AtIx lies outside 1..63, -2 for more than four
  /// neighbours.
  int32_t FragmentCode(int32_t AtIx, int32_t& NOuterBonds) const;
  /// How often the fragment kind occurs in the table; 0 for an ordinal outside 0..28.
  int32_t FragmentCount(FrgType FrgCode) const;

  // --- Rings (rings.cpp) ---
  // The searches use AtFlag as their visited mark: whenever they run, every atom ends with
  // AtFlag 0. They do not notify.

  /// Bonds - atoms + 1 from the neighbour counts: the ring count of one connected piece; each
  /// further piece lowers it by one, so an empty table gives 1.
  int32_t RingsInMolecule() const;
  /// The number of shortest rings through AtomIx, which RingList receives, each starting with
  /// AtomIx. 0 (and AtFlag untouched) for an index outside 1..N or an atom in no ring.
  int32_t FindShortestRings(uint16_t AtomIx, RingListType& RingList);
  /// The number of rings of the smallest set of smallest rings, which RingList receives; 0
  /// without rings. For some cages the set holds fewer rings than RingsInMolecule (prismane).
  int32_t FindSSSR(RingListType& RingList);

  // --- Chemistry (chemistry.cpp) ---
  // Hydrogens are counted from a valence table (H 1, B 3, C 4, N 3, O 2, F 1, Si 4, P 3, S 2,
  // Cl 1, Ge 4, Br 1, I 1), in which a charged atom takes the valence of the neutral element
  // with its number of outer electrons (N+ 4, O+ 3, C+ 3, C- 3, B- 4, O- 1); other elements get
  // only their stored hydrogen neighbours. None of these operations notifies.

  /// Hydrogens on the atom, stored neighbours included; -1 for the nitrogen of a neutral
  /// isocyanide, whose terminal carbon gets the hydrogen instead. 0 for a hydrogen atom and for
  /// an index outside 1..N.
  int32_t NrHAtoms(int32_t AtIx) const;
  /// The sum of NrHAtoms over all atoms; 0 for an empty table.
  int32_t CalcMissingH() const;
  /// Fills BForm.FLeng entries: C, H, N, O, S, P, F, Cl, Br, I first, then the other elements
  /// in the order of their first atom, isotopes (AtWeight) apart. False, BForm untouched, when
  /// there are more than 20 (element, mass number) kinds.
  bool CalcMolecularFormula(TFormulaRec& BForm) const;
  /// The average molecular weight with the implicit hydrogens; mass numbers are ignored.
  double CalcChemMolWeight() const;
  /// The same from the chosen atomic weights; wtClassic gives CalcChemMolWeight().
  double CalcChemMolWeight(TWeightTable Table) const;
  /// The monoisotopic molecular weight: every atom weighs as its isotope (EntryIsotopeMass of
  /// AtNum and AtWeight, so AtWeight 0 is the most abundant one), the implicit hydrogens as 1H
  /// and a stored hydrogen as its own isotope (a stored D adds 2H). Hydrogens count as
  /// CalcMissingH counts them. 0.0 when an atom has no element or names an isotope that the
  /// isotope table does not list.
  double CalcMonoisotopicMolWeight() const;
  /// The number of atoms with this atomic number.
  int32_t AtomCount(uint8_t AtNum) const;
  /// True when some atom has no neighbour; false for an empty table.
  bool ContainsUnconnectedAtom() const;
  /// Deletes every stored hydrogen atom; one bonded to two atoms leaves them bonded.
  void RemoveHydrogen();
  /// Recomputes Attrib of every atom (TAttribBit) from the ring set; returns its ring count.
  /// Clears AtFlag as the ring searches do.
  int32_t CalcAttributes();

  // --- Comparison and substructure search (substructure.cpp) ---
  // This table is the target, the argument the query. Nothing here changes either table or
  // notifies. SearchSubStruc is a heuristic: it grows one path of atom pairs along the query's
  // bonds and accepts a branch once it has matched, so two sibling branches may share a target
  // atom (a false hit) and a finished branch is never tried another way (a missed hit). Use
  // TSubstructMatcher (substruct_match.cpp) for an answer that can be trusted.

  /// The TCompareBit items in which the tables differ; 0 when they agree in all of them.
  uint16_t CompareWith(const TCTab& CTabSource) const;
  /// True when this table has at least as many atoms of every element as CTabSmall (up to 30
  /// elements are counted); false when CTabSmall has more atoms.
  bool SumForContained(const TCTab& CTabSmall) const;
  /// True when the heuristic search finds CTabSmall here; MatchedAtoms then marks the target
  /// atoms of the match with 1, the others with 0. False (MatchedAtoms untouched) when either
  /// table is empty or the element counts or ring counts rule the query out; false with
  /// MatchedAtoms all 0 when the search ran and failed. Appends a trace of every step to
  /// "substrct.txt" unless SetSubstrucTrace(false); throws EInOutError when that file fails.
  bool SearchSubStruc(const TCTab& CTabSmall, AtFlagType& MatchedAtoms, bool CompareBonds) const;
  /// Lists the atoms that fit the template: element An (> 0 equal, < 0 any but -An, 0 any),
  /// neighbour count Nb (likewise) and the non-zero bond types of TypB, each needing a bond of
  /// its own.
  void MatchAtomTemplate(int8_t An, int8_t Nb, const BondListType& TypB,
                         AtListType& AtomsMatched) const;
  /// Whether SearchSubStruc appends its trace to "substrct.txt" (on by default).
  ///@{
  bool GetSubstrucTrace() const { return FSubstrucTrace; }
  void SetSubstrucTrace(bool Value) { FSubstrucTrace = Value; }
  ///@}

  // --- MDL CTab blocks, molfiles and SD records (mdl_read.cpp, mdl_write.cpp) ---
  // The readers start at the input's current position and leave it behind the last line they
  // read. They give true when the counts line declares 1..63 atoms, every bond type is 1..4 and
  // the atom and bond blocks are complete; false otherwise. Coordinates are scaled into
  // 0..32767. Text-file reading errors (EInOutError) reach the caller. The CTab block and molfile
  // readers notify only when they clear the table before reading; the SD reader also at its end.

  /// Reads a CTab block from its counts line; false (table untouched) for a bad atom count.
  /// Notifies when it clears the table, not after reading.
  bool ReadFromMDLCTabFile(TextFile& F);
  /// As ReadFromMDLCTabFile, taking lines from a byte stream.
  bool ReadFromMDLCTabStream(std::istream& InStream);
  /// Reads a molfile: three header lines (line 1 becomes StrucName) and a CTab block; notifies
  /// as ReadFromMDLCTabFile does.
  bool ReadFromMDLMolFile(TextFile& F);
  /// As ReadFromMDLMolFile, taking lines from a byte stream.
  bool ReadFromMDLMolStream(std::istream& InStream);
  /// Reads one SD record up to and including its "$$$$" line; Props receives its numeric
  /// properties and a CAS item sets CASNr. Throws EInOutError where a number is malformed.
  bool ReadFromMDLSDFile(TextFile& F, TProps& Props);

  // The writers produce V2000 text with coordinates in the table's units; they throw
  // EInOutError when the output cannot be written.

  /// Writes the CTab block: counts line, atom and bond blocks, charge and isotope lines, M  END.
  void WriteToMDLCTabFile(TextFile& F) const;
  /// As WriteToMDLCTabFile, to a byte stream.
  void WriteToMDLCTabStream(std::ostream& OutStream) const;
  /// Writes a molfile: StrucName, then User, ProgName and Regnum, then comment, then the block.
  void WriteToMDLMolFile(TextFile& F, const std::string& User, const std::string& ProgName,
                         int32_t Regnum, const std::string& comment) const;
  /// As WriteToMDLMolFile, to a byte stream.
  void WriteToMDLMolStream(std::ostream& OutStream, const std::string& User,
                           const std::string& ProgName, int32_t Regnum,
                           const std::string& comment) const;
  /// Writes an SD record: the molfile, a CAS item when CASNr is set, one item per used entry
  /// of Props, and "$$$$".
  void WriteToMDLSDFile(TextFile& F, const TProps& Props, const std::string& User,
                        const std::string& ProgName, int32_t Regnum,
                        const std::string& comment) const;

  // --- Clear-text tables CONTAB and CTABG (cleartext_io.cpp) ---
  // Coordinates and neighbour lists are taken as written (no symmetric completion). True when
  // the line count is positive, every atom found room and the input held the whole table.

  /// Finds the next "/...CONTAB... " keyword and reads the table behind it.
  bool ReadFromClearTextFile(TextFile& F);
  /// Reads a CONTAB table from just behind its keyword.
  bool ReadConnTabBody(TextFile& F);
  /// Finds the next "/...CTABG... " keyword and reads the table behind it.
  bool ReadFromClearTextFileCTABG(TextFile& F);
  /// Writes the table in the CONTAB format.
  void WriteToClearTextFile(TextFile& F) const;
  /// Writes the table in the CTABG format: x and y, and the first eight neighbours of each atom.
  void WriteToClearTextFileCTABG(TextFile& F) const;

  // --- Other output (molconnx_write.cpp) ---

  /// Writes the table as one MolConnX record numbered MolNumber (layout in docs/guide.md).
  void WriteToMolConnXFile(int32_t MolNumber, TextFile& F) const;

 private:
  bool IsAtom(int32_t AtIx) const { return AtIx >= 1 && AtIx <= FNumValidAtoms; }
  template <typename T>
  T AtomField(int32_t AtIx, T CTElem::*Field) const;
  template <typename T>
  void StoreAtomField(int32_t AtIx, T CTElem::*Field, T Value);
  uint8_t SlotField(int32_t AtIx, int32_t ConnIx, BondListType CTElem::*List) const;
  void StoreSlotField(int32_t AtIx, int32_t ConnIx, BondListType CTElem::*List, uint8_t Value);
  void BridgeNeighboursOf(int32_t D);

  // MDL reading
  using TMDLCoords = TFixedArray<TFixedArray<double, 1, 3>, 1, kMaxAtoms>;
  // The atom block as read: file coordinates and each atom's mass number without its mass
  // difference, which an isotope line of the property block goes back to.
  struct TMDLAtoms {
    TMDLCoords Coords;
    std::array<uint8_t, kMaxAtoms + 1> BaseMass;
  };
  template <typename LineSource>
  bool ReadMDLCTab(LineSource& Lines);
  template <typename LineSource>
  bool ReadMDLMol(LineSource& Lines);
  template <typename LineSource>
  void ReadMDLPropertyBlock(LineSource& Lines, const TMDLAtoms& Atoms);
  bool ReadSDBlocks(TextFile& F, std::string_view CountsLine, TMDLAtoms& Block);
  void StoreMDLAtom(int32_t AtIx, const mdl::TAtomLine& Line, TMDLAtoms& Atoms);
  void CompleteMDLRead(const TMDLCoords& Coords);

  // Substructure search
  friend class TSubstructMatcher;
  friend class TMatchTarget;
  bool FSubstrucTrace = true;

  TNotifyEvent FOnChange;
  int32_t FNumValidAtoms = 0;
  std::string FStrucName;
  int32_t FCASNr = 0;
  CoordUnitType FCoordUnit = cuUnknown;
  TFixedArray<CTElem, 1, kMaxAtoms> FAtomEntries;
};

// --- Complete substructure matcher (substruct_match.cpp, match_screen.cpp) ---

/// What every match carries from query to target, for turning a target away before the search:
/// the element pairs that are bonded and the element triples that form a path of two bonds
/// (hydrogen left out), each as a 256-bit set.
struct TMatchScreen {
  std::array<uint64_t, 4> Pairs{};  ///< bonded element pairs
  std::array<uint64_t, 4> Paths{};  ///< element triples a-b-c, b bonded to a and c

  /// True when this target's sets hold every feature of Query's.
  bool Covers(const TMatchScreen& Query) const;
};

/// A target table made ready once for the complete matcher: its neighbour sets (a bond entered
/// on either side counts), its atoms by element and by number of neighbours, and, when a larger
/// query first asks for it, its screen (TMatchScreen), so that one table is screened for many
/// queries without redoing that work per query. It refers to Table, which must outlive it and
/// stay unchanged while it is used.
class TMatchTarget {
 public:
  /// Prepares Table; the searches read its atoms and bond types again from the table itself.
  explicit TMatchTarget(const TCTab& Table);

 private:
  friend class TSubstructMatcher;
  // The atoms of element AtNum, bit i for atom i; 0 when there are none.
  uint64_t AtomsOf(uint8_t AtNum) const;
  uint64_t UncommonAtomsOf(uint8_t AtNum) const;

  // The screen, made when the first query that uses it asks.
  const TMatchScreen& Screen() const;
  // True when every bond reads the same type from either end; found when first asked.
  bool BondTypesAgree() const;

  const TCTab& FTable;
  int32_t FN;
  std::array<uint64_t, kMaxAtoms + 1> FNeighbours;
  mutable TMatchScreen FScreen;
  mutable bool FScreened = false;
  mutable bool FBondTypesAgree = false;
  mutable bool FBondTypesKnown = false;
  std::array<uint64_t, kMaxAtoms + 1> FAtLeastDegree{};  // atoms with at least d neighbours
  std::array<uint64_t, 16> FAtomsByCode{};               // by element code (match_screen.h)
};

/// An exact substructure search in the manner of VF2: every query atom gets its own target atom
/// of the same element (and charge and mass number when asked), every query bond a target bond
/// (of the same type when asked); the target may hold more atoms and bonds. The query is
/// prepared once (a search order that grows along its bonds, rare elements and branched atoms
/// first), so one matcher screens many targets; Matches and ForEachMatch allocate nothing.
/// Unlike SearchSubStruc it ignores Attrib, writes no trace and is exact.
class TSubstructMatcher {
 public:
  /// Prepares Query (copied; later changes to it are not seen).
  explicit TSubstructMatcher(const TCTab& Query, const TMatchOptions& Options = {});

  /// True when the query occurs in Target; Mapping (when given) receives the first match.
  /// False for an empty query or target.
  bool Matches(const TCTab& Target, TAtomMapping* Mapping = nullptr) const;
  /// The same for a target prepared once, as when one table is screened for many queries.
  bool Matches(const TMatchTarget& Target, TAtomMapping* Mapping = nullptr) const;
  /// Calls OnMatch for every mapping of the query into Target (symmetric copies included) until
  /// it returns false; returns the number of mappings reported (0 for an empty query or target).
  int64_t ForEachMatch(const TCTab& Target,
                       const std::function<bool(const TAtomMapping&)>& OnMatch) const;
  /// The number of matches that cover different sets of target atoms.
  int64_t CountUniqueMatches(const TCTab& Target) const;

 private:
  // One query atom at its place k in the search order, with its bonds to earlier places.
  struct TStep {
    uint8_t QueryAtom = 0;
    uint8_t AtNum = 0, AtWeight = 0, Degree = 0, ElementSlot = 0;
    int8_t Charge = 0;
    uint8_t NBack = 0;                          // neighbours placed earlier
    std::array<uint8_t, kMaxAtoms> Back{};      // their places
    std::array<uint8_t, kMaxAtoms> BackType{};  // the bond types to them
  };
  class TSearch;

  void PlanOrder(const TCTab& Query);
  void FindStartOrbit(const TCTab& Query);

  int32_t FCount = 0;
  TMatchOptions FOptions;
  TMatchScreen FScreen;
  bool FUsesScreen = false;  // a query this small is settled faster by the search itself
  std::array<TStep, kMaxAtoms + 1> FSteps{};
  uint64_t FStartOrbit = 0;  // places whose atom a symmetry of the query maps the first onto
  int32_t FElements = 0;     // distinct elements of the query
  std::array<uint8_t, 256> FElementSlot{};          // atomic number -> 1..FElements, 0 when absent
  std::array<uint8_t, kMaxAtoms + 1> FSlotAtNum{};  // element slot -> atomic number
  std::array<uint8_t, kMaxAtoms + 1> FElementNeed{};  // query atoms per element slot
};

}  // namespace bex
