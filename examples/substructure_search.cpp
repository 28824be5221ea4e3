// Searches an SD file for a query structure and prints, tab-separated, the record number and
// the name of every record that contains it (bond types must agree). Exit status 1 when no
// record does.
//   substructure_search QUERY.mol FILE.sdf
#include <cstdio>
#include <fstream>

#include "ctab/BEX_cstruct.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: substructure_search QUERY.mol FILE.sdf\n");
    return 2;
  }
  std::ifstream queryIn(argv[1], std::ios::binary);
  std::ifstream targetsIn(argv[2], std::ios::binary);
  if (!queryIn || !targetsIn) {
    std::fprintf(stderr, "cannot open %s\n", queryIn ? argv[2] : argv[1]);
    return 1;
  }
  try {
    bex::TCTab query;
    if (!query.ReadFromMDLMolStream(queryIn)) {
      std::fprintf(stderr, "%s: not a molfile chemdesk can read\n", argv[1]);
      return 1;
    }
    // The matcher prepares the query once and then screens any number of targets.
    const bex::TSubstructMatcher matcher(query, {.CompareBonds = true});
    bex::TextFile targets(targetsIn);
    bex::TCTab target;
    int hits = 0;
    for (int record = 1; !targets.Eof(); ++record) {
      bex::TProps props;
      if (target.ReadFromMDLSDFile(targets, props) && matcher.Matches(target)) {
        std::printf("%d\t%s\n", record, target.GetStrucName().c_str());
        ++hits;
      }
    }
    return hits > 0 ? 0 : 1;
  } catch (const bex::EInOutError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}
