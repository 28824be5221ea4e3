// The per-record work of bench/python_parity.py done in C++: read every record of an SD file,
// make its formula text and search it for one query, over several passes; prints the CPU time
// per record so that the script can set the same work through the Python module beside it.
#include <cstdio>
#include <ctime>
#include <string>

#include "formula/BEX_cform.h"
#include "records/RecordReader.h"

namespace {

double CpuSeconds() {
  return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The formula text as the Python module's Formula gives it.
std::string FormulaText(const bex::TCTab& Table) {
  bex::TFormulaRec parts;
  if (!Table.CalcMolecularFormula(parts)) return "";
  bex::TMolForm form;
  form.SetVisible(false);
  form.Clear();
  form.SetParts(parts);
  return form.AsString(0);
}

struct Pass {
  int records = 0, hits = 0;
  size_t formulaChars = 0;
};

Pass OnePass(const std::string& Path, const bex::TSubstructMatcher& Matcher) {
  Pass pass;
  bex::TRecordReader reader(Path);
  bex::TMolRecord record;
  while (reader.Next(record)) {
    if (!record.Ok) continue;
    ++pass.records;
    pass.formulaChars += FormulaText(record.Table()).size();
    pass.hits += Matcher.Matches(record.Table()) ? 1 : 0;
  }
  return pass;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: python_parity_bench SD-FILE QUERY-MOLFILE PASSES\n");
    return 2;
  }
  bex::TRecordReader queryReader(argv[2]);
  bex::TMolRecord query;
  if (!queryReader.Next(query) || !query.Ok) {
    std::fprintf(stderr, "%s: no query structure\n", argv[2]);
    return 3;
  }
  const bex::TSubstructMatcher matcher(query.Table());
  const int passes = std::stoi(argv[3]);
  Pass total;
  const double start = CpuSeconds();
  for (int p = 0; p < passes; ++p) {
    const Pass pass = OnePass(argv[1], matcher);
    total.records += pass.records;
    total.hits += pass.hits;
  }
  const double seconds = CpuSeconds() - start;
  std::printf("{\"records\": %d, \"hits\": %d, \"us_per_record\": %.3f}\n", total.records,
              total.hits, seconds * 1e6 / total.records);
  return 0;
}
