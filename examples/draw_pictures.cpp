// Draws the structure of a molfile and its molecular formula into two PNG files through the two
// controls, as a window would show them.
//   draw_pictures FILE.mol STRUCTURE.png FORMULA.png
#include <cstdio>
#include <fstream>

#include "ctab/BEX_cstruct.h"
#include "display/BEX_ChemGrph.h"
#include "formula/BEX_cform.h"
#include "platform/Errors.h"
#include "platform/Graphics.h"
#include "structure_formula.h"

namespace {

// The structure control: its window surface is the picture. The molfile reader does not notify,
// so the host calls Changed to have the control paint the new structure.
bool DrawStructure(std::ifstream& In, const char* Png, bex::TChemGraph& Graph) {
  Graph.SetWidth(400);
  Graph.SetHeight(300);
  Graph.SetColorBakG(bex::clWhite);
  Graph.SetDispMode(bex::dmHeteroOnly);
  if (!Graph.Structure->ReadFromMDLMolStream(In)) return false;
  Graph.Structure->Changed();
  return Graph.GetSurface().SaveToFile(Png);
}

// The formula control, made as wide as its formula drawn in a 14-point font.
bool DrawFormula(const bex::TCTab& Table, const char* Png) {
  bex::TMolForm form;
  form.SetColorBkg(bex::clWhite);
  bex::TFont font = form.GetFont();
  font.SetName("Arial");
  font.SetSize(14);
  form.SetFont(font);
  if (!CopyFormula(Table, form)) return false;
  form.Paint();  // takes its height from the font
  form.GetCanvas().GetFont() = font;
  form.SetWidth(form.LayoutFormula(form.GetCanvas(), form.GetHeight()).End + 2);
  return form.SavePictureToFile(Png);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: draw_pictures FILE.mol STRUCTURE.png FORMULA.png\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot open\n", argv[1]);
    return 1;
  }
  try {
    bex::TChemGraph graph;
    if (!DrawStructure(in, argv[2], graph) || !DrawFormula(*graph.Structure, argv[3])) {
      std::fprintf(stderr, "%s: no pictures drawn\n", argv[1]);
      return 1;
    }
  } catch (const bex::EInOutError& error) {
    std::fprintf(stderr, "%s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
