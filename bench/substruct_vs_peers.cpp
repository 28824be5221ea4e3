// Substructure screening: three queries (carboxylic acid, benzene ring, amide) against every
// molecule of real SD files, by chemdesk's complete matcher, RDKit's SubstructMatch and Open
// Babel's SMARTS matcher on the same molecules in one run, and chemdesk's classic search with
// its trace off. First the hit lists are compared, then every side is timed (parsing excluded).
// Usage: substruct_vs_peers [benchmark flags] [SD files]
#include <set>

#include "ctab_corpus.h"
#include "openbabel_passes.h"
#include "rdkit_passes.h"

using namespace chemdesk_bench;

namespace {

// One file's molecules as every side reads them, kept only where all sides read the record.
struct TSides {
  // Corpus, RDKit and OpenBabel are kept parallel: index i of each vector is the same record, and
  // HitsOf and the timed lambdas in main depend on that.
  TCorpus Corpus;
  TRDKitMolecules RDKit;
  TOBMolecules OpenBabel;
};

TSides ReadSides(TCorpus Corpus) {
  // The RDKit result is read here by corpus position, so rdkit[i] belongs to Corpus.Records[i].
  TRDKitMolecules rdkit = ReadWithRDKit(Corpus.Path, /*Sanitize=*/true, RecordNumbers(Corpus));
  TOBMolecules openBabel = ReadWithOpenBabel(Corpus.Path);
  TSides sides;
  sides.Corpus.Path = Corpus.Path;
  sides.Corpus.Name = Corpus.Name;
  for (size_t i = 0; i < Corpus.Records.size(); ++i) {
    TRecord& record = Corpus.Records[i];
    // Record numbers start at 1, so the Open Babel molecule of record 5 is openBabel[4].
    const auto obIndex = static_cast<size_t>(record.Number - 1);
    // A record is dropped when RDKit gave no molecule for it or when Open Babel read fewer
    // records. For example, with 10 Open Babel molecules, record 11 (index 10) is skipped on every
    // side.
    if (!rdkit[i] || obIndex >= openBabel.size()) continue;
    // The trace is switched off before the record is kept, so both the hit comparison and the
    // SearchSubStruc timing run the classic search without it.
    record.Table->SetSubstrucTrace(false);
    // Corpus is owned here by value, so its records can be moved out. The three push_backs keep
    // the three vectors the same length.
    sides.Corpus.Records.push_back(std::move(record));
    sides.RDKit.push_back(std::move(rdkit[i]));
    sides.OpenBabel.push_back(std::move(openBabel[obIndex]));
  }
  return sides;
}

// The matchers of all sides for the three queries.
struct TMatchers {
  // These are the query tables. The classic search takes *Tables[q] as its query, and both
  // matchers of query q are built from the same table.
  std::vector<std::unique_ptr<bex::TCTab>> Tables;
  // Skeleton uses the default options and Bonds sets CompareBonds. Index q of every vector here
  // stands for kQueries[q].
  std::vector<bex::TSubstructMatcher> Skeleton, Bonds;
  std::vector<std::unique_ptr<RDKit::ROMol>> RDKitSmarts, RDKitMolfile;
  std::vector<std::unique_ptr<OpenBabel::OBSmartsPattern>> OpenBabel;

