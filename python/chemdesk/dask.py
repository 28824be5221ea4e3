"""Screening sets of SD(.gz) shards on a Dask cluster: one task per shard, each streaming its
shard (see :mod:`chemdesk.screening`), the results a Dask dataframe of one partition per shard.

    >>> from distributed import Client
    >>> from chemdesk.dask import screen
    >>> client = Client("tcp://scheduler:8786")        # or Client() for a local cluster
    >>> table = screen(["pubchem/000.sdf.gz", "pubchem/001.sdf.gz"], query="acid.mol",
    ...                mass_window=(150.0, 160.0))
    >>> hits = table[table.hit].compute()               # a pandas dataframe

The workers open the shards by the paths given, so every worker must see them (a shared
file system, or the same copy on each machine). Run as a program (``chemdesk-dask`` or
``python3 -m chemdesk.dask``) it prints the hits and writes the table; see ``--help``.
"""

from __future__ import annotations

import argparse
import contextlib
import glob
import os
import sys
from typing import Optional, Sequence, Tuple

import dask
import dask.dataframe as dd

from .screening import WEIGHTS, Screen, empty_table, screen_shard

__all__ = ["screen", "main"]


def _query_bytes(query) -> Optional[bytes]:
    if query is None or isinstance(query, bytes):
        return query
    with open(query, "rb") as file:
        return file.read()


def screen(shards: Sequence[str], query=None, *, bonds: bool = False,
           formula: Optional[str] = None, mass_window: Optional[Tuple[float, float]] = None,
           weight: str = "monoisotopic", hits_only: bool = False) -> dd.DataFrame:
    """A lazy Dask dataframe with one partition per shard, in the order given.

    query: a molfile path or molfile bytes; the remaining arguments as in
    :class:`chemdesk.screening.Screen`. Columns: shard (its index in ``shards``), record (its
    number within the shard), name, hit and atoms (with a query), formula, nominal, exact,
    chemical and monoisotopic weight, ring_count and the 29 fragment counts. The work runs on
    the current Dask client when ``compute()`` is called."""
    if not shards:
        raise ValueError("no shard to screen")
    spec = Screen(_query_bytes(query), bonds, formula, mass_window, weight, hits_only)
    parts = [dask.delayed(screen_shard)(os.fspath(path), spec, index)
             for index, path in enumerate(shards)]
    return dd.from_delayed(parts, meta=empty_table(spec), verify_meta=False)


def _mass_window(text: str) -> Tuple[float, float]:
    low, sep, high = text.partition(":")
    try:
        if not sep:
            raise ValueError
        return float(low), float(high)
    except ValueError:
        raise argparse.ArgumentTypeError(f"--mass takes LOW:HIGH, not {text!r}") from None


def _parser() -> argparse.ArgumentParser:
    parser = argparse.ArgumentParser(
        prog="chemdesk-dask",
        description="Screen SD(.gz) shards on a Dask cluster: substructure hits, formula and "
                    "mass filters, and a property table.",
        epilog="Prints shard, record and name of each hit (with --query) or of each record "
               "kept, tab-separated. Exit status: 0 success, 1 nothing found, 2 usage, "
               "3 bad input.")
    parser.add_argument("shards", nargs="+", metavar="SHARD",
                        help="SD files, gzip-compressed or not; glob patterns are expanded")
    parser.add_argument("--query", metavar="MOLFILE", help="the substructure to look for")
    parser.add_argument("--bonds", action="store_true", help="bond types must agree too")
    parser.add_argument("--formula", metavar="TEXT", help="keep only records of this formula")
    parser.add_argument("--mass", type=_mass_window, metavar="LOW:HIGH",
                        help="keep only records whose --weight lies in this window")
    parser.add_argument("--weight", choices=WEIGHTS, default="monoisotopic",
                        help="the weight --mass applies to (default monoisotopic)")
    parser.add_argument("--all", action="store_true",
                        help="with --query, list and tabulate every record, not only hits")
    parser.add_argument("--table", metavar="FILE.csv",
                        help="write the property table as CSV")
    parser.add_argument("--scheduler", metavar="ADDRESS",
                        help="a running scheduler, e.g. tcp://host:8786 (default: start a "
                             "local cluster)")
    parser.add_argument("--workers", type=int, default=os.cpu_count() or 1,
                        help="worker processes of the local cluster (default: one per core)")
    return parser


def _expand(patterns: Sequence[str]) -> list:
    shards = []
    for pattern in patterns:
        matches = sorted(glob.glob(pattern)) if glob.has_magic(pattern) else [pattern]
        if not matches:
            raise FileNotFoundError(f"{pattern}: no file matches")
        shards += matches
    for shard in shards:
        if not os.path.isfile(shard):
            raise FileNotFoundError(f"{shard}: no such file")
    return shards


@contextlib.contextmanager
def _connected(args):
    from distributed import Client, LocalCluster
    if args.scheduler:
        with Client(args.scheduler) as client:
            yield client
        return
    with LocalCluster(n_workers=max(1, args.workers), threads_per_worker=1, processes=True,
                      dashboard_address=":0") as cluster, Client(cluster) as client:
        yield client


def _run(args) -> int:
    shards = _expand(args.shards)
    table = screen(shards, args.query, bonds=args.bonds, formula=args.formula,
                   mass_window=args.mass, weight=args.weight,
                   hits_only=args.query is not None and not args.all)
    with _connected(args):
        result = table.compute()
    listed = result[result.hit] if args.query is not None else result
    for row in listed.itertuples(index=False):
        print(f"{shards[row.shard]}\t{row.record}\t{row.name}")
    if args.table:
        result.to_csv(args.table, index=False)
    return 0 if len(listed) else 1


def main(argv: Optional[Sequence[str]] = None) -> int:
    args = _parser().parse_args(argv)
    try:
        return _run(args)
    except (OSError, ValueError) as error:
        print(f"chemdesk-dask: {error}", file=sys.stderr)
        return 3


if __name__ == "__main__":
    sys.exit(main())
