#!/usr/bin/python3
"""Compares chemdesk's 2D layout with RDKit's Compute2DCoords on the same molecules.

Every record of the given SD files (default: the SD files of Debian's rdkit-data) that RDKit
reads and that has at most 63 heavy atoms goes through RDKit's SMILES and back, so nothing of
the original drawing is left, and is written into one SD file with every coordinate 0.
`chemdesk convert` lays each record out (records without coordinates get a fresh layout);
RDKit's Compute2DCoords lays out the same molecules. For both, per molecule, in bond lengths
(the mean bond of that layout): the closest approach of two atoms, and the number of pairs of
bonds that cross.

    bench/layout_vs_rdkit.py path/to/chemdesk [SDFILE...]

Exit status 0 when chemdesk keeps every pair of atoms at least 0.4 bond lengths apart and has
no more crossing bonds in total than RDKit, 1 otherwise.
"""
import math
import os
import subprocess
import sys
import tempfile
import time

from rdkit import Chem, RDLogger
from rdkit.Chem import rdDepictor

from peer_molfile_check import RDKIT_DATA_SD

MAX_ATOMS = 63
MIN_DISTANCE = 0.4


def molecules(paths):
    """(label, molecule without coordinates) for every usable record."""
    for path in paths:
        for index, mol in enumerate(Chem.SDMolSupplier(path), start=1):
            if mol is None:
                continue
            mol = Chem.MolFromSmiles(Chem.MolToSmiles(Chem.RemoveHs(mol)))
            if mol is None or not 0 < mol.GetNumAtoms() <= MAX_ATOMS:
                continue
            yield f"{os.path.basename(path)}#{index}", mol


def flat_molblock(mol):
    """The molfile of mol with every coordinate 0."""
    flat = Chem.Mol(mol)
    flat.RemoveAllConformers()
    flat.AddConformer(Chem.Conformer(flat.GetNumAtoms()), assignId=True)
    return Chem.MolToMolBlock(flat)


def points_of(mol):
    conf = mol.GetConformer()
    return [(conf.GetAtomPosition(i).x, conf.GetAtomPosition(i).y) for i in range(mol.GetNumAtoms())]


def crosses(p, q, r, s):
    def side(a, b, c):
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])

    d1, d2, d3, d4 = side(p, q, r), side(p, q, s), side(r, s, p), side(r, s, q)
    return d1 * d2 < 0 and d3 * d4 < 0


def quality(bonds, points):
    """(closest approach, crossing bond pairs) in bond lengths."""
    mean = sum(math.dist(points[a], points[b]) for a, b in bonds) / len(bonds) if bonds else 1.0
    mean = mean or 1.0
    closest = min((math.dist(points[i], points[k]) / mean
                   for i in range(len(points)) for k in range(i + 1, len(points))), default=math.inf)
    crossing = sum(crosses(points[a], points[b], points[c], points[d])
                   for n, (a, b) in enumerate(bonds) for c, d in bonds[n + 1:]
                   if len({a, b, c, d}) == 4)
    return closest, crossing


def chemdesk_layouts(chemdesk, mols):
    """chemdesk's layouts of mols, and the seconds convert took."""
    with tempfile.TemporaryDirectory() as work:
        flat, laid = os.path.join(work, "flat.sdf"), os.path.join(work, "laid.sdf")
        with open(flat, "w") as out:
            for mol in mols:
                out.write(flat_molblock(mol) + "$$$$\n")
        start = time.perf_counter()
        subprocess.run([chemdesk, "convert", flat, laid], check=True, stdout=subprocess.DEVNULL)
        seconds = time.perf_counter() - start
        laid_out = [points_of(m) for m in Chem.SDMolSupplier(laid, sanitize=False, removeHs=False)]
    return laid_out, seconds


def rdkit_layouts(mols):
    start = time.perf_counter()
    laid_out = []
    for mol in mols:
        copy = Chem.Mol(mol)
        rdDepictor.Compute2DCoords(copy)
        laid_out.append(points_of(copy))
    return laid_out, time.perf_counter() - start


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    RDLogger.DisableLog("rdApp.*")
    labelled = list(molecules(sys.argv[2:] or RDKIT_DATA_SD))
    mols = [mol for _, mol in labelled]
    ours, our_seconds = chemdesk_layouts(sys.argv[1], mols)
    theirs, their_seconds = rdkit_layouts(mols)
    totals = {"chemdesk": [math.inf, 0, 0], "RDKit": [math.inf, 0, 0]}
    for (label, mol), our_points, their_points in zip(labelled, ours, theirs):
        bonds = [(b.GetBeginAtomIdx(), b.GetEndAtomIdx()) for b in mol.GetBonds()]
        for name, points in (("chemdesk", our_points), ("RDKit", their_points)):
            closest, crossing = quality(bonds, points)
            total = totals[name]
            total[0] = min(total[0], closest)
            total[1] += crossing
            total[2] += closest < MIN_DISTANCE
            if name == "chemdesk" and (closest < MIN_DISTANCE or crossing > quality(bonds, their_points)[1]):
                print(f"{label}: closest {closest:.2f}, {crossing} crossing  {Chem.MolToSmiles(mol)}")
    print(f"{len(mols)} molecules of at most {MAX_ATOMS} atoms")
    for name, seconds in (("chemdesk", our_seconds), ("RDKit", their_seconds)):
        closest, crossing, crowded = totals[name]
        print(f"{name:9} closest approach {closest:.2f} bond lengths, {crowded} molecules closer "
              f"than {MIN_DISTANCE}, {crossing} crossing bond pairs, {seconds:.2f} s")
    ok = totals["chemdesk"][2] == 0 and totals["chemdesk"][1] <= totals["RDKit"][1]
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
