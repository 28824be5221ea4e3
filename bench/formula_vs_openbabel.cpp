// Molecular formula plus average weight against Open Babel's GetFormula and GetMolWt on the
// same molecules of real SD files, in one run: first the weights are compared molecule by
// molecule, then both are timed. Parsing is excluded.
// Usage: formula_vs_openbabel [benchmark flags] [SD files]
#include <openbabel/mol.h>
#include <openbabel/obconversion.h>
#include <openbabel/oberror.h>

#include <cmath>

#include "ctab_corpus.h"

using namespace chemdesk_bench;

namespace {

using TOBMolecules = std::vector<std::unique_ptr<OpenBabel::OBMol>>;

// Open Babel's molecules for the records of the corpus.
TOBMolecules ReadWithOpenBabel(const TCorpus& Corpus) {
  OpenBabel::OBConversion conversion;
  conversion.SetInFormat("sdf");
  std::ifstream in(Corpus.Path);
  TOBMolecules all;
  for (auto molecule = std::make_unique<OpenBabel::OBMol>(); conversion.Read(molecule.get(), &in);
       molecule = std::make_unique<OpenBabel::OBMol>())
    all.push_back(std::move(molecule));
  TOBMolecules chosen;
  for (const TRecord& record : Corpus.Records)
    if (record.Number <= static_cast<int>(all.size()))
      chosen.push_back(std::move(all[static_cast<size_t>(record.Number - 1)]));
  return chosen;
}

// GetFormula keeps its first answer on the molecule; what it computes is this.
double OpenBabelPass(OpenBabel::OBMol& Molecule) {
  return Molecule.GetMolWt() + static_cast<double>(Molecule.GetSpacedFormula(1, "").size());
}

void CompareWeights(TCorpus& Corpus, TOBMolecules& Molecules) {
  int agree = 0;
  for (size_t i = 0; i < Molecules.size(); ++i) {
    bex::TCTab& table = *Corpus.Records[i].Table;
    const double ours = table.CalcChemMolWeight(), theirs = Molecules[i]->GetMolWt();
    if (std::fabs(ours - theirs) < 0.05) {
      ++agree;
      continue;
    }
    std::printf("  record %d (%s): chemdesk %.3f, Open Babel %.3f %s\n", Corpus.Records[i].Number,
                table.GetStrucName().c_str(), ours, theirs,
                Molecules[i]->GetSpacedFormula(1, " ").c_str());
  }
  std::printf("%s: %zu molecules, weights agree within 0.05 on %d\n", Corpus.Name.c_str(),
              Molecules.size(), agree);
}

}  // namespace

int main(int argc, char** argv) {
  OpenBabel::obErrorLog.SetOutputLevel(OpenBabel::obError);
  return RunAgainstPeer(argc, argv, "Formula+Weight", FormulaPass, "GetFormula+GetMolWt/OpenBabel",
                        ReadWithOpenBabel, CompareWeights, OpenBabelPass);
}
