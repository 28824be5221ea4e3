#!/usr/bin/env bash
# Side by side with the peers in one run: SD parsing, the smallest set of smallest rings,
# formula plus average weight, screening with three queries and 300 x 200 PNG and SVG drawing
# by chemdesk, RDKit and Open Babel on the same molecules of real SD files, printed as one
# table of rates, ratios (each taken within a round, with their spread over the rounds) and
# peak memory; before it, the differential check against RDKit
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
tools=(chemdesk rdkit openbabel)
source bench/release_build.sh
release_build chemdesk-cli "${tools[@]/#/workloads_}" >/dev/null

work="$build/bench/compare"
rm -rf "$work"
mkdir -p "$work"
bench/make_sd_input.sh "$work/all.sdf" 1
/usr/bin/python3 bench/compare_results.py "$build/tools/chemdesk/chemdesk" "$work/all.sdf" \
  --common "$work/input.sdf" || echo "compare_results.py: disagreements of no known class above"
echo

export CHEMDESK_SD_BENCH_INPUT="$work/input.sdf"
workloads=(SDRead SSSR FormulaWeight Substructure PNG SVG)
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
          "Substructure": "substructure, 3 queries", "PNG": "PNG 300 x 200",
          "SVG": "SVG 300 x 200"}

def run(workload, tool, r):
    """The rate (molecules/s), molecules per pass and peak memory (MB) of one round, or None."""
    path = "%s/%s.%s.%d" % (work, workload, tool, r)
    found = json.load(open(path + ".json"))["benchmarks"]
    if not found or "molecules/s" not in found[0]:
        return None
    kb = int(open(path + ".kb").read().split()[-1])
    return found[0]["molecules/s"], int(found[0]["molecules"]), kb / 1024

header = ["workload"] + [name + " (molecules/s)" for _, name in tools]
header += ["chemdesk / best peer (median, min-max)"] + ["peak MB " + name for _, name in tools]
print("| " + " | ".join(header) + " |")
print("|" + "---|" * len(header))
counts = set()
for workload in workloads:
    rounds_runs = [[run(workload, tool, r) for tool, _ in tools] for r in range(1, rounds + 1)]
    # The ratio of each round is taken between the tools timed in that round, so a slower or
    # faster machine in one round moves both sides of it.
    ratios = [runs[0][0] / max(x[0] for x in runs[1:] if x) for runs in rounds_runs]
    cells = []
    for t in range(len(tools)):
        rates = [runs[t][0] for runs in rounds_runs if runs[t]]
        cells.append("{:,.0f}".format(statistics.median(rates)) if rates else "-")
        counts |= {runs[t][1] for runs in rounds_runs if runs[t]}
    spread = "%.1fx (%.1f-%.1f)" % (statistics.median(ratios), min(ratios), max(ratios))
    memory = []
    for t in range(len(tools)):
        mb = [runs[t][2] for runs in rounds_runs if runs[t]]
        memory.append("%.1f" % statistics.median(mb) if mb else "-")
    print("| " + " | ".join([titles[workload]] + cells + [spread] + memory) + " |")
print("\nMedians of %d round%s; CPU time; molecules per pass: %s. A ratio is taken within each "
      "round; the spread is the lowest and highest round." % (
    rounds, "" if rounds == 1 else "s", ", ".join(str(c) for c in sorted(counts))))
PYTHON
