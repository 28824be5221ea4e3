// The molecules of real SD files as connection tables for the ring, chemistry and substructure
// benchmarks, each with its record number so that a peer's reader can be given the same
// molecules; the passes over them that the benchmarks time, and the substructure queries.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "ctab/BEX_cstruct.h"
#include "formula/BEX_cform.h"
#include "pass_timing.h"
#include "platform/Errors.h"
#include "platform/TextFile.h"
#include "substruct_queries.h"

namespace chemdesk_bench {

/// An SD file that the Debian package rdkit-data installs, used when no file is named.
inline const char* const kDefaultSDFile = "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf";

struct TRecord {
  int Number;  // 1-based position in the file
  std::unique_ptr<bex::TCTab> Table;
};

struct TCorpus {
  std::string Path;
  std::string Name;  // the file name without folders
  std::vector<TRecord> Records;
};

// The text of the next record through its "$$$$" line; blank at the end of the input.
inline std::string NextRecordText(std::istream& In) {
  std::string text, line;
  while (std::getline(In, line)) {
    text += line + '\n';
    if (line.rfind("$$$$", 0) == 0) break;
  }
  return text;
}

/// The records of the SD file that the reader accepts (at most 63 atoms, bond types 1..4),
/// each read from its own text as the command-line tool reads them.
inline TCorpus ReadCorpus(const std::string& Path) {
  TCorpus corpus{Path, std::filesystem::path(Path).filename().string(), {}};
  std::ifstream stream(Path);
  if (!stream) std::fprintf(stderr, "cannot open %s\n", Path.c_str());
  for (int number = 1;; ++number) {
    const std::string text = NextRecordText(stream);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) break;
    std::istringstream in(text);
    bex::TextFile file(in);
    auto table = std::make_unique<bex::TCTab>();
    bex::TProps props;
    try {
      if (table->ReadFromMDLSDFile(file, props))
        corpus.Records.push_back({number, std::move(table)});
    } catch (const bex::EInOutError&) {
      // a record the reader refuses is left out, as one with too many atoms is
    }
  }
  return corpus;
}

/// The record numbers of the corpus's tables, for a peer's reader to read the same records.
inline std::vector<int> RecordNumbers(const TCorpus& Corpus) {
  std::vector<int> numbers;
  for (const TRecord& record : Corpus.Records) numbers.push_back(record.Number);
  return numbers;
}

/// The corpora of the files named on the command line (after Google Benchmark took its own
/// flags), or of the default file.
inline std::vector<TCorpus> ReadCorpora(int argc, char** argv) {
  std::vector<TCorpus> corpora;
  for (int i = 1; i < argc; ++i) corpora.push_back(ReadCorpus(argv[i]));
  if (corpora.empty()) corpora.push_back(ReadCorpus(kDefaultSDFile));
  return corpora;
}

/// Runs Pass(table) over every record per iteration.
template <typename Pass>
void TimeOverCorpus(benchmark::State& State, TCorpus& Corpus, Pass Run) {
  TimeOverMolecules(State, Corpus.Records, [&Run](TRecord& record) { return Run(*record.Table); });
}

/// The query's molfile (see substruct_queries.h) as a table, its trace file off; empty (and a
/// message) when unreadable.
inline std::unique_ptr<bex::TCTab> ReadQuery(const TQuery& Query) {
  std::ifstream in(QueryPath(Query));
  auto table = std::make_unique<bex::TCTab>();
  if (!table->ReadFromMDLMolStream(in)) std::fprintf(stderr, "cannot read %s\n", Query.File);
  table->SetSubstrucTrace(false);
  return table;
}

/// The main of a program against a peer. For every SD file (see ReadCorpora) ReadPeer(corpus)
/// gives the peer's molecules of the corpus's records, by pointer in record order, and
/// Compare(corpus, molecules) lists where the two disagree; then Ours runs over the tables as
/// "Task/chemdesk/file" and Theirs over the peer's molecules as "PeerTask/file".
template <typename ReadPeer, typename ComparePeer, typename OursPass, typename PeerPass>
int RunAgainstPeer(int argc, char** argv, const std::string& Task, OursPass Ours,
                   const std::string& PeerTask, ReadPeer Read, ComparePeer Compare,
                   PeerPass Theirs) {
  benchmark::Initialize(&argc, argv);
  std::vector<TCorpus> corpora = ReadCorpora(argc, argv);
  std::vector<std::invoke_result_t<ReadPeer&, TCorpus&>> peers;
  for (TCorpus& corpus : corpora) {
    peers.push_back(Read(corpus));
    Compare(corpus, peers.back());
  }
  for (size_t i = 0; i < corpora.size(); ++i) {
    TCorpus& corpus = corpora[i];
    auto& molecules = peers[i];
    benchmark::RegisterBenchmark(
        (Task + "/chemdesk/" + corpus.Name).c_str(),
        [&corpus, Ours](auto& state) { TimeOverCorpus(state, corpus, Ours); });
    benchmark::RegisterBenchmark(
        (PeerTask + "/" + corpus.Name).c_str(), [&molecules, Theirs](auto& state) {
          PeerPass pass = Theirs;  // the pass may keep scratch space
          TimeOverMolecules(state, molecules, [&pass](auto& molecule) { return pass(*molecule); });
        });
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

inline int32_t SSSRPass(bex::TCTab& Table) {
  bex::RingListType rings;
  return Table.FindSSSR(rings);
}

inline double FormulaPass(bex::TCTab& Table) {
  bex::TFormulaRec formula;
  Table.CalcMolecularFormula(formula);
  return Table.CalcChemMolWeight() + formula.FLeng;
}

/// All 29 fragment counts of the table.
inline int32_t FragmentCountsPass(bex::TCTab& Table) {
  int32_t sum = 0;
  for (int32_t kind = 0; kind < bex::kFrgTypeCount; ++kind)
    sum += Table.FragmentCount(static_cast<bex::FrgType>(kind));
  return sum;
}

/// The fragment code of every atom.
inline int32_t FragmentCodesPass(bex::TCTab& Table) {
  int32_t sum = 0, outerBonds = 0;
  for (int32_t i = 1; i <= Table.GetNAtoms(); ++i) sum += Table.FragmentCode(i, outerBonds);
  return sum;
}

}  // namespace chemdesk_bench
