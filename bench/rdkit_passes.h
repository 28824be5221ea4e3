// RDKit's side of the peer benchmarks: its molecules of an SD file and the passes timed against
// chemdesk's (smallest set of smallest rings, formula and weight, substructure match, drawing).
#pragma once

#include <GraphMol/ROMol.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "substruct_queries.h"

namespace chemdesk_bench {

using TRDKitMolecules = std::vector<std::unique_ptr<RDKit::ROMol>>;

/// Switches RDKit's log off, so that its warnings on the real files do not mix with results.
void QuietRDKit();

/// The records Numbers (1-based, in that order; every record when empty) of an SD file, read
/// with their hydrogens as stored and sanitised (aromaticity, implicit hydrogens) when asked.
/// A record RDKit refuses gives a null molecule in its place.
TRDKitMolecules ReadWithRDKit(const std::string& Path, bool Sanitize,
                              const std::vector<int>& Numbers = {});

/// Molecules without the nulls of the records RDKit refused.
TRDKitMolecules ReadOnly(TRDKitMolecules Molecules);

/// The smallest set of smallest rings found afresh (findSSSR otherwise returns the rings it
/// found before); the number of rings, which Rings receives.
int FindRDKitRings(RDKit::ROMol& Molecule, std::vector<std::vector<int>>& Rings);

/// The molecular formula and average weight of a sanitised molecule; gives the weight plus the
/// formula's length, so that neither is optimised away.
double RDKitFormulaWeight(const RDKit::ROMol& Molecule);

/// The query from its SMARTS (elements only, any bonds), or from its molfile (bond orders and
/// aromaticity as RDKit perceives them).
std::unique_ptr<RDKit::ROMol> RDKitSmartsQuery(const TQuery& Query);
std::unique_ptr<RDKit::ROMol> RDKitMolfileQuery(const TQuery& Query);

/// True when Query occurs in Molecule; stops at the first match.
bool RDKitHit(const RDKit::ROMol& Molecule, const RDKit::ROMol& Query);

/// Molecule drawn into a Width x Height picture in memory by MolDraw2DCairo (PNG) or
/// MolDraw2DSVG; the size of the picture's data in bytes.
size_t RDKitPng(const RDKit::ROMol& Molecule, int Width, int Height);
size_t RDKitSvg(const RDKit::ROMol& Molecule, int Width, int Height);

}  // namespace chemdesk_bench
