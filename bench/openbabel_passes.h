// Open Babel's side of the peer benchmarks: its molecules of an SD file and the passes timed
// against chemdesk's (smallest set of smallest rings, formula and weight, substructure match,
// drawing).
#pragma once

#include <openbabel/mol.h>
#include <openbabel/obconversion.h>
#include <openbabel/parsmart.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "substruct_queries.h"

namespace chemdesk_bench {

using TOBMolecules = std::vector<std::unique_ptr<OpenBabel::OBMol>>;

/// Lets Open Babel report errors only, not its warnings on the real files.
void QuietOpenBabel();

/// The molecules of an SD file in file order, as Open Babel's SD reader gives them (it stops
/// at a record it cannot read).
TOBMolecules ReadWithOpenBabel(const std::string& Path);

/// The smallest set of smallest rings found afresh (the molecule otherwise keeps the rings and
/// ring bonds it perceived before); the number of rings.
size_t OpenBabelRings(OpenBabel::OBMol& Molecule);

/// The molecular formula (GetFormula, as a program asks for it) and average weight; gives the
/// weight plus the formula's length. GetFormula keeps its answer on the molecule, which is
/// dropped first, so every pass computes it.
double OpenBabelFormulaWeight(OpenBabel::OBMol& Molecule);

/// The query's SMARTS (elements only, any bonds) as Open Babel's pattern.
std::unique_ptr<OpenBabel::OBSmartsPattern> OpenBabelQuery(const TQuery& Query);

/// True when Query occurs in Molecule; stops at the first match.
bool OpenBabelHit(OpenBabel::OBMol& Molecule, OpenBabel::OBSmartsPattern& Query);

/// Open Babel's depiction of one molecule at a time into memory, as PNG (Cairo) or SVG.
class TOpenBabelPicture {
 public:
  /// Format: "png" or "svg".
  TOpenBabelPicture(const std::string& Format, int Width, int Height);
  /// Lays Molecule flat (z = 0, marked 2D), so that it is drawn from its own x and y as the
  /// other tools draw it; Open Babel lays out a record with 3D coordinates anew otherwise.
  static void Flatten(OpenBabel::OBMol& Molecule);
  /// The size of Molecule's picture in bytes; 0 when the writer fails.
  size_t operator()(OpenBabel::OBMol& Molecule);

 private:
  OpenBabel::OBConversion FConversion;
};

}  // namespace chemdesk_bench
