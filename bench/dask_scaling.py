#!/usr/bin/python3
"""The Dask screen on a local cluster of one worker process against two, on the same shards:
substructure search plus the full property table of every record.

    bench/dask_scaling.py BUILD-DIR [--shards 8] [--copies 6] [--rounds 3]

BUILD-DIR holds the Python module (python/ in it; a Release build). Each shard is Debian's
rdkit-data SD files copied --copies times, gzip-compressed. Prints the best wall time of
--rounds screens with each cluster, after one warm-up screen, and the speed-up."""

import argparse
import gzip
import sys
import tempfile
import time
from pathlib import Path

from python_parity import QUERY, RDKIT_FILES


def make_shards(folder, shards, copies):
    text = b"".join(Path(name).read_bytes() for name in RDKIT_FILES) * copies
    paths = []
    for index in range(shards):
        path = Path(folder) / f"shard{index:03}.sdf.gz"
        path.write_bytes(gzip.compress(text, compresslevel=1))
        paths.append(str(path))
    return paths


def best_time(workers, shards, rounds):
    from distributed import Client, LocalCluster
    from chemdesk.dask import screen
    with LocalCluster(n_workers=workers, threads_per_worker=1, processes=True,
                      dashboard_address=":0") as cluster, Client(cluster):
        rows = len(screen(shards, QUERY).compute())  # warm-up: workers import the module
        times = []
        for _ in range(rounds):
            start = time.perf_counter()
            screen(shards, QUERY).compute()
            times.append(time.perf_counter() - start)
    return min(times), rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--shards", type=int, default=8)
    parser.add_argument("--copies", type=int, default=6)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    sys.path.insert(0, str(Path(args.build) / "python"))
    with tempfile.TemporaryDirectory() as folder:
        shards = make_shards(folder, args.shards, args.copies)
        one, rows = best_time(1, shards, args.rounds)
        two, _ = best_time(2, shards, args.rounds)
    print(f"{len(shards)} shards, {rows} records")
    print(f"1 worker   {one:7.2f} s  ({rows / one:8.0f} records/s)")
    print(f"2 workers  {two:7.2f} s  ({rows / two:8.0f} records/s)")
    print(f"speed-up   {one / two:.2f}x")


if __name__ == "__main__":
    main()
