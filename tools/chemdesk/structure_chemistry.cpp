// The chemistry lines and keys of `chemdesk info`, computed on a copy of the record's table
// because ring perception and the attributes overwrite AtFlag and Attrib.
#include "structure_chemistry.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "formula/BEX_cform.h"

namespace chemdesk_cli {

namespace {

// The results of one analysis. Formula and nominal stay empty when CalcMolecularFormula fails.
// Hydrogens[i] and attributes[i] belong to atom i + 1. Each ring lists its atoms' table indices.
struct TChemistry {
  std::optional<std::string> formula;  // as TMolForm prints format 0, without the last blank
  std::optional<int> nominal;
  double chemical = 0.0;
  std::optional<double> monoisotopic;  // none when an atom's isotope is unknown
  std::vector<int> hydrogens, attributes;
  std::vector<std::vector<int>> rings;
};

// The formula's text and nominal weight, as a TMolForm holding it gives them.
void DescribeFormula(const bex::TFormulaRec& Record, TChemistry& Chemistry) {
  bex::TMolForm form;
  // The form is cleared before SetParts, so it holds only this record's parts.
  form.Clear();
  form.SetParts(Record);
  std::string text = form.AsString(0);
  // Drops the blank that format 0 ends with; the empty check keeps pop_back off an empty string.
  if (!text.empty()) text.pop_back();
  Chemistry.formula = text;
  Chemistry.nominal = form.NominalMolWgt();
}

TChemistry Analyse(const bex::TCTab& Table) {
  bex::TCTab work;
  work.CopyFrom(Table);
  TChemistry chemistry;
  bex::TFormulaRec formula;
  // When the formula cannot be built, DescribeFormula is not called and formula and nominal stay
  // empty.
  if (work.CalcMolecularFormula(formula)) DescribeFormula(formula, chemistry);
  chemistry.chemical = work.CalcChemMolWeight();
  const double monoisotopic = work.CalcMonoisotopicMolWeight();
  // A weight of 0 for a table with atoms means an unknown isotope, so monoisotopic stays empty
  // (null in JSON). An empty table's 0 is kept as a real value.
  if (monoisotopic > 0.0 || work.GetNAtoms() == 0) chemistry.monoisotopic = monoisotopic;
  bex::RingListType rings;
  work.FindSSSR(rings);
  // Rings are numbered from 1 in RList. Only the first RingSize entries of each AtList are atoms
  // of that ring.
  for (int r = 1; r <= rings.NrOfRings; ++r) {
    const bex::RingType& ring = rings.RList[r];
    chemistry.rings.emplace_back(ring.AtList.begin(), ring.AtList.begin() + ring.RingSize);
  }
  work.CalcAttributes();
  // Both lists get one entry per atom in the same pass, so they always have the same length.
  for (int i = 1; i <= work.GetNAtoms(); ++i) {
    chemistry.hydrogens.push_back(work.NrHAtoms(i));
    chemistry.attributes.push_back(work.GetAttrib(i));
  }
  return chemistry;
}

// Space-separated values: {3, 1, 2} gives "3 1 2"; an empty list gives "".
std::string Joined(const std::vector<int>& Values) {
  std::string text;
  for (int v : Values) {
    if (!text.empty()) text.push_back(' ');
    text.append(std::to_string(v));
  }
  return text;
}

}  // namespace

void AddChemistryJson(const bex::TCTab& Table, nlohmann::ordered_json& Record) {
  const TChemistry chemistry = Analyse(Table);
  Record["formula"] = chemistry.formula ? nlohmann::ordered_json(*chemistry.formula) : nullptr;
  Record["nominal"] = chemistry.nominal ? nlohmann::ordered_json(*chemistry.nominal) : nullptr;
  // Rounds to six decimals, so a weight such as 18.015299999999 is written as 18.0153.
  Record["chemical"] = std::round(chemistry.chemical * 1e6) / 1e6;  // no binary noise digits
  Record["monoisotopic"] =
      chemistry.monoisotopic
          ? nlohmann::ordered_json(std::round(*chemistry.monoisotopic * 1e6) / 1e6)
          : nullptr;
  Record["hydrogens"] = chemistry.hydrogens;
  Record["rings"] = chemistry.rings;
  Record["attributes"] = chemistry.attributes;
}

void PrintChemistryText(const bex::TCTab& Table) {
  const TChemistry chemistry = Analyse(Table);
  // The formula is missing only when CalcMolecularFormula failed, so the text line names that
  // case.
  std::printf("formula  %s\n", chemistry.formula.value_or("(more than 20 kinds)").c_str());
  if (chemistry.nominal) std::printf("nominal  %d\n", *chemistry.nominal);
  std::printf("chemical %.4f\nrings    %zu\n", chemistry.chemical, chemistry.rings.size());
  for (const std::vector<int>& ring : chemistry.rings)
    std::printf("  %2zu: %s\n", ring.size(), Joined(ring).c_str());
  if (!chemistry.hydrogens.empty()) std::printf("  atom    H  attrib\n");
  for (size_t i = 0; i < chemistry.hydrogens.size(); ++i)
    std::printf("  %4zu %4d    0x%02X\n", i + 1, chemistry.hydrogens[i], chemistry.attributes[i]);
}

}  // namespace chemdesk_cli