  TMatchers() {
    // Each pass appends one entry to all five vectors, so they stay in kQueries order and equal in
    // length.
    for (const TQuery& query : kQueries) {
      Tables.push_back(ReadQuery(query));
      Skeleton.emplace_back(*Tables.back());
      // CompareHits pairs this bond-comparing matcher with RDKit's molfile query.
      Bonds.emplace_back(*Tables.back(), bex::TMatchOptions{.CompareBonds = true});
      RDKitSmarts.push_back(RDKitSmartsQuery(query));
      RDKitMolfile.push_back(RDKitMolfileQuery(query));
      OpenBabel.push_back(OpenBabelQuery(query));
    }
  }
};

using THits = std::set<int>;  // record numbers

template <typename Hit>
THits HitsOf(const TSides& Sides, Hit IsHit) {
  // The set keeps the record numbers (not the indexes) sorted and unique, so OnlyIn lists them in
  // rising order and can test membership with count.
  THits hits;
  for (size_t i = 0; i < Sides.Corpus.Records.size(); ++i)
    if (IsHit(i)) hits.insert(Sides.Corpus.Records[i].Number);
  return hits;
}

std::string OnlyIn(const THits& A, const THits& B) {
  std::string text;
  int shown = 0;
  for (int record : A)
    if (!B.count(record) && shown++ < 12) text.append(" ").append(std::to_string(record));
  // " none" is returned when every record of A is also in B, including when A is empty.
  return text.empty() ? " none" : text;
}

void CompareSides(const char* What, const THits& Ours, const char* Peer, const THits& Theirs) {
  std::printf("    %-34s chemdesk %3zu, %-16s %3zu; only chemdesk:%s; only peer:%s\n", What,
              Ours.size(), Peer, Theirs.size(), OnlyIn(Ours, Theirs).c_str(),
              OnlyIn(Theirs, Ours).c_str());
}

void CompareHits(TSides& Sides, TMatchers& M) {
  std::printf("%s: %zu molecules read by all sides\n", Sides.Corpus.Name.c_str(),
              Sides.Corpus.Records.size());
  for (size_t q = 0; q < std::size(kQueries); ++q) {
    std::printf("  %s\n", kQueries[q].Name);
    const auto& records = Sides.Corpus.Records;
    const THits skeleton =
        HitsOf(Sides, [&](size_t i) { return M.Skeleton[q].Matches(*records[i].Table); });
    const THits bonds =
        HitsOf(Sides, [&](size_t i) { return M.Bonds[q].Matches(*records[i].Table); });
    const THits classic = HitsOf(Sides, [&](size_t i) {
      // A fresh flag set is made for each call. Its contents are not read afterwards.
      bex::AtFlagType marked;
      return records[i].Table->SearchSubStruc(*M.Tables[q], marked, false);
    });
    CompareSides("elements only vs RDKit SMARTS", skeleton, "RDKit", HitsOf(Sides, [&](size_t i) {
                   return RDKitHit(*Sides.RDKit[i], *M.RDKitSmarts[q]);
                 }));
    CompareSides("elements only vs Open Babel SMARTS", skeleton, "Open Babel",
                 HitsOf(Sides, [&](size_t i) {
                   return OpenBabelHit(*Sides.OpenBabel[i], *M.OpenBabel[q]);
                 }));
    CompareSides("bond types vs RDKit molfile query", bonds, "RDKit", HitsOf(Sides, [&](size_t i) {
                   return RDKitHit(*Sides.RDKit[i], *M.RDKitMolfile[q]);
                 }));
    // The complete elements-only matcher stands in the peer columns as the reference for the
    // classic search.
    CompareSides("classic search vs complete", classic, "complete", skeleton);
  }
}

// Runs Pass(molecule index, query index) over all pairs per iteration; reports pairs/s.
template <typename Pass>
void RegisterPairs(const std::string& Name, size_t Molecules, Pass Run) {
  // Molecules and Run are captured by value, but Run holds references into main's files and m, so
  // those must live until RunSpecifiedBenchmarks returns.
  benchmark::RegisterBenchmark(Name.c_str(), [Molecules, Run](benchmark::State& state) {
    for (auto _ : state)
      for (size_t i = 0; i < Molecules; ++i)
        for (size_t q = 0; q < std::size(kQueries); ++q) benchmark::DoNotOptimize(Run(i, q));
    // With kIsIterationInvariantRate the counter is multiplied by the iteration count and divided
    // by the time. For example, 100 molecules count 300 pairs per iteration, reported as pairs per
    // second.
    state.counters["pairs"] =
        benchmark::Counter(static_cast<double>(Molecules * std::size(kQueries)),
                           benchmark::Counter::kIsIterationInvariantRate);
  });
}

}  // namespace

int main(int argc, char** argv) {
  QuietRDKit();
  benchmark::Initialize(&argc, argv);
  // The matchers are built once and shared by every file, both for the comparison and for the
  // timing.
  TMatchers m;
  std::vector<TSides> files;
  // Each corpus is moved into ReadSides, which keeps only the records that every side read.
  for (TCorpus& corpus : ReadCorpora(argc, argv)) files.push_back(ReadSides(std::move(corpus)));
  // All hit comparisons are printed before any benchmark runs.
  for (TSides& sides : files) CompareHits(sides, m);
  // files is complete before any lambda takes references to its elements, so no later reallocation
  // can move sides or records.
  for (TSides& sides : files) {
    const size_t n = sides.Corpus.Records.size();
    const std::string file = "/" + sides.Corpus.Name;
    auto& records = sides.Corpus.Records;
    RegisterPairs("Substructure/chemdesk" + file, n,
                  [&](size_t i, size_t q) { return m.Skeleton[q].Matches(*records[i].Table); });
    RegisterPairs("Substructure/chemdesk_bonds" + file, n,
                  [&](size_t i, size_t q) { return m.Bonds[q].Matches(*records[i].Table); });
    RegisterPairs("Substructure/RDKit" + file, n,
                  [&](size_t i, size_t q) { return RDKitHit(*sides.RDKit[i], *m.RDKitSmarts[q]); });
    RegisterPairs("Substructure/OpenBabel" + file, n, [&](size_t i, size_t q) {
      return OpenBabelHit(*sides.OpenBabel[i], *m.OpenBabel[q]);
    });
    RegisterPairs("SearchSubStruc/chemdesk" + file, n, [&](size_t i, size_t q) {
      bex::AtFlagType marked;
      return records[i].Table->SearchSubStruc(*m.Tables[q], marked, false);
    });
  }
  // This runs the registered benchmarks, filtered by the flags that Initialize took from argv.
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
