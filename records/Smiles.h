// SMILES in and out of records: a reader of one SMILES string into a record (its table in Kekulé
// form, the aromatic atoms and bonds and the stereo as written), a canonical writer, the stereo
// and identity of any record, and the InChI of a record.
#pragma once

#include <string>
#include <string_view>

#include "perception/Perception.h"
#include "records/MolRecord.h"

namespace bex {

/// Reads one SMILES string into Record (cleared first): Ok and the table on success; otherwise
/// Ok false and Error giving the 1-based column and the reason. The record's format becomes
/// TRecordFormat::Smiles and it has no coordinates.
bool ReadSmiles(std::string_view Text, TMolRecord& Record);

/// How the SMILES writer writes.
struct TSmilesOptions {
  bool Isomeric = true;  ///< isotopes, tetrahedral centres and double-bond configuration
  bool Aromatic = true;  ///< aromatic atoms in lower case; false writes the Kekulé form
};

/// The canonical SMILES of the record's table: the same text for the same molecule whatever the
/// numbering of its atoms or the Kekulé form it was drawn in. Pieces are joined by '.'.
std::string WriteSmiles(const TMolRecord& Record, const TSmilesOptions& Options = {});

/// The configuration of the record: as the SMILES said, or from the MDL file's wedges,
/// 3D coordinates and atom parities; for an edited record, from its table's coordinates with
/// the wedges and either bonds it would write (the file's, or those set on it).
TStereo RecordStereo(const TMolRecord& Record);

/// True when the two records hold the same molecule (atoms, bonds, charges, isotopes,
/// hydrogens and configuration), whatever their numbering or Kekulé forms.
bool SameMolecule(const TMolRecord& A, const TMolRecord& B);

}  // namespace bex
