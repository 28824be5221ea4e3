// Tests of the atom-centred fragment codes, their text form and the 29 fragment counts on small
// hand-written molecules stored without hydrogens.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ctab/BEX_cstruct.h"
#include "ctab_testing.h"

namespace bex {
namespace {

using testing::BondSpec;
using testing::Build;

// Atomic numbers, used as the element codes in every molecule below.
constexpr uint8_t H = 1, C = 6, N = 7, O = 8, F = 9, Na = 11, S = 16, Cl = 17, Br = 35, I = 53;

// A molecule as plain data, built into a fresh table by each test: atom i has element elements[i -
// 1], and bonds lists atom pairs, numbered from 1, with an optional bond type.
struct Molecule {
  std::vector<uint8_t> elements;
  std::vector<BondSpec> bonds;
};

// A benzene ring (atoms 1..6, aromatic bonds) with the given substituent atoms on atom 1.
Molecule Benzene(std::vector<uint8_t> Substituent = {}) {
  // The third field 4 on each ring bond marks it aromatic, so benzene shows up as six NAroBnd
  // counts.
  Molecule m{{C, C, C, C, C, C},
             {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}}};
  for (uint8_t z : Substituent) m.elements.push_back(z);
  // Only the first substituent atom is bonded, by one single bond to ring atom 1; any further
  // elements would stay unbonded.
  if (!Substituent.empty()) m.bonds.push_back({1, 7});
  return m;
}

// CH3-C(=O)-X: acetic acid, acetamide and the acetyl halides.
Molecule Acetyl(uint8_t X) {
  // Atom 1 is the methyl, 2 the carbonyl carbon, 3 its double-bonded oxygen and 4 the substituent
  // X, so X always sits on the carbonyl carbon.
  return {{C, C, O, X}, {{1, 2}, {2, 3, 2}, {2, 4}}};
}

struct CountCase {
  const char* name;
  Molecule molecule;
  // Compared against FragmentCount for every kind, so an unlisted kind that counts anything fails
  // the case.
  std::map<FrgType, int32_t> counts;  // every kind not listed counts 0
  // Pairs of (atom number, charge), set after the table is built and before counting.
  std::vector<std::pair<int32_t, int8_t>> charges = {};
};

TEST(CTabFragmentCountTest, AllKindsOnSmallMolecules) {
  // The cases pin down the borders between kinds: iodine counts for COX but not XCnt, fluorine for
  // neither, a four-neighbour sulfur for nothing, and a charge value of 3 counts like no charge.
  const std::vector<CountCase> cases = {
      {"ethanol", {{C, C, O}, {{1, 2}, {2, 3}}}, {{NSglBnd, 2}, {NCCSgl, 1}, {AnyOH, 1}}},
      {"acetic acid",
       Acetyl(O),
       {{NSglBnd, 2}, {NCCSgl, 1}, {NDblBnd, 1}, {NBranch, 1}, {COOH, 1}, {AnyCO, 1}, {AnyOH, 1}}},
      {"methyl acetate",
       {{C, C, O, O, C}, {{1, 2}, {2, 3, 2}, {2, 4}, {4, 5}}},
       {{NSglBnd, 3}, {NCCSgl, 1}, {NDblBnd, 1}, {NBranch, 1}, {COO, 1}, {AnyCO, 1}, {OCH3, 1}}},
      {"acetamide: the nitrogen sits on a carbonyl carbon",
       Acetyl(N),
       {{NSglBnd, 2}, {NCCSgl, 1}, {NDblBnd, 1}, {NBranch, 1}, {AnyCO, 1}, {CONR2, 1}}},
      {"urea",
       {{N, C, O, N}, {{1, 2}, {2, 3, 2}, {2, 4}}},
       {{NSglBnd, 2}, {NDblBnd, 1}, {NBranch, 1}, {AnyCO, 1}, {NCON, 1}}},
      {"N,N-dimethylacetamide",
       {{C, C, O, N, C, C}, {{1, 2}, {2, 3, 2}, {2, 4}, {4, 5}, {4, 6}}},
       {{NSglBnd, 4}, {NCCSgl, 1}, {NDblBnd, 1}, {NBranch, 2}, {AnyCO, 1}, {CONR2, 1}}},
      {"methylamine", {{C, N}, {{1, 2}}}, {{NSglBnd, 1}, {NH2, 1}}},
      {"dimethylamine", {{C, N, C}, {{1, 2}, {2, 3}}}, {{NSglBnd, 2}, {NHR, 1}}},
      {"trimethylamine",
       {{N, C, C, C}, {{1, 2}, {1, 3}, {1, 4}}},
       {{NSglBnd, 3}, {NBranch, 1}, {NR2, 1}}},
      {"aniline", Benzene({N}), {{NAroBnd, 6}, {NSglBnd, 1}, {NBranch, 1}, {NH2, 1}}},
      {"nitromethane drawn N(=O)=O",
       {{C, N, O, O}, {{1, 2}, {2, 3, 2}, {2, 4, 2}}},
       {{NSglBnd, 1}, {NDblBnd, 2}, {NBranch, 1}, {NO2, 1}}},
      // The oxide oxygen of the charge-separated form also passes as a hydroxy group.
      {"nitromethane drawn N+(=O)O-",
       {{C, N, O, O}, {{1, 2}, {2, 3, 2}, {2, 4}}},
       {{NSglBnd, 2}, {NDblBnd, 1}, {NBranch, 1}, {NO2, 1}, {AnyOH, 1}},
       {{2, 1}, {4, -1}}},
      {"N(=O)O without charges",
       {{C, N, O, O}, {{1, 2}, {2, 3, 2}, {2, 4}}},
       {{NSglBnd, 2}, {NDblBnd, 1}, {NBranch, 1}, {AnyOH, 1}}},
      {"N(=O)O with the charge code 3 as a charge",
       {{C, N, O, O}, {{1, 2}, {2, 3, 2}, {2, 4}}},
       {{NSglBnd, 2}, {NDblBnd, 1}, {NBranch, 1}, {AnyOH, 1}},
       {{2, 3}}},
      {"nitrosomethane", {{C, N, O}, {{1, 2}, {2, 3, 2}}}, {{NSglBnd, 1}, {NDblBnd, 1}, {NO, 1}}},
      {"acetonitrile",
       {{C, C, N}, {{1, 2}, {2, 3, 3}}},
       {{NSglBnd, 1}, {NCCSgl, 1}, {NTrplBnd, 1}, {CN, 1}}},
      {"propyne",
       {{C, C, C}, {{1, 2}, {2, 3, 3}}},
       {{NSglBnd, 1}, {NCCSgl, 1}, {NTrplBnd, 1}, {NCCTrpl, 1}}},
      {"ethylene", {{C, C}, {{1, 2, 2}}}, {{NDblBnd, 1}, {NCCDbl, 1}}},
      {"acetaldehyde",
       {{C, C, O}, {{1, 2}, {2, 3, 2}}},
       {{NSglBnd, 1}, {NCCSgl, 1}, {NDblBnd, 1}, {AnyCO, 1}, {CHO, 1}}},
      {"carbon dioxide is no aldehyde",
       {{O, C, O}, {{1, 2, 2}, {2, 3, 2}}},
       {{NDblBnd, 2}, {AnyCO, 1}}},
      {"acetyl chloride",
       Acetyl(Cl),
       {{NSglBnd, 2}, {NCCSgl, 1}, {NDblBnd, 1}, {NBranch, 1}, {XCnt, 1}, {AnyCO, 1}, {COX, 1}}},
      {"acetyl iodide: iodine is no XCnt halogen",
       Acetyl(I),
       {{NSglBnd, 2}, {NCCSgl, 1}, {NDblBnd, 1}, {NBranch, 1}, {AnyCO, 1}, {COX, 1}}},
      {"acetyl fluoride",
       Acetyl(F),
       {{NSglBnd, 2}, {NCCSgl, 1}, {NDblBnd, 1}, {NBranch, 1}, {AnyCO, 1}}},
      {"dimethyl sulfoxide",
       {{C, S, O, C}, {{1, 2}, {2, 3, 2}, {2, 4}}},
       {{NSglBnd, 2}, {NDblBnd, 1}, {NBranch, 1}, {AnySO, 1}}},
      {"dimethyl sulfone: a sulfur with four neighbours is not counted",
       {{C, S, O, O, C}, {{1, 2}, {2, 3, 2}, {2, 4, 2}, {2, 5}}},
       {{NSglBnd, 2}, {NDblBnd, 2}, {NBranch, 1}}},
      {"dimethyl ether: one methoxy group",
       {{C, O, C}, {{1, 2}, {2, 3}}},
       {{NSglBnd, 2}, {OCH3, 1}}},
      {"methylhydrazine", {{C, N, N}, {{1, 2}, {2, 3}}}, {{NSglBnd, 2}, {NNH2, 1}}},
      {"methylhydrazine, terminal nitrogen listed first",
       {{C, N, N}, {{2, 3}, {1, 2}}},
       {{NSglBnd, 2}, {NNH2, 1}}},
      {"benzene", Benzene(), {{NAroBnd, 6}}},
      {"chlorobenzene",
       Benzene({Cl}),
       {{NAroBnd, 6}, {NSglBnd, 1}, {NBranch, 1}, {XCnt, 1}, {AroCl, 1}}},
      {"bromobenzene",
       Benzene({Br}),
       {{NAroBnd, 6}, {NSglBnd, 1}, {NBranch, 1}, {XCnt, 1}, {AroBr, 1}}},
      {"fluorobenzene", Benzene({F}), {{NAroBnd, 6}, {NSglBnd, 1}, {NBranch, 1}}},
      {"phenol", Benzene({O}), {{NAroBnd, 6}, {NSglBnd, 1}, {NBranch, 1}, {AnyOH, 1}, {PhOH, 1}}},
      {"chloromethane is not aromatic", {{C, Cl}, {{1, 2}}}, {{NSglBnd, 1}, {XCnt, 1}}},
      {"lone chlorine", {{Cl}, {}}, {{XCnt, 1}}},
      {"empty table", {{}, {}}, {}},
  };
  for (const CountCase& c : cases) {
    TCTab table;
    Build(table, c.molecule.elements, c.molecule.bonds);
    for (auto [atom, charge] : c.charges) table.SetCharge(atom, charge);
    // Walks every ordinal below kFrgTypeCount, not just the listed kinds.
    for (int32_t kind = 0; kind < kFrgTypeCount; ++kind) {
      const auto listed = c.counts.find(static_cast<FrgType>(kind));
      const int32_t expected = listed == c.counts.end() ? 0 : listed->second;
      // The message names both the case and the kind, so one wrong count points straight at its
      // fragment.
      EXPECT_EQ(table.FragmentCount(static_cast<FrgType>(kind)), expected)
          << c.name << ": " << FrgTypeName(kind);
    }
  }
}

TEST(CTabFragmentCountTest, OrdinalOutsideTheEnumerationCountsNothing) {
  TCTab table;
  Build(table, {C, C}, {{1, 2}});
  // Ordinals at or past kFrgTypeCount, up to 255, return 0 instead of failing.
  EXPECT_EQ(table.FragmentCount(static_cast<FrgType>(kFrgTypeCount)), 0);
  EXPECT_EQ(table.FragmentCount(static_cast<FrgType>(255)), 0);
}

TEST(CTabFragmentCountTest, NamesFollowTheEnumeration) {
  EXPECT_EQ(FrgTypeName(NSglBnd), "NSglBnd");
  EXPECT_EQ(FrgTypeName(COOH), "COOH");
  EXPECT_EQ(FrgTypeName(NNH2), "NNH2");
  // Out-of-range ordinals on either side give empty names.
  EXPECT_EQ(FrgTypeName(-1), "");
  EXPECT_EQ(FrgTypeName(kFrgTypeCount), "");
}

struct CodeCase {
  const char* name;
  Molecule molecule;
  int32_t atom;
  int32_t code;
  std::string text;
  // Number of bonds the centre's neighbours have besides their bond back to the centre, as written
  // to FragmentCode's out parameter.
  int32_t outerBonds;
};

TEST(CTabFragmentCodeTest, CodesTextsAndOuterBonds) {
  const Molecule aceticAcid = Acetyl(O);
  // Atom 1 is a carbon followed by ten hydrogens; star bonds atom 1 to the first Neighbours of
  // them.
  std::vector<uint8_t> crowded = {C};  // a carbon with five, nine and ten neighbours
  for (int i = 0; i < 10; ++i) crowded.push_back(H);
  auto star = [&](int Neighbours, uint8_t Last) {
    Molecule m{crowded, {}};
    // Replaces the last bonded neighbour (atom Neighbours + 1) with Last; atoms past it stay as
    // unbonded hydrogens.
    m.elements[Neighbours] = Last;
    for (int i = 2; i <= Neighbours + 1; ++i) m.bonds.push_back({1, i});
    return m;
  };
  // Codes pack a 4-bit centre class with 6-bit neighbour entries at multiples of 16 and 1024. In
  // the benzene case each entry is 12 = 4 x 3 + 0, printed C4C4C. The acetic acid methyl gets 2
  // outer bonds because the carboxyl carbon has three bonds, one of them back to the methyl.
  // Errors: -2 for more than four neighbours, -1 for sodium or an atom index of 0 or 64. An index
  // of 5, past acetic acid's last atom, still gets a code.
  const std::vector<CodeCase> cases = {
      {"ethanol C2", {{C, C, O}, {{1, 2}, {2, 3}}}, 2, 13651, "C1O1C", 0},
      {"acetic acid carboxyl", aceticAcid, 2, 873827, "C2O1O1C", 0},
      {"same environment in another slot order",
       {{C, C, O, O}, {{2, 4}, {1, 2}, {2, 3, 2}}},
       2,
       873827,
       "C2O1O1C",
       0},
      {"acetic acid methyl sees the carboxyl's two other bonds", aceticAcid, 1,
       3 + (4 * 3 + 1) * 16, "C1C", 2},
      {"aromatic bonds are class 4", Benzene(), 1, 3 + 12 * 16 + 12 * 1024, "C4C4C", 2},
      {"lone carbon", {{C}, {}}, 1, 3, "C", 0},
      {"atomic number 0", {{0}, {}}, 1, 15, "RR", 0},
      {"five neighbours", star(5, H), 1, -2, "ERROR", 0},
      {"bonded to sodium", {{C, Na}, {{1, 2}}}, 1, -1, "ERROR", 0},
      {"sodium in the centre", {{Na, C}, {{1, 2}}}, 1, -1, "ERROR", 0},
      // Only eight entries are kept; the ninth and tenth neighbour are still counted.
      {"nine neighbours", star(9, H), 1, -2, "ERROR", 0},
      {"ten neighbours", star(10, H), 1, -2, "ERROR", 0},
      {"ten neighbours, the last foreign", star(10, Na), 1, -1, "ERROR", 0},
      {"atom 0", aceticAcid, 0, -1, "ERROR", 0},
      {"atom 64", aceticAcid, 64, -1, "ERROR", 0},
      {"a free entry reads as atomic number 0", aceticAcid, 5, 15, "RR", 0},
  };
  for (const CodeCase& c : cases) {
    TCTab table;
    Build(table, c.molecule.elements, c.molecule.bonds);
    // Seeded with -7 so every case, errors included, proves FragmentCode overwrites the out value;
    // it comes back 0 for an index of 0 or 64.
    int32_t outer = -7;
    const int32_t code = table.FragmentCode(c.atom, outer);
    EXPECT_EQ(code, c.code) << c.name;
    // Each code must also survive the round trip to text, with both negative codes printing ERROR.
    EXPECT_EQ(FragmentStr(code), c.text) << c.name;
    EXPECT_EQ(outer, c.outerBonds) << c.name;
  }
}

// Even when the code is -2 for too many neighbours, every neighbour's further bond is still added
// up: five methylenes with one more bond each give 5.
TEST(CTabFragmentCodeTest, OuterBondsCountEveryNeighbourAlsoOnError) {
  TCTab table;
  // A carbon with five methylene neighbours, each bonded on to one more carbon.
  Build(table, {C, C, C, C, C, C, C, C, C, C, C},
        {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {3, 8}, {4, 9}, {5, 10}, {6, 11}});
  int32_t outer = 0;
  EXPECT_EQ(table.FragmentCode(1, outer), -2);
  EXPECT_EQ(outer, 5);
}

// The decoder reads the fields of any code, including ones FragmentCode never produces.
TEST(CTabFragmentCodeTest, FragmentStrDecodesAnyCode) {
  // Zero decodes to empty text, unlike the lone carbon's code 3, which gives "C".
  EXPECT_EQ(FragmentStr(0), "");
  EXPECT_EQ(FragmentStr(-1), "ERROR");
  EXPECT_EQ(FragmentStr(-2), "ERROR");
  // Neighbour entries (4 x class + bond class) 63 = RR triple and 6 = B double.
  EXPECT_EQ(FragmentStr(4 + 63 * 16 + 10 * 1024), "N3RR2B");
  // All 28 low bits set: centre 15 and every neighbour entry 63 print RR, and each entry's bond
  // class 3 prints as 3.
  EXPECT_EQ(FragmentStr(0x0FFFFFFF), "RR3RR3RR3RR3RR");
  EXPECT_EQ(FragmentStr(0x7FFFFFFF), "RR3RR3RR3RR3RR");  // bits above 27 are not read
}

}  // namespace
}  // namespace bex
