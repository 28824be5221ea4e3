// RDKit's side of the peer benchmarks (see rdkit_passes.h).
#include "rdkit_passes.h"

#include <GraphMol/Descriptors/MolDescriptors.h>
#include <GraphMol/FileParsers/FileParsers.h>
#include <GraphMol/FileParsers/MolSupplier.h>
#include <GraphMol/MolDraw2D/MolDraw2DCairo.h>
#include <GraphMol/MolDraw2D/MolDraw2DSVG.h>
#include <GraphMol/MolOps.h>
#include <GraphMol/RingInfo.h>
#include <GraphMol/SmilesParse/SmilesParse.h>
#include <GraphMol/Substruct/SubstructMatch.h>
#include <RDGeneral/RDLog.h>

namespace chemdesk_bench {

// Sets up RDKit's loggers first, then switches off every log whose name matches rdApp.*, so
// warnings on refused records do not reach the output between results.
void QuietRDKit() {
  RDLog::InitLogs();
  boost::logging::disable_logs("rdApp.*");
}

TRDKitMolecules ReadWithRDKit(const std::string& Path, bool Sanitize,
                              const std::vector<int>& Numbers) {
  // removeHs false keeps the stored hydrogens, so atom counts stay the same as in the file.
  RDKit::SDMolSupplier supplier(Path, Sanitize, /*removeHs=*/false);
  TRDKitMolecules molecules;
  // Every read adds exactly one element, a null one when reading throws, so element i stays the
  // i-th record asked for and the result lines up with the caller's own list.
  const auto keep = [&molecules](auto read) {
    try {
      molecules.emplace_back(read());
    } catch (const std::exception&) {
      molecules.emplace_back();
    }
  };
  // When Numbers is empty this reads forward to the end and the loop below does nothing; otherwise
  // only the loop below reads.
  if (Numbers.empty())
    while (!supplier.atEnd()) keep([&] { return supplier.next(); });
  // Random access by 0-based index, so record 5 is supplier[4]; numbers may come in any order and
  // repeat.
  for (int number : Numbers) keep([&] { return supplier[static_cast<unsigned>(number - 1)]; });
  return molecules;
}

TRDKitMolecules ReadOnly(TRDKitMolecules Molecules) {
  // Keeps the order of the molecules left, but index i no longer matches record i once a null is
  // removed.
  std::erase(Molecules, nullptr);
  return Molecules;
}

int FindRDKitRings(RDKit::ROMol& Molecule, std::vector<std::vector<int>>& Rings) {
  // Timed passes run over the same molecules on every iteration; without this reset only the first
  // iteration would search.
  Molecule.getRingInfo()->reset();
  return RDKit::MolOps::findSSSR(Molecule, Rings);
}

// A weight of 180.16 with the formula "C6H12O6" (7 characters) gives 187.16.
double RDKitFormulaWeight(const RDKit::ROMol& Molecule) {
  return RDKit::Descriptors::calcAMW(Molecule) +
         static_cast<double>(RDKit::Descriptors::calcMolFormula(Molecule).size());
}

std::unique_ptr<RDKit::ROMol> RDKitSmartsQuery(const TQuery& Query) {
  return std::unique_ptr<RDKit::ROMol>(RDKit::SmartsToMol(Query.Smarts));
}

std::unique_ptr<RDKit::ROMol> RDKitMolfileQuery(const TQuery& Query) {
  return std::unique_ptr<RDKit::ROMol>(RDKit::MolFileToMol(QueryPath(Query)));
}

// match receives the first match's atom mapping and is thrown away; only whether one exists is
// returned.
bool RDKitHit(const RDKit::ROMol& Molecule, const RDKit::ROMol& Query) {
  RDKit::MatchVectType match;
  return RDKit::SubstructMatch(Molecule, Query, match);
}

namespace {

// finishDrawing must come before getDrawingText, which only then holds the whole picture;
// returning its size keeps the drawing from being optimised away.
template <typename Drawer>
size_t Draw(const RDKit::ROMol& Molecule, int Width, int Height) {
  Drawer drawer(Width, Height);
  drawer.drawMolecule(Molecule);
  drawer.finishDrawing();
  return drawer.getDrawingText().size();
}

}  // namespace

size_t RDKitPng(const RDKit::ROMol& Molecule, int Width, int Height) {
  return Draw<RDKit::MolDraw2DCairo>(Molecule, Width, Height);
}

size_t RDKitSvg(const RDKit::ROMol& Molecule, int Width, int Height) {
  return Draw<RDKit::MolDraw2DSVG>(Molecule, Width, Height);
}

}  // namespace chemdesk_bench
