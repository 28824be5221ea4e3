// RDKit's side of smiles_bench: SmilesToMol (which also sanitizes and perceives aromaticity, as
// chemdesk's reader kekulizes), MolToSmiles and compute2DCoords.
#include <GraphMol/Depictor/RDDepictor.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/SmilesParse/SmilesWrite.h>

#include <memory>

#include "pass_timing.h"
#include "smiles_input.h"

namespace chemdesk_bench {
namespace {

// Same name as the chemdesk helper, but each sits in its own anonymous namespace; SMILES that
// SmilesToMol rejects with null are left out, so the write and layout passes see only molecules
// that parsed.
std::vector<std::unique_ptr<RDKit::ROMol>> ReadAll(benchmark::State& State) {
  std::vector<std::unique_ptr<RDKit::ROMol>> molecules;
  for (const std::string& smiles : SmilesInput(State))
    if (std::unique_ptr<RDKit::ROMol> molecule{RDKit::SmilesToMol(smiles)})
      molecules.push_back(std::move(molecule));
  return molecules;
}

void RDKitRead(benchmark::State& State) {
  const std::vector<std::string>& input = SmilesInput(State);
  // Each molecule is built and freed inside the timed loop, so freeing counts too; the result only
  // says whether it parsed.
  TimeOverMolecules(State, input, [](const std::string& Smiles) {
    return std::unique_ptr<RDKit::ROMol>(RDKit::SmilesToMol(Smiles)) != nullptr;
  });
}
BENCHMARK(RDKitRead)->Name("SmilesRead/RDKit")->Unit(benchmark::kMillisecond);

void RDKitWrite(benchmark::State& State) {
  std::vector<std::unique_ptr<RDKit::ROMol>> molecules = ReadAll(State);
  TimeOverMolecules(State, molecules, [](const std::unique_ptr<RDKit::ROMol>& Molecule) {
    // Returning the string's length keeps the writing from being optimised away.
    return RDKit::MolToSmiles(*Molecule).size();
  });
}
BENCHMARK(RDKitWrite)->Name("SmilesWrite/RDKit")->Unit(benchmark::kMillisecond);

void RDKitLayout(benchmark::State& State) {
  std::vector<std::unique_ptr<RDKit::ROMol>> molecules = ReadAll(State);
  TimeOverMolecules(State, molecules, [](std::unique_ptr<RDKit::ROMol>& Molecule) {
    // The same molecules get coordinates again on every iteration; the value returned keeps the
    // call from being optimised away.
    return RDDepict::compute2DCoords(*Molecule);
  });
}
BENCHMARK(RDKitLayout)->Name("Layout2D/RDKit")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace chemdesk_bench
