// Per-atom label colour and style, kept in the AtDispAtb word of each atom entry: own colour in
// the low 24 bits, bold/inverse/italic in bits 28..30, bit 31 for the structure colour.
#include "display/BEX_ChemGrph.h"

namespace bex {

namespace {

uint32_t DispAtb(const TCTab& Table, int32_t AtIx) {
  return static_cast<uint32_t>(Table.GetAtomEntries(AtIx).AtDispAtb);
}

}  // namespace

// Writing the whole entry back notifies the table's handler, which repaints the control.
void TChemGraph::StoreDispAtb(int32_t AtIx, uint32_t Value) {
  CTElem Entry = Structure->GetAtomEntries(AtIx);
  Entry.AtDispAtb = static_cast<int32_t>(Value);
  Structure->SetAtomEntries(AtIx, Entry);
}

TColor TChemGraph::GetAtColor(int32_t AtIx) const {
  if (AtIx < 1 || AtIx > Structure->GetNAtoms()) return 0;
  return DispAtb(*Structure, AtIx) & kDispColorMask;
}

void TChemGraph::SetAtColor(int32_t AtIx, TColor value) {
  if (AtIx < 1 || AtIx > Structure->GetNAtoms()) return;
  StoreDispAtb(AtIx, (DispAtb(*Structure, AtIx) & kDispAttribMask) | (value & kDispColorMask));
}

uint8_t TChemGraph::GetVisAttrib(int32_t AtIx) const {
  if (AtIx < 1 || AtIx > Structure->GetNAtoms()) return 0;
  return static_cast<uint8_t>((DispAtb(*Structure, AtIx) & kDispAttribMask) >> kDispAttribShift);
}

void TChemGraph::SetVisAttrib(int32_t AtIx, uint8_t value) {
  if (AtIx < 1 || AtIx > Structure->GetNAtoms()) return;
  const uint32_t Attributes = (uint32_t{value} << kDispAttribShift);
  StoreDispAtb(AtIx, (DispAtb(*Structure, AtIx) & ~kDispAttribMask) | Attributes);
}

}  // namespace bex
