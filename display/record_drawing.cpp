// The stereo and axis direction of a record handed to the structure control.
#include <vector>

#include "display/RecordDrawing.h"

namespace bex {

namespace {

// For each file atom (1-based, at [n - 1]) the table atom that holds it, or 0.
std::vector<int32_t> TableAtomsOfFile(const TMolRecord& Record) {
  std::vector<int32_t> TableAtoms(Record.Block.Atoms.size(), 0);
  for (size_t i = 0; i < Record.FileAtoms.size(); ++i) {
    const int32_t FileAtom = Record.FileAtoms[i];
    if (FileAtom >= 1 && static_cast<size_t>(FileAtom) <= TableAtoms.size())
      TableAtoms[static_cast<size_t>(FileAtom) - 1] = static_cast<int32_t>(i + 1);
  }
  return TableAtoms;
}

bool IsWedgeCode(uint8_t Code) {
  return Code == bstUp || Code == bstDown || Code == bstEither;
}

}  // namespace

TBondStereoMap RecordBondStereo(const TMolRecord& Record) {
  const std::vector<int32_t> TableAtoms = TableAtomsOfFile(Record);
  const auto TableAtom = [&TableAtoms](int32_t FileAtom) {
    return FileAtom >= 1 && static_cast<size_t>(FileAtom) <= TableAtoms.size()
               ? TableAtoms[static_cast<size_t>(FileAtom) - 1]
               : 0;
  };
  TBondStereoMap Stereo;
  for (const TFileBond& Bond : Record.Block.Bonds) {
    const int32_t From = TableAtom(Bond.At1), To = TableAtom(Bond.At2);
    if (Bond.Type == btSingle && IsWedgeCode(Bond.Stereo) && From != 0 && To != 0)
      Stereo[{From, To}] = static_cast<TBondStereo>(Bond.Stereo);
  }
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
