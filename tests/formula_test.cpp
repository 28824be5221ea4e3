// Tests of TMolForm as a formula: reading and printing text, the three weights, comparison,
// the part accessors, copying, and which operations refresh the control.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "formula/BEX_cform.h"
#include "platform/Errors.h"

namespace bex {
namespace {

// A formula control that counts its paints and invalidations.
struct RecordingMolForm : TMolForm {
  RecordingMolForm() {
    OnInvalidate = [this](TGraphicControl*) { ++invalidations; };
  }
  void Paint() override { ++paints; }
  int paints = 0;
  int invalidations = 0;
};

std::string Parsed(const std::string& Text) {
  TMolForm f;
  f.SetMolFormula(Text);
  return f.AsString(1);
}

struct ParseCase {
  const char* text;
  const char* parts;  // AsString(1): mass number, symbol, count
  const char* plain;  // AsString(0)
};

TEST(FormulaParserTest, ReadsPartsAsTheFormatDefines) {
  const std::vector<ParseCase> cases = {
      {"H2O", "1H2 16O ", "H2 O "},
      {"C2H6O", "12C2 1H6 16O ", "C2 H6 O "},
      {"C2 H6 O", "12C2 1H6 16O ", "C2 H6 O "},
      {"c2h6o", "12C2 1H6 16O ", "C2 H6 O "},
      {"C,H4", "12C 1H4 ", "C H4 "},
      {"C1H4", "12C 1H4 ", "C H4 "},
      {"C H4", "12C 1H4 ", "C H4 "},
      {"CO2", "59Co2 ", "Co2 "},  // one letter run: cobalt
      {"C O2", "12C 16O2 ", "C O2 "},
      {"CH4", "", ""},  // "CH" is no element
      {"NaCl", "", ""},
      {"Na Cl", "23Na 35Cl ", "Na Cl "},
      {"D2O", "2D2 16O ", "D2 O "},
      {"13C6 H12", "13C6 1H12 ", "C6 H12 "},
      {"13 C", "13C ", "C "},
      {"[13C] H4", "13C 1H4 ", "C H4 "},
      {"0C", "12C ", "C "},  // mass 0 is the natural one
      {"C0", "12C ", "C "},  // count 0 reads as 1
      {"C300", "12C44 ", "C44 "},
      {"C1 H3 C1 H3", "12C 1H3 12C 1H3 ", "C H3 C H3 "},
      {"", "", ""},
      {"   ", "", ""},
      {"C2 X3 H4", "12C2 ", "C2 "},  // an unknown symbol ends the parse
  };
  for (const ParseCase& c : cases) {
    TMolForm f;
    f.SetMolFormula(c.text);
    EXPECT_EQ(f.AsString(1), c.parts) << c.text;
    EXPECT_EQ(f.AsString(0), c.plain) << c.text;
    EXPECT_EQ(f.GetMolFormula(), c.parts) << c.text;
  }
}

TEST(FormulaParserTest, BracketGroupsMultiplyTheirCounts) {
  const std::vector<ParseCase> cases = {
      {"C2(C1H3)3", "12C2 12C3 1H9 ", ""},
      {"(C1H3)2 N1", "12C2 1H6 14N ", ""},
      {"C2 (C1H3)2", "12C2 ", ""},        // the blank before "(" ends the parse
      {"(C1H3) N1", "12C 1H3 14N ", ""},  // no number after ")": once
      {"(C1H3)", "12C 1H3 ", ""},
      {"(C1H3", "12C 1H3 ", ""},                // no ")" at all: the multiplier stays 1
      {"C2H6O)3 N1", "12C2 1H6 16O 14N ", ""},  // a lone ")" resets and skips its number
      {"((C1)2)3", "12C2 ", ""},                // groups do not nest: both take the first ")"
      {"(C1)2(C1)3", "12C2 12C3 ", ""},         // each "(" finds its own ")"
      {"(((C2H4", "12C2 1H4 ", ""},
      {"(C1H1)128", "12C128 1H128 ", ""},
      {"(C1H1)256", "  ", ""},  // counts are kept modulo 256: the parts print as nothing
  };
  for (const ParseCase& c : cases) EXPECT_EQ(Parsed(c.text), c.parts) << c.text;
}

TEST(FormulaParserTest, ScanNextFormPartLeavesIndexOnTheCharacterThatEnded) {
  struct Case {
    const char* text;
    bool ok;
    int32_t atNr, atWt, count, indexAfter;
  };
  const std::vector<Case> cases = {
      {"C2H6", true, 6, 12, 2, 3},     // the letter H begins the next part
      {"13C 2H", true, 6, 13, 2, 6},   // after the symbol's blank a digit is a count...
      {"13C  H", true, 6, 13, 1, 6},   // ...and a letter ends the part
      {"Cl(", true, 17, 35, 1, 3},     // the bracket is left for the group reader
      {"12 5C", false, 0, -1, -1, 4},  // a second number after a mass ends an empty part
      {"  ", false, 0, -1, -1, 3},    {"Xy2", false, 0, -1, -1, 4},
  };
  for (const Case& c : cases) {
    int32_t index = 1, atNr = -1, atWt = -1, count = -1;
    EXPECT_EQ(TMolForm::ScanNextFormPart(c.text, index, atNr, atWt, count), c.ok) << c.text;
    EXPECT_EQ(atNr, c.atNr) << c.text;
    EXPECT_EQ(atWt, c.atWt) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
    EXPECT_EQ(index, c.indexAfter) << c.text;
  }
}

TEST(FormulaParserTest, ATwentyFirstPartStopsTheParse) {
  std::string text;
  for (int i = 1; i <= 21; ++i) text += "C" + std::to_string(i) + " ";
  TMolForm f;
  f.SetMolFormula(text);
  EXPECT_EQ(f.GetNumAtoms(), 20);
  EXPECT_EQ(f.GetAtCnt(20), 20);
  f.ReadFromString(text);
  EXPECT_EQ(f.GetNumAtoms(), 20);
}

TEST(FormulaParserTest, ReadFromStringStopsAtTheFirstBracket) {
  TMolForm f;
  f.ReadFromString("C2(C1H3)3");
  EXPECT_EQ(f.AsString(0), "C2 ");
  f.ReadFromString("13C6 H12");
  EXPECT_EQ(f.AsString(1), "13C6 1H12 ");
}

TEST(FormulaPrinterTest, MolFormulaReadsBackToTheSameParts) {
  for (const char* text : {"H2O", "D2O", "13C6 H12", "C2(C1H3)3", "U1 Lr2"}) {
    TMolForm f, g;
    f.SetMolFormula(text);
    g.SetMolFormula(f.GetMolFormula());
    EXPECT_EQ(g.AsString(1), f.AsString(1)) << text;
    EXPECT_EQ(g.CompareTo(f), 0) << text;
  }
}

TEST(FormulaPrinterTest, ChemElemPrintsOnePart) {
  EXPECT_EQ(TMolForm::ChemElem(6, 13, 2, 1), "13C2");
  EXPECT_EQ(TMolForm::ChemElem(6, 13, 1, 0), "C");
  EXPECT_EQ(TMolForm::ChemElem(1, 2, 1, 7), "D");
  EXPECT_EQ(TMolForm::ChemElem(0, 1, 1, 1), "");
  EXPECT_EQ(TMolForm::ChemElem(104, 1, 1, 1), "");
  EXPECT_EQ(TMolForm::ChemElem(6, 12, 0, 1), "");
}

TEST(FormulaWeightTest, SumsThePartsWeights) {
  TMolForm water;
  EXPECT_EQ(water.NominalMolWgt(), 18);
  EXPECT_NEAR(water.ExactMolWgt(), 18.010565, 1e-6);
  EXPECT_NEAR(water.ChemMolWgt(), 18.015, 1e-3);

  TMolForm labelled;  // mass numbers count in the nominal weight only
  labelled.SetMolFormula("13C6 H12");
  EXPECT_EQ(labelled.NominalMolWgt(), 90);
  EXPECT_NEAR(labelled.ExactMolWgt(), 72.0 + 12 * 1.00782503, 1e-6);

  TMolForm empty;
  empty.Clear();
  EXPECT_EQ(empty.NominalMolWgt(), 0);
  EXPECT_EQ(empty.ExactMolWgt(), 0.0);
  EXPECT_EQ(empty.ChemMolWgt(), 0.0);
}

// Each part weighs as its own isotope; a part without a special mass number as the most
// abundant one, because the parser stores the element's nominal weight for it.
TEST(FormulaWeightTest, MonoisotopicMassUsesEachPartsIsotope) {
  const double h1 = 1.007825031898, d = 2.014101777844, c12 = 12.0, c13 = 13.00335483534,
               o16 = 15.99491461926, cl35 = 34.968852694;
  const std::pair<const char*, double> cases[] = {
      {"H2O", 2 * h1 + o16},
      {"D2O", 2 * d + o16},
      {"C2 H4 O2", 2 * c12 + 4 * h1 + 2 * o16},
      {"13C1 C1 H4 O2", c13 + c12 + 4 * h1 + 2 * o16},
      {"13C2 H4 O2", 2 * c13 + 4 * h1 + 2 * o16},
      {"C H3 Cl", c12 + 3 * h1 + cl35},
      {"14C H4", 14.00324198862 + 4 * h1},
      {"Lr", 256.098494024},  // mass number 256 is stored as 0
      {"Fm", 257.095105419},  // and 257 as 1
      {"Pa", 230.034539717},  // the table's reference isotope, not the natural 231Pa
      {"C256 H4", 4 * h1},    // a count of 0 weighs nothing
  };
  for (const auto& [text, mass] : cases) {
    TMolForm f;
    f.SetMolFormula(text);
    EXPECT_NEAR(f.MonoisotopicMolWgt(), mass, 1e-9) << text;
  }

  TMolForm acetic, labelled;
  acetic.SetMolFormula("C2 H4 O2");
  labelled.SetMolFormula("13C1 C1 H4 O2");
  EXPECT_NEAR(labelled.MonoisotopicMolWgt() - acetic.MonoisotopicMolWgt(), 1.003355, 1e-6);
  EXPECT_EQ(labelled.ExactMolWgt(), acetic.ExactMolWgt());  // the exact weight ignores isotopes
}

TEST(FormulaWeightTest, MonoisotopicMassOfUnlistedIsotopesIsZero) {
  for (const char* text : {"100C H4", "15C H4", "5H2 O"}) {
    TMolForm f;
    f.SetMolFormula(text);
    EXPECT_EQ(f.MonoisotopicMolWgt(), 0.0) << text;
  }
  TMolForm empty;
  empty.Clear();
  EXPECT_EQ(empty.MonoisotopicMolWgt(), 0.0);

  TMolForm methane;  // mass number 0 stands for the most abundant isotope
  methane.SetMolFormula("C1 H4");
  methane.SetAtWgt(1, 0);
  EXPECT_NEAR(methane.MonoisotopicMolWgt(), 12.0 + 4 * 1.007825031898, 1e-9);
}

TEST(FormulaWeightTest, WeightTableSwitchesTheChemicalWeight) {
  TMolForm water;
  EXPECT_EQ(water.GetWeightTable(), wtClassic);
  EXPECT_EQ(water.ChemMolWgt(), 2 * 1.00797 + 15.9994);  // the element table's weights
  water.SetWeightTable(wtStandard2021);
  EXPECT_EQ(water.ChemMolWgt(), 2 * 1.008 + 15.999);
  EXPECT_NEAR(water.ExactMolWgt(), 18.010565, 1e-6);  // the other weights stay

  TMolForm copy;
  copy.Assign(&water);
  EXPECT_EQ(copy.GetWeightTable(), wtStandard2021);

  TMolForm protactinium;  // an element the table gives no chemical weight
  protactinium.SetMolFormula("Pa O2");
  EXPECT_EQ(protactinium.ChemMolWgt(), 15.9994 * 2);
  protactinium.SetWeightTable(wtStandard2021);
  EXPECT_EQ(protactinium.ChemMolWgt(), 231.04 + 15.999 * 2);
}

TEST(FormulaCompareTest, TellsCompositionsApart) {
  struct Case {
    const char* self;
    const char* other;
    int32_t result;
  };
  const std::vector<Case> cases = {
      {"C2 H6 O", "H6 O C1 C1", 0},
      {"C2 H6 O", "C2 H4", 1},
      {"C2 H6 O", "C2 H6 O2", 2},
      {"C2 H6 O", "C2 H5 N", -1},
      {"13C1 H4", "C1 H4", -1},
      {"D2O", "H2O", -1},
      {"", "H2O", -2},
      {"H2O", "", -2},
  };
  for (const Case& c : cases) {
    TMolForm self, other;
    self.SetMolFormula(c.self);
    other.SetMolFormula(c.other);
    EXPECT_EQ(self.CompareTo(other), c.result) << c.self << " vs " << c.other;
  }
}

TEST(FormulaCompareTest, MoreThanTwentyIsotopesCountAsDifferent) {
  std::string twenty;
  for (int mass = 1; mass <= 20; ++mass) twenty += std::to_string(mass) + "C1 ";
  TMolForm self, other;
  self.SetMolFormula(twenty);
  other.SetMolFormula(twenty);
  ASSERT_EQ(other.GetNumAtoms(), 20);
  for (int k = 1; k <= 20; ++k) other.SetAtWgt(k, 100 + k);
  EXPECT_EQ(self.CompareTo(other), -1);
  EXPECT_EQ(other.CompareTo(self), -1);
  EXPECT_EQ(self.CompareTo(self), 0);
}

TEST(FormulaAccessorTest, IndicesAndValuesOutOfRangeChangeNothing) {
  TMolForm f;  // water
  EXPECT_EQ(f.GetAtNum(0), 0);
  EXPECT_EQ(f.GetAtNum(3), 0);
  EXPECT_EQ(f.GetAtCnt(1), 2);
  f.SetAtNum(1, 104);
  f.SetAtNum(3, 6);
  f.SetAtCnt(0, 5);
  f.SetNumAtoms(0);
  f.SetNumAtoms(21);
  EXPECT_EQ(f.AsString(1), "1H2 16O ");

  f.SetAtWgt(1, 258);  // low 8 bits
  f.SetAtCnt(2, 3);
  f.SetAtNum(2, 7);
  EXPECT_EQ(f.AsString(1), "2D2 16N3 ");
}

TEST(FormulaAccessorTest, PartsThatReappearKeepTheirValues) {
  TMolForm f;
  f.SetMolFormula("C2 H6 O");
  f.SetNumAtoms(1);
  EXPECT_EQ(f.AsString(0), "C2 ");
  f.SetNumAtoms(3);
  EXPECT_EQ(f.AsString(0), "C2 H6 O ");
  f.Clear();
  EXPECT_EQ(f.GetNumAtoms(), 0);
  EXPECT_EQ(f.AsString(0), "");
  f.SetNumAtoms(2);  // Clear zeroed the parts
  EXPECT_EQ(f.GetAtNum(1), 0);
  EXPECT_EQ(f.AsString(0), "  ");
}

// A formula record of a structure goes into the control in one call; an empty one empties it.
TEST(FormulaAccessorTest, SetPartsTakesARecordWhole) {
  TMolForm f;
  TFormulaRec parts;
  for (const auto& [atNum, atWgt, atCnt] : {std::tuple{6, 12, 2}, {1, 1, 6}, {8, 16, 1}}) {
    ++parts.FLeng;
    parts.AtNum[parts.FLeng] = static_cast<uint8_t>(atNum);
    parts.AtWgt[parts.FLeng] = static_cast<uint8_t>(atWgt);
    parts.AtCnt[parts.FLeng] = static_cast<uint8_t>(atCnt);
  }
  f.SetParts(parts);
  EXPECT_EQ(f.AsString(0), "C2 H6 O ");
  f.SetParts(TFormulaRec{});
  EXPECT_EQ(f.GetNumAtoms(), 0);
}

TEST(MolFormTest, NewObjectHoldsWaterAndTheDisplayDefaults) {
  TMolForm f;
  EXPECT_EQ(f.AsString(1), "1H2 16O ");
  EXPECT_EQ(f.GetAlignment(), taCenter);
  EXPECT_EQ(f.GetColorBkg(), 0xFF00000Fu);
  EXPECT_EQ(f.GetColorTxt(), clBlack);
  EXPECT_TRUE(f.GetUseDeuterium());
  EXPECT_FALSE(f.GetShowAsText());
  EXPECT_FALSE(f.GetTransparent());
  EXPECT_EQ(f.GetIsotopeVis(), ivSpecial);
  EXPECT_EQ(f.GetWidth(), 120);
  EXPECT_EQ(f.GetHeight(), 28);
  EXPECT_EQ(f.ClassName(), "TMolForm");
}

TEST(MolFormTest, FormulaChangesPaintWhenOpaqueAndInvalidateWhenTransparent) {
  RecordingMolForm f;
  f.SetMolFormula("C2 H6 O");
  f.ReadFromString("H2O");
  f.Clear();
  f.ShowIt();
  EXPECT_EQ(f.paints, 4);
  EXPECT_EQ(f.invalidations, 0);

  f.SetTransparent(true);
  EXPECT_EQ(f.invalidations, 1);
  f.SetMolFormula("H2O");
  f.ShowIt();
  EXPECT_EQ(f.invalidations, 3);
  EXPECT_EQ(f.paints, 4);

  // The accessors never refresh.
  f.SetAtCnt(1, 3);
  f.SetNumAtoms(1);
  EXPECT_EQ(f.invalidations, 3);
  EXPECT_EQ(f.paints, 4);
}

TEST(MolFormTest, DisplaySettersActOnlyOnAChange) {
  RecordingMolForm f;
  f.SetTransparent(true);
  f.invalidations = 0;

  f.SetColorTxt(clRed);  // colours paint at once, even when transparent
  f.SetColorBkg(clWhite);
  f.SetColorTxt(clRed);
  EXPECT_EQ(f.paints, 2);

  f.SetIsotVis(ivAlways);
  f.SetShowAsText(true);
  f.SetUseDeuter(false);
  f.SetAlignment(taLeftJustify);
  f.SetIsotVis(ivAlways);
  f.SetAlignment(taLeftJustify);
  EXPECT_EQ(f.invalidations, 4);

  f.SetTransparent(false);  // becoming opaque paints
  EXPECT_EQ(f.paints, 3);
  EXPECT_EQ(f.GetIsotopeVis(), ivAlways);
  EXPECT_TRUE(f.GetShowAsText());
  EXPECT_FALSE(f.GetUseDeuterium());
  EXPECT_EQ(f.GetAlignment(), taLeftJustify);
}

TEST(MolFormAssignTest, CopiesFormulaDisplaySettingsAndSearchState) {
  TMolForm source;
  source.SetMolFormula("13C6 H12");
  source.SetAlignment(taRightJustify);
  source.SetColorBkg(clWhite);
  source.SetColorTxt(clRed);
  source.SetUseDeuter(false);
  source.SetShowAsText(true);
  source.SetTransparent(true);
  source.SetIsotVis(ivNone);
  source.SetWidth(300);

  RecordingMolForm copy;
  copy.Assign(&source);
  EXPECT_EQ(copy.AsString(1), "13C6 1H12 ");
  EXPECT_EQ(copy.GetAlignment(), taRightJustify);
  EXPECT_EQ(copy.GetColorBkg(), clWhite);
  EXPECT_EQ(copy.GetColorTxt(), clRed);
  EXPECT_FALSE(copy.GetUseDeuterium());
  EXPECT_TRUE(copy.GetShowAsText());
  EXPECT_TRUE(copy.GetTransparent());
  EXPECT_EQ(copy.GetIsotopeVis(), ivNone);
  EXPECT_EQ(copy.GetWidth(), 120);   // the control's own state stays
  EXPECT_EQ(copy.invalidations, 1);  // refreshed, transparent as the source
}

TEST(MolFormAssignTest, ForeignClassesAreRefused) {
  TMolForm f;
  TComponent component;
  EXPECT_THROW(f.Assign(&component), EConvertError);
  EXPECT_THROW(f.Assign(nullptr), EConvertError);
  // A plain persistent object asks the formula to copy itself over, which it refuses
  // rather than handing the work back and forth.
  TPersistent plain;
  EXPECT_THROW(plain.Assign(&f), EConvertError);
  EXPECT_EQ(f.AsString(1), "1H2 16O ");
}

}  // namespace
}  // namespace bex
