// Reads an SD file record by record and prints, tab-separated, the record number, the name,
// the molecular formula and the average molecular weight of each structure.
//   sd_formulas FILE.sdf
#include <cstdio>
#include <fstream>
#include <string>

#include "ctab/BEX_cstruct.h"
#include "formula/BEX_cform.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "structure_formula.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sd_formulas FILE.sdf\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", argv[1]);
    return 1;
  }
  bex::TextFile file(in);
  bex::TCTab table;
  bex::TMolForm form;
  form.SetVisible(false);  // used as a formula only: changing it need not paint
  int status = 0;
  try {
    for (int record = 1; !file.Eof(); ++record) {
      bex::TProps props;
      if (!table.ReadFromMDLSDFile(file, props)) {
        std::fprintf(stderr, "%s: record %d refused\n", argv[1], record);
        status = 1;
        continue;
      }
      std::string formula = "?";
      if (CopyFormula(table, form)) {
        formula = form.AsString(0);
        formula.pop_back();  // every part ends in a blank
      }
      std::printf("%d\t%s\t%s\t%.3f\n", record, table.GetStrucName().c_str(), formula.c_str(),
                  table.CalcChemMolWeight());
    }
  } catch (const bex::EInOutError& error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
    return 1;
  }
  return status;
}
