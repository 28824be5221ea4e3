// The three queries of the substructure benchmarks (carboxylic acid, benzene ring, amide): as
// the molfiles in bench/data for chemdesk (and RDKit's molfile query), and as SMARTS with
// any-bonds that compare elements only, which is what chemdesk compares without bond types;
// and the screening of one molecule for all three, whatever tool holds them.
#pragma once

#include <string>
#include <vector>

namespace chemdesk_bench {

struct TQuery {
  const char* Name;
  const char* File;  // in bench/data
  const char* Smarts;
};

inline constexpr TQuery kQueries[] = {
    {"carboxylic acid", "carboxylic_acid.mol", "[#6](~[#8])~[#8]"},
    {"benzene ring", "benzene.mol", "[#6]1~[#6]~[#6]~[#6]~[#6]~[#6]~1"},
    {"amide", "amide.mol", "[#7]~[#6]~[#8]"},
};

inline std::string QueryPath(const TQuery& Query) {
  return std::string(CHEMDESK_BENCH_DATA) + "/" + Query.File;
}

/// The three queries as one tool holds them: Make(query) for each, in the order above.
template <typename MakeQuery>
auto MakeQueries(MakeQuery Make) {
  std::vector<decltype(Make(kQueries[0]))> queries;
  for (const TQuery& query : kQueries) queries.push_back(Make(query));
  return queries;
}

/// How many of the Queries occur in Molecule, as Hit(molecule, query) tells.
template <typename Queries, typename Molecule, typename HitTest>
int CountHits(const Queries& All, Molecule& Target, HitTest Hit) {
  int hits = 0;
  for (const auto& query : All) hits += Hit(Target, query) ? 1 : 0;
  return hits;
}

}  // namespace chemdesk_bench
