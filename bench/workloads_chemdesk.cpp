// chemdesk's program for the side-by-side comparison (bench/compare_peers.sh): the smallest set
// of smallest rings, formula plus average weight, screening with the three queries and PNG and
// SVG drawing over the tables of the SD benchmark input; SD reading joins from
// sd_read_chemdesk.cpp. Usage: workloads_chemdesk [benchmark flags]   (the input:
// $CHEMDESK_SD_BENCH_INPUT)
#include "chemdesk_pictures.h"
#include "ctab_corpus.h"
#include "workloads.h"

using namespace chemdesk_bench;

namespace {

std::vector<TRecord>& Tables() {
  static TCorpus corpus = ReadCorpus(SdInputPath());
  return corpus.Records;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterWorkload("SSSR", "chemdesk", Tables,
                   [](TRecord& record) { return SSSRPass(*record.Table); });
  RegisterWorkload("FormulaWeight", "chemdesk", Tables,
                   [](TRecord& record) { return FormulaPass(*record.Table); });
  // The complete matchers, elements only; each molecule is prepared once as their target.
  RegisterWorkload("Substructure", "chemdesk", Tables, [](TRecord& record) {
    static const auto matchers =
        MakeQueries([](const TQuery& query) { return bex::TSubstructMatcher(*ReadQuery(query)); });
    const bex::TMatchTarget target(*record.Table);
    return CountHits(matchers, target,
                     [](auto& prepared, auto& matcher) { return matcher.Matches(prepared); });
  });
  RegisterWorkload("PNG", "chemdesk", Tables, [](TRecord& record) {
    static TChemdeskPng png;
    return png(*record.Table);
  });
  RegisterWorkload("SVG", "chemdesk", Tables, [](TRecord& record) {
    static TChemdeskSvg svg;
    return svg(*record.Table);
  });
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
