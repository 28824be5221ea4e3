// Molecular formula plus average weight against Open Babel's GetFormula and GetMolWt on the
// same molecules of real SD files, in one run: first the weights are compared molecule by
// molecule, then both are timed. Parsing is excluded.
// Usage: formula_vs_openbabel [benchmark flags] [SD files]
#include <cmath>

#include "ctab_corpus.h"
#include "openbabel_passes.h"

using namespace chemdesk_bench;

namespace {

// Open Babel's molecules for the records of the corpus.
TOBMolecules ReadRecordsWithOpenBabel(const TCorpus& Corpus) {
  TOBMolecules all = ReadWithOpenBabel(Corpus.Path), chosen;
  for (const TRecord& record : Corpus.Records)
    if (record.Number <= static_cast<int>(all.size()))
      chosen.push_back(std::move(all[static_cast<size_t>(record.Number - 1)]));
  return chosen;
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
  QuietOpenBabel();
  return RunAgainstPeer(argc, argv, "Formula+Weight", FormulaPass, "GetFormula+GetMolWt/OpenBabel",
                        ReadRecordsWithOpenBabel, CompareWeights, OpenBabelFormulaWeight);
}
