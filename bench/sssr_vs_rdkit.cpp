// The smallest set of smallest rings against RDKit's findSSSR on the same molecules of real SD
// files, in one run: first the ring sizes are compared molecule by molecule (disagreements
// listed with the molecule's cycle rank), then both searches are timed. Parsing is excluded.
// Usage: sssr_vs_rdkit [benchmark flags] [SD files]
#include <GraphMol/MolOps.h>

#include <algorithm>

#include "ctab_corpus.h"
#include "rdkit_passes.h"

using namespace chemdesk_bench;

namespace {

// The ring sizes of each side's set, in increasing order.
std::vector<int> RDKitSSSR(RDKit::ROMol& Molecule) {
  std::vector<std::vector<int>> rings;
  FindRDKitRings(Molecule, rings);
  std::vector<int> sizes;
  for (const auto& ring : rings) sizes.push_back(static_cast<int>(ring.size()));
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

std::vector<int> ChemdeskSSSR(bex::TCTab& Table) {
  bex::RingListType rings;
  std::vector<int> sizes;
  for (int r = 1; r <= Table.FindSSSR(rings); ++r) sizes.push_back(rings.RList[r].RingSize);
  std::sort(sizes.begin(), sizes.end());
  return sizes;
}

std::string SizesText(const std::vector<int>& Sizes) {
  std::string text;
  for (int size : Sizes) {
    text += text.empty() ? "[" : ",";
    text += std::to_string(size);
  }
  return text + "]";
}

// Bonds - atoms + pieces: the number of rings a smallest set of smallest rings holds.
int CycleRank(const RDKit::ROMol& Molecule) {
  std::vector<int> pieces;
  const unsigned count = RDKit::MolOps::getMolFrags(Molecule, pieces);
  return static_cast<int>(Molecule.getNumBonds()) - static_cast<int>(Molecule.getNumAtoms()) +
         static_cast<int>(count);
}

// Lists the molecules whose ring sizes differ between the two searches.
void CompareRings(TCorpus& Corpus, TRDKitMolecules& Molecules) {
  int agree = 0;
  for (size_t i = 0; i < Molecules.size(); ++i) {
    const std::vector<int> ours = ChemdeskSSSR(*Corpus.Records[i].Table),
                           theirs = RDKitSSSR(*Molecules[i]);
    if (ours == theirs) {
      ++agree;
      continue;
    }
    std::printf("  record %d (%s): chemdesk rings %s, RDKit %s, cycle rank %d\n",
                Corpus.Records[i].Number, Corpus.Records[i].Table->GetStrucName().c_str(),
                SizesText(ours).c_str(), SizesText(theirs).c_str(), CycleRank(*Molecules[i]));
  }
  std::printf("%s: %zu molecules, ring sizes agree on %d\n", Corpus.Name.c_str(), Molecules.size(),
              agree);
}

}  // namespace

int main(int argc, char** argv) {
  QuietRDKit();
  // Unsanitised with the hydrogens as stored, as chemdesk reads them.
  auto readUnsanitised = [](const TCorpus& corpus) {
    return ReadWithRDKit(corpus.Path, /*Sanitize=*/false, RecordNumbers(corpus));
  };
  auto rdkitPass = [rings = std::vector<std::vector<int>>()](RDKit::ROMol& molecule) mutable {
    return FindRDKitRings(molecule, rings);
  };
  return RunAgainstPeer(argc, argv, "FindSSSR", SSSRPass, "findSSSR/RDKit", readUnsanitised,
                        CompareRings, rdkitPass);
}
