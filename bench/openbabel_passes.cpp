// Open Babel's side of the peer benchmarks (see openbabel_passes.h).
#include "openbabel_passes.h"

#include <openbabel/atom.h>
#include <openbabel/oberror.h>

#include <fstream>
#include <sstream>

namespace chemdesk_bench {

void QuietOpenBabel() {
  OpenBabel::obErrorLog.SetOutputLevel(OpenBabel::obError);
}

TOBMolecules ReadWithOpenBabel(const std::string& Path) {
  OpenBabel::OBConversion conversion;
  conversion.SetInFormat("sdf");
  std::ifstream in(Path);
  TOBMolecules molecules;
  // Each pass allocates a new molecule, because the previous one was moved into the list and left
  // its pointer empty. The molecule allocated for the Read that fails, at the end of input or at
  // an unreadable record, is dropped when the loop ends.
  for (auto molecule = std::make_unique<OpenBabel::OBMol>(); conversion.Read(molecule.get(), &in);
       molecule = std::make_unique<OpenBabel::OBMol>())
    molecules.push_back(std::move(molecule));
  return molecules;
}

size_t OpenBabelRings(OpenBabel::OBMol& Molecule) {
  Molecule.SetSSSRPerceived(false);
  Molecule.SetRingAtomsAndBondsPerceived(false);
  return Molecule.GetSSSR().size();
}

double OpenBabelFormulaWeight(OpenBabel::OBMol& Molecule) {
  Molecule.DeleteData("Formula");
  // The formula's length is added so that the formula string feeds the result and its computation
  // stays inside the timed work, as FormulaPass adds FLeng.
  return Molecule.GetMolWt() + static_cast<double>(Molecule.GetFormula().size());
}

std::unique_ptr<OpenBabel::OBSmartsPattern> OpenBabelQuery(const TQuery& Query) {
  auto pattern = std::make_unique<OpenBabel::OBSmartsPattern>();
  pattern->Init(Query.Smarts);
  return pattern;
}

bool OpenBabelHit(OpenBabel::OBMol& Molecule, OpenBabel::OBSmartsPattern& Query) {
  return Query.Match(Molecule, /*single=*/true);
}

TOpenBabelPicture::TOpenBabelPicture(const std::string& Format, int Width, int Height) {
  // The PNG depiction writer itself: "png", which also embeds data in pictures, crashes when it
  // writes a single molecule to a string.
  FConversion.SetOutFormat(Format == "png" ? "_png2" : Format.c_str());
  // Width and height reach the writer as text output options, so 300 is passed as "300".
  FConversion.AddOption("w", OpenBabel::OBConversion::OUTOPTIONS, std::to_string(Width).c_str());
  FConversion.AddOption("h", OpenBabel::OBConversion::OUTOPTIONS, std::to_string(Height).c_str());
}

void TOpenBabelPicture::Flatten(OpenBabel::OBMol& Molecule) {
  // x and y are written back unchanged, and only z becomes 0.
  for (auto atom = Molecule.BeginAtoms(); atom != Molecule.EndAtoms(); ++atom)
    (*atom)->SetVector((*atom)->GetX(), (*atom)->GetY(), 0.0);
  Molecule.SetDimension(2);
}

size_t TOpenBabelPicture::operator()(OpenBabel::OBMol& Molecule) {
  return FConversion.WriteString(&Molecule).size();
}

}  // namespace chemdesk_bench
