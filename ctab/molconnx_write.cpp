// The MolConnX record: a plain, whitespace-separated listing of a table for programs that
// compute topological indices. Layout (see docs/guide.md):
//   $MOL <number> <atoms>, $NAME <name>, one line per atom, $END.
#include "chemdata/BEX_CData.h"
#include "ctab/BEX_cstruct.h"
#include "ctab/file_text.h"
#include "platform/TextFile.h"

namespace bex {

// An atom line: index, symbol ("*" for no element), charge, mass number, neighbour count, then
// each neighbour with its bond type, in slot order.
void TCTab::WriteToMolConnXFile(int32_t MolNumber, TextFile& F) const {
  std::string atoms;
  for (int32_t i = 1; i <= FNumValidAtoms; ++i) {
    const CTElem& atom = FAtomEntries[i];
    const std::string symbol = CElemSymb(atom.AtNum);
    std::string neighbours;
    int32_t count = 0;
    for (int k = 1; k <= kMaxConn; ++k) {
      if (atom.ConnTo[k] == 0) continue;
      ++count;
      neighbours +=
          ' ' + NumberText(int32_t{atom.ConnTo[k]}) + ' ' + NumberText(int32_t{atom.TypConn[k]});
    }
    atoms += NumberText(i) + ' ' + (symbol.empty() ? "*" : symbol) + ' ' +
             NumberText(int32_t{atom.Charge}) + ' ' + NumberText(int32_t{atom.AtWeight}) + ' ' +
             NumberText(count) + neighbours + '\n';
  }
  F.Write("$MOL " + NumberText(MolNumber) + ' ' + NumberText(FNumValidAtoms) + "\n$NAME " +
          ToFileLine(FStrucName) + '\n' + atoms + "$END\n");
}

}  // namespace bex
