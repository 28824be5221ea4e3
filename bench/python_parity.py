#!/usr/bin/python3
"""Per-record work through the Python module against the same work in C++: read every record
of an SD file of a few thousand records, make its formula text, search it for one query.

    bench/python_parity.py BUILD-DIR [--copies 3] [--passes 5]

BUILD-DIR is a Release build with -DCHEMDESK_BUILD_BENCH=ON (for python_parity_bench) and the
Python module (python/ in it). The input is Debian's rdkit-data SD files, copied --copies times
into one file. Prints CPU microseconds per record on each side and their ratio."""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

RDKIT_FILES = [
    "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf",
    "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf",
    "/usr/share/RDKit/Data/NCI/first_200.props.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf",
    "/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf",
]
QUERY = Path(__file__).resolve().parent / "data" / "carboxylic_acid.mol"


def make_input(folder, copies):
    text = b"".join(Path(name).read_bytes() for name in RDKIT_FILES)
    path = Path(folder) / "parity.sdf"
    path.write_bytes(text * copies)
    return path


def python_pass(chemdesk, path, matcher):
    records = hits = chars = 0
    for record in chemdesk.Reader(str(path)):
        if not record.ok:
            continue
        records += 1
        formula = record.formula
        chars += len(str(formula)) if formula is not None else 0
        hits += matcher.matches(record)
    return records, hits


def python_side(build, path, passes):
    sys.path.insert(0, str(Path(build) / "python"))
    import chemdesk
    matcher = chemdesk.Matcher(chemdesk.read_first(QUERY))
    records = hits = 0
    start = time.process_time()
    for _ in range(passes):
        done = python_pass(chemdesk, path, matcher)
        records, hits = records + done[0], hits + done[1]
    return {"records": records, "hits": hits,
            "us_per_record": (time.process_time() - start) * 1e6 / records}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--copies", type=int, default=3)
    parser.add_argument("--passes", type=int, default=5)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as folder:
        path = make_input(folder, args.copies)
        program = Path(args.build) / "bench" / "python_parity_bench"
        cpp = json.loads(subprocess.run([str(program), str(path), str(QUERY), str(args.passes)],
                                        check=True, capture_output=True, text=True).stdout)
        python = python_side(args.build, path, args.passes)
    if (cpp["records"], cpp["hits"]) != (python["records"], python["hits"]):
        sys.exit(f"the two sides disagree: C++ {cpp}, Python {python}")
    per_pass = cpp["records"] // args.passes
    print(f"{per_pass} records, {cpp['hits'] // args.passes} hits per pass, {args.passes} passes")
    print(f"C++     {cpp['us_per_record']:8.2f} us/record")
    print(f"Python  {python['us_per_record']:8.2f} us/record")
    print(f"Python / C++  {python['us_per_record'] / cpp['us_per_record']:.2f}x")


if __name__ == "__main__":
    main()
