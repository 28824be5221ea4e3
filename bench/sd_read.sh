#!/usr/bin/env bash
# Reads a real SD file of a few thousand records with chemdesk (the table's reader and the record
# layer), RDKit, Open Babel and a plain line count in one benchmark run, prints the rate ratios,
# and measures the peak memory of `chemdesk info --all --jsonl` over the same file. Extra
# arguments go to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/release_build.sh
release_build sd_read_bench chemdesk-cli
input="$build/bench/sd_bench_input.sdf"
[ -s "$input" ] || bench/make_sd_input.sh "$input"

results="$build/bench/sd_read_results.json"
"$build/bench/sd_read_bench" --benchmark_out="$results" --benchmark_out_format=json "$@"
python3 - "$results" <<'PYTHON'
import json, sys
rates = {b["name"].split("/")[1]: b["molecules/s"] for b in json.load(open(sys.argv[1]))["benchmarks"]}
ours = ("chemdesk", "records")  # the table's own reader, and the record layer
for own in ours:
    for name, rate in rates.items():
        if name not in ours:
            print("%-8s / %-12s %6.2f  (%.0f vs %.0f records/s, CPU time)"
                  % (own, name, rates[own] / rate, rates[own], rate))
PYTHON

# info exits 3 because some records hold more than 63 atoms; the memory figure is what counts.
/usr/bin/time -f "peak memory of chemdesk info --all --jsonl: %M KB" \
  "$build/tools/chemdesk/chemdesk" info "$input" --all --jsonl >/dev/null 2>"$build/bench/info.err" ||
  true
tail -n 1 "$build/bench/info.err"
