// Where render puts each atom of each record of an SD file, for the orientation check against
// RDKit (bench/render_orientation.py). Each record is drawn as render draws an MDL record (y up)
// into a 600 x 400 box, atoms labelled by number; a label is centred on its atom, so the centre
// of each number is the atom's pixel. Prints "record file-atom x y", one line per atom. With
// --y-down, as render --y-down draws (the picture before MDL files were drawn y up).
#include <iostream>
#include <string>

#include "display/RecordDrawing.h"
#include "platform/RecordingCanvas.h"
#include "records/RecordReader.h"

namespace {

void PrintAtomPixels(const bex::TMolRecord& Record, bool FollowFileAxis) {
  bex::TChemGraph Graph;
  Graph.SetSuppressPaint(true);
  bex::ShowRecordIn(Graph, Record, FollowFileAxis);
  bex::TRecordingCanvas Canvas;
  Graph.ShowMoleculeInABox(Canvas, bex::dmNumbers, 0, 0, 600, 400, 0);
  for (const bex::TCanvasCall& Call : Canvas.CallsOf(bex::coTextOut)) {
    const int32_t TableAtom = std::stoi(Call.Text);
    const double X = Call.Args[0] + Canvas.TextWidth(Call.Text) / 2.0;
    const double Y = Call.Args[1] + Canvas.TextHeight(Call.Text) / 2.0;
    std::cout << Record.Number << ' ' << Record.FileAtoms[static_cast<size_t>(TableAtom - 1)] << ' '
              << X << ' ' << Y << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool YDown = argc == 3 && std::string(argv[2]) == "--y-down";
  if (argc != 2 && !YDown) {
    std::cerr << "usage: render_orientation FILE.sdf [--y-down]\n";
    return 2;
  }
  try {
    bex::TRecordReader Reader(argv[1]);
    bex::TMolRecord Record;
    while (Reader.Next(Record))
      if (Record.Ok) PrintAtomPixels(Record, !YDown);
  } catch (const std::exception& Error) {
    std::cerr << argv[1] << ": " << Error.what() << '\n';
    return 3;
  }
  return 0;
}
