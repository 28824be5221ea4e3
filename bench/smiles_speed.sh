#!/usr/bin/env bash
# SMILES reading, canonical SMILES writing and 2D coordinates, chemdesk against RDKit's C++ in
# one benchmark run, over the molecules of NCI's first_5K.smi (rdkit-data) that RDKit reads and
# that fit 63 atoms. Prints the rate ratios. Extra arguments go to the benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/release_build.sh
release_build smiles_bench
input="$build/bench/smiles_bench_input.smi"
[ -s "$input" ] || /usr/bin/python3 - /usr/share/RDKit/Data/NCI/first_5K.smi "$input" <<'PYTHON'
import sys
from rdkit import Chem, RDLogger
RDLogger.DisableLog("rdApp.*")
kept = 0
with open(sys.argv[1]) as source, open(sys.argv[2], "w") as out:
    for line in source:
        smiles = line.split()[0] if line.strip() else ""
        molecule = Chem.MolFromSmiles(smiles) if smiles else None
        if molecule is not None and molecule.GetNumAtoms() <= 63:
            out.write(smiles + "\n")
            kept += 1
print(f"{kept} molecules in {sys.argv[2]}")
PYTHON

results="$build/bench/smiles_results.json"
"$build/bench/smiles_bench" --benchmark_out="$results" --benchmark_out_format=json "$@"
/usr/bin/python3 - "$results" <<'PYTHON'
import json, sys
rates = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    task, tool = b["name"].split("/")[:2]
    rates.setdefault(task, {})[tool] = b["molecules/s"]
for task, tools in rates.items():
    if "RDKit" in tools:
        print("%-12s chemdesk / RDKit %6.2f  (%.0f vs %.0f molecules/s, CPU time)"
              % (task, tools["chemdesk"] / tools["RDKit"], tools["chemdesk"], tools["RDKit"]))
PYTHON
