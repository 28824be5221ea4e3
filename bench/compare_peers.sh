#!/usr/bin/env bash
# Side by side with the peers in one run: SD parsing, the smallest set of smallest rings,
# formula plus average weight, screening with three queries and 300 x 200 PNG drawing by
# chemdesk, RDKit and Open Babel on the same molecules of real SD files, printed as one table
# of rates, ratios and peak memory; before it, the differential check against RDKit
# (bench/compare_results.py). From a fresh clone:
#   bench/compare_peers.sh [ROUNDS]        (default 5 rounds, a few minutes on 2 cores)
#
# The input: the SD files of Debian's rdkit-data (bench/make_sd_input.sh, one round: 975
# records), kept to the records both chemdesk and RDKit read (962; chemdesk takes at most 63
# atoms), so that every tool works on the same molecules.
#
# How it is timed, and why that is fair: every tool is driven from C++ through its own library
# in a program of its own (workloads_chemdesk, workloads_rdkit, workloads_openbabel), so no
# interpreter start-up is in anyone's figure; each run is one process for one workload of one
# tool. Google Benchmark times the workload inside the process on CPU time, after the tool's own
# reader has loaded the molecules (SD parsing times that reading itself, from the page cache),
# so loading the program and the file is outside every rate. CPU time keeps the other jobs of a
# shared machine largely out of the figures. A round runs every workload for every tool in turn; the
# table gives the median of the rounds. Peak memory is the whole process's maximum resident set
# (/usr/bin/time %M): the tool's libraries, its molecules of the file and the workload, median
# of the rounds. Open Babel draws its molecules laid flat (openbabel_passes.h: otherwise it lays
# out every 3D record anew), so that all three draw the coordinates in the file.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
scripts/setup --peers
build=build/bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCHEMDESK_BUILD_BENCH=ON \
  -DCHEMDESK_BUILD_TESTS=OFF -DCHEMDESK_BUILD_VIEWER=OFF >/dev/null
tools=(chemdesk rdkit openbabel)
cmake --build "$build" -j2 --target chemdesk-cli "${tools[@]/#/workloads_}" >/dev/null

work="$build/bench/compare"
rm -rf "$work"
mkdir -p "$work"
bench/make_sd_input.sh "$work/all.sdf" 1
/usr/bin/python3 bench/compare_results.py "$build/tools/chemdesk/chemdesk" "$work/all.sdf" \
  --common "$work/input.sdf" || echo "compare_results.py: disagreements of no known class above"
echo

export CHEMDESK_SD_BENCH_INPUT="$work/input.sdf"
workloads=(SDRead SSSR FormulaWeight Substructure PNG)
for round in $(seq "$rounds"); do
  echo "round $round of $rounds" >&2
  for workload in "${workloads[@]}"; do
    for tool in "${tools[@]}"; do
      run="$work/$workload.$tool.$round"
      /usr/bin/time -f %M -o "$run.kb" "$build/bench/workloads_$tool" \
        --benchmark_filter="^$workload/" --benchmark_min_time=0.5 --benchmark_format=json \
        >"$run.json" 2>"$run.err"
    done
  done
done

/usr/bin/python3 - "$work" "$rounds" "${workloads[@]}" <<'PYTHON'
import json, statistics, sys
work, rounds, workloads = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
tools = [("chemdesk", "chemdesk"), ("rdkit", "RDKit"), ("openbabel", "Open Babel")]
titles = {"SDRead": "SD parsing", "SSSR": "SSSR", "FormulaWeight": "formula + average weight",
          "Substructure": "substructure, 3 queries", "PNG": "PNG 300 x 200"}

def median_run(workload, tool):
    """The median rate (molecules/s), molecules per pass and peak memory (MB) over the rounds."""
    rates, molecules, memory = [], set(), []
    for r in range(1, rounds + 1):
        run = "%s/%s.%s.%d" % (work, workload, tool, r)
        found = json.load(open(run + ".json"))["benchmarks"]
        if not found or "molecules/s" not in found[0]:
            return None
        rates.append(found[0]["molecules/s"])
        molecules.add(int(found[0]["molecules"]))
        memory.append(int(open(run + ".kb").read().split()[-1]) / 1024)
    return statistics.median(rates), molecules, statistics.median(memory)

header = ["workload"] + [name + " (molecules/s)" for _, name in tools] + ["chemdesk / best peer"]
header += ["peak MB " + name for _, name in tools]
print("| " + " | ".join(header) + " |")
print("|" + "---|" * len(header))
counts = set()
for workload in workloads:
    runs = [median_run(workload, tool) for tool, _ in tools]
    for run in runs:
        counts |= run[1] if run else set()
    rates = ["{:,.0f}".format(run[0]) if run else "-" for run in runs]
    best_peer = max(run[0] for run in runs[1:] if run)
    ratio = "%.1fx" % (runs[0][0] / best_peer)
    memory = ["%.1f" % run[2] if run else "-" for run in runs]
    print("| " + " | ".join([titles[workload]] + rates + [ratio] + memory) + " |")
print("\nMedian of %d round%s; CPU time; molecules per pass: %s." % (
    rounds, "" if rounds == 1 else "s", ", ".join(str(c) for c in sorted(counts))))
PYTHON
