"""chemdesk for Python: element data, sum formulas, structure records, substructure search
and drawing over the chemdesk C++ library.

    >>> import chemdesk
    >>> for record in chemdesk.Reader("solvents.sdf"):
    ...     print(record.name, record.formula, record.monoisotopic)

Structures come as :class:`Record` objects read by :class:`Reader` from any supported file
(molfile V2000/V3000, SD, CTab block, CONTAB, CTABG; gzip inflated), from bytes or from a
binary stream. :class:`Matcher` searches them for a query structure, :class:`Formula` parses
and weighs sum formulas, and :func:`mass_search` lists the formulas of a mass. Records and
formulas draw themselves (``png()``, ``svg()``), so a notebook shows them as pictures.
"""

from __future__ import annotations

import os
from typing import Iterable, Iterator, Optional, Sequence, Tuple, Union

from ._chemdesk import (
    Atom,
    Bond,
    ConvertError,
    DrawStyle,
    Formula,
    InOutError,
    MassSearch,
    Matcher,
    Reader,
    Record,
    Target,
    Writer,
    atomic_number,
    cas_valid,
    chemical_weight,
    compress_name,
    decompress_name,
    edx_lines,
    edx_lines_between,
    element,
    format_cas,
    isotope_mass,
    parse_cas,
    symbol,
)
from . import _chemdesk

__all__ = [
    "Atom", "Bond", "ConvertError", "DrawStyle", "Formula", "InOutError", "MassSearch",
    "Matcher", "Reader", "Record", "Target", "Writer", "atomic_number", "cas_valid",
    "chemical_weight", "compress_name", "decompress_name", "edx_lines", "edx_lines_between",
    "element", "format_cas", "grid_png", "grid_svg", "isotope_mass", "mass_search",
    "parse_cas", "read", "read_first", "symbol", "write",
]

Source = Union[str, os.PathLike, bytes]
Bound = Tuple[Union[int, str], int, int]


def read(source: Source, format: Optional[str] = None, *, fold_hydrogens: bool = False,
         strict: bool = False) -> Iterator[Record]:
    """The good records of a file, bytes or binary stream, one at a time.

    A record the library cannot read is skipped, or raises ``ValueError`` naming it when
    ``strict`` is true. Iterate :class:`Reader` directly to see bad records too."""
    for record in Reader(source, format, fold_hydrogens=fold_hydrogens):
        if record.ok:
            yield record
        elif strict:
            raise ValueError(f"record {record.number}: {record.error}")


def read_first(source: Source, format: Optional[str] = None) -> Record:
    """The first good record of a file, bytes or stream; ``ValueError`` when there is none."""
    for record in read(source, format):
        return record
    raise ValueError(f"{source!r} holds no structure that can be read")


def write(dest, records: Iterable[Record], format: str = "sdf",
          version: Optional[str] = None) -> int:
    """Writes records to a path (``.gz`` compressed) or binary stream; returns how many."""
    with Writer(dest, format, version) as writer:
        for record in records:
            writer.write(record)
        return writer.written


def mass_search(mass: float, elements: Sequence[Bound], *, tolerance: float = 0.05,
                exact: bool = False, plausible: bool = False) -> MassSearch:
    """The formulas whose nominal mass is round(mass), or whose exact mass lies within
    ``tolerance`` of it (``exact=True``), over ``elements``: (element, lowest, highest count)
    with the element as an atomic number, a symbol, 'D' or an isotope such as '13C'."""
    return MassSearch(mass, list(elements), tolerance=tolerance, exact=exact,
                      plausible=plausible)


def grid_png(records: Sequence[Record], cols: int = 4, cell: Tuple[int, int] = (300, 200),
             legends: Optional[Sequence[str]] = None, **style) -> bytes:
    """The records side by side in one PNG picture, each with its legend (its name unless
    ``legends`` says otherwise); ``style`` takes the keywords of :class:`DrawStyle`."""
    return _chemdesk.grid_png(list(records), cols, cell, _legends(legends), DrawStyle(**style))


def grid_svg(records: Sequence[Record], cols: int = 4, cell: Tuple[int, int] = (300, 200),
             legends: Optional[Sequence[str]] = None, **style) -> str:
    """The same grid as :func:`grid_png`, as SVG text."""
    return _chemdesk.grid_svg(list(records), cols, cell, _legends(legends), DrawStyle(**style))


def _legends(legends: Optional[Sequence[str]]) -> Optional[list]:
    return None if legends is None else [str(text) for text in legends]


def _record_png(self: Record, width: int = 300, height: int = 200, **style) -> bytes:
    """The structure as PNG bytes; ``style`` takes the keywords of :class:`DrawStyle`."""
    return _chemdesk.draw_png(self, width, height, DrawStyle(**style))


def _record_svg(self: Record, width: int = 300, height: int = 200, **style) -> str:
    """The structure as SVG text; ``style`` takes the keywords of :class:`DrawStyle`."""
    return _chemdesk.draw_svg(self, width, height, DrawStyle(**style))


def _formula_png(self: Formula, font_size: int = 14, background: int = 0xFFFFFF,
                 color: int = 0x000000) -> bytes:
    """The formula with subscript counts and superscript mass numbers as PNG bytes."""
    return _chemdesk.formula_png(self, font_size, background, color)


def _picture_or_none(draw):
    # Jupyter asks every representation; a record that cannot be drawn shows as text.
    def represent(self):
        try:
            return draw(self)
        except ValueError:
            return None
    return represent


Record.png = _record_png
Record.svg = _record_svg
Record._repr_png_ = _picture_or_none(_record_png)
Record._repr_svg_ = _picture_or_none(_record_svg)
Formula.png = _formula_png
Formula._repr_png_ = _picture_or_none(_formula_png)
