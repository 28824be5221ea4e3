"""The work of one shard: stream an SD(.gz) file record by record, keep the records that pass
the formula and mass filters, search them for a query, and give a property table row for each.

This module needs only pandas; :mod:`chemdesk.dask` hands one shard to each task."""

from __future__ import annotations

import os
from dataclasses import dataclass
from typing import List, Optional, Tuple

import pandas as pd

from . import _chemdesk

WEIGHTS = ("monoisotopic", "exact", "chemical", "nominal")


def fragment_names() -> List[str]:
    """The names of the 29 fragment counts, in the library's order."""
    return list(_chemdesk.Record.from_text(_ONE_ATOM).fragment_counts)


_ONE_ATOM = b"""one atom
  chemdesk

  1  0  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
M  END
"""


@dataclass(frozen=True)
class Screen:
    """What a screen asks of every record.

    query: the query structure as molfile bytes (read on the client, so workers need not see
    the file); bonds: bond types must agree too; formula: keep only records of this sum
    formula; mass_window: keep only records whose ``weight`` lies in [low, high];
    hits_only: with a query, keep only the records that contain it."""

    query: Optional[bytes] = None
    bonds: bool = False
    formula: Optional[str] = None
    mass_window: Optional[Tuple[float, float]] = None
    weight: str = "monoisotopic"
    hits_only: bool = False

    def __post_init__(self):
        if self.weight not in WEIGHTS:
            raise ValueError(f"weight must be one of {', '.join(WEIGHTS)}, not {self.weight!r}")
        if self.formula is not None:
            _chemdesk.Formula(self.formula)  # a formula that cannot be read fails here
        if self.mass_window is not None and self.mass_window[0] > self.mass_window[1]:
            raise ValueError(f"the mass window {self.mass_window} is empty")
        if self.query is not None:
            self.matcher()

    def matcher(self) -> Optional[_chemdesk.Matcher]:
        if self.query is None:
            return None
        return _chemdesk.Matcher(_chemdesk.Record.from_text(self.query), bonds=self.bonds)


def columns(screen: Screen) -> List[str]:
    """The columns of a screen's table, in order."""
    names = ["shard", "record", "name"]
    if screen.query is not None:
        names += ["hit", "atoms"]
    return names + ["formula", "nominal", "exact", "chemical", "monoisotopic", "ring_count"] + \
        fragment_names()


def empty_table(screen: Screen) -> pd.DataFrame:
    """A table without rows but with the columns and types of a screen's table."""
    types = {"shard": "int64", "record": "int64", "name": "object", "hit": "bool",
             "atoms": "object", "formula": "object", "nominal": "Int64", "exact": "float64",
             "chemical": "float64", "monoisotopic": "float64", "ring_count": "int64"}
    return pd.DataFrame({name: pd.Series(dtype=types.get(name, "int64"))
                         for name in columns(screen)})


def _passes(row: dict, screen: Screen, formula: Optional[_chemdesk.Formula]) -> bool:
    if formula is not None and (row["formula"] is None or
                                _chemdesk.Formula(row["formula"]) != formula):
        return False
    if screen.mass_window is not None:
        value = row[screen.weight]
        low, high = screen.mass_window
        if value is None or not low <= value <= high:
            return False
    return True


def screen_shard(path: str, screen: Screen, shard: int = 0) -> pd.DataFrame:
    """The table of one shard: a row per good record that passes the filters, in file order.

    Records are read one at a time, so a shard of any size takes the memory of one record
    plus its table rows. Records the library cannot read are left out."""
    matcher = screen.matcher()
    formula = None if screen.formula is None else _chemdesk.Formula(screen.formula)
    rows = []
    for record in _chemdesk.Reader(os.fspath(path)):
        if not record.ok:
            continue
        row = {"shard": shard, "record": record.number, "name": record.name}
        summary = record.summary()
        if not _passes(summary, screen, formula):
            continue
        if matcher is not None:
            mapping = matcher.match(record)
            if mapping is None and screen.hits_only:
                continue
            row["hit"] = mapping is not None
            row["atoms"] = " ".join(map(str, sorted(mapping))) if mapping else ""
        row.update(summary)
        rows.append(row)
    if not rows:
        return empty_table(screen)
    return pd.DataFrame(rows, columns=columns(screen)).astype(empty_table(screen).dtypes)
