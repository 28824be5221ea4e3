#!/usr/bin/python3
"""Does render draw MDL records the same way up as RDKit does?

For every record of an SD file that both read, take each atom's pixel position in chemdesk's
drawing (render_orientation, y up as render draws MDL files) and in RDKit's depiction of the same
coordinates (MolDraw2DCairo), and compare the sign of each atom's pixel y (and x) relative to the
first atom's (positions within a pixel count as level). Prints the counts and each
disagreement; exits 1 when any sign disagrees.

usage: render_orientation.py PATH/TO/render_orientation [FILE.sdf] [--y-down]
(--y-down: chemdesk's picture as render --y-down draws it, for comparison)
"""
import subprocess
import sys
from collections import defaultdict

from rdkit import Chem, RDLogger
from rdkit.Chem.Draw import rdMolDraw2D

DEFAULT_SD = "/usr/share/RDKit/Data/NCI/first_200.props.sdf"


def chemdesk_pixels(command):
    """{record: {file atom: (x, y)}} from the helper's output."""
    out = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    pixels = defaultdict(dict)
    for line in out.splitlines():
        record, atom, x, y = line.split()
        pixels[int(record)][int(atom)] = (float(x), float(y))
    return pixels


def rdkit_pixels(mol):
    """{file atom: (x, y)} of RDKit's drawing of the file's own coordinates."""
    drawer = rdMolDraw2D.MolDraw2DCairo(600, 400)
    drawer.drawOptions().prepareMolsBeforeDrawing = False
    drawer.DrawMolecule(mol)
    drawer.FinishDrawing()
    return {a + 1: tuple(drawer.GetDrawCoords(a)) for a in range(mol.GetNumAtoms())}


def sign(value, tolerance=1.0):
    return 0 if abs(value) < tolerance else (1 if value > 0 else -1)


def main():
    args = [arg for arg in sys.argv[1:] if arg != "--y-down"]
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    path = args[1] if len(args) == 2 else DEFAULT_SD
    RDLogger.DisableLog("rdApp.*")
    ours = chemdesk_pixels([args[0], path] + (["--y-down"] if "--y-down" in sys.argv else []))
    counts = defaultdict(int)
    supplier = Chem.SDMolSupplier(path, sanitize=False, removeHs=False)
    for index, mol in enumerate(supplier, start=1):
        if mol is None or index not in ours or mol.GetNumConformers() == 0:
            continue
        mol.UpdatePropertyCache(strict=False)
        Chem.FastFindRings(mol)
        theirs = rdkit_pixels(mol)
        mine = ours[index]
        if 1 not in mine:
            continue
        counts["records"] += 1
        for atom, (x, y) in mine.items():
            if atom == 1:
                continue
            for axis, ours_d, theirs_d in (
                ("y", y - mine[1][1], theirs[atom][1] - theirs[1][1]),
                ("x", x - mine[1][0], theirs[atom][0] - theirs[1][0]),
            ):
                a, b = sign(ours_d), sign(theirs_d)
                if a == 0 or b == 0:
                    counts[axis + " level with the first atom"] += 1
                elif a == b:
                    counts[axis + " same side"] += 1
                else:
                    counts[axis + " opposite side"] += 1
                    print(index, atom, axis, ours_d, theirs_d, file=sys.stderr)
    for key in sorted(counts):
        print(f"{key}: {counts[key]}")
    return 1 if counts["y opposite side"] or counts["x opposite side"] else 0


if __name__ == "__main__":
    sys.exit(main())
