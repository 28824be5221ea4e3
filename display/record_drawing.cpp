// The stereo and axis direction of a record handed to the structure control.
#include "display/RecordDrawing.h"

namespace bex {

namespace {

bool IsWedgeCode(uint8_t Code) {
  return Code == bstUp || Code == bstDown || Code == bstEither;
}

}  // namespace

TBondStereoMap RecordBondStereo(const TMolRecord& Record) {
  TBondStereoMap Stereo;
  for (const auto& [Bond, Code] : Record.BondStereos())
    if (IsWedgeCode(Code) && Record.Table().CheckConnect(Bond.first, Bond.second) == btSingle)
      Stereo[Bond] = static_cast<TBondStereo>(Code);
  return Stereo;
}

bool RecordHasUpwardY(const TMolRecord& Record) {
  switch (Record.Format) {
    case TRecordFormat::Molfile:
    case TRecordFormat::SDFile:
    case TRecordFormat::CTab:
    case TRecordFormat::Smiles:  // laid out as a drawing in an MDL file, y upward
      return true;
    case TRecordFormat::Contab:
    case TRecordFormat::Ctabg:
    case TRecordFormat::InChI:
      break;
  }
  return false;
}

void ShowRecordIn(TChemGraph& Graph, const TMolRecord& Record, bool FollowFileAxis) {
  const bool WasSuppressed = Graph.GetSuppressPaint();
  Graph.SetSuppressPaint(true);
  Graph.Structure->Clear();
  if (Record.Ok) Graph.Structure->CopyFrom(Record.Table());
  Graph.SetBondStereos(Record.Ok ? RecordBondStereo(Record) : TBondStereoMap{});
  Graph.SetYAxisUp(FollowFileAxis && RecordHasUpwardY(Record));
  Graph.SetSuppressPaint(WasSuppressed);
}

}  // namespace bex
