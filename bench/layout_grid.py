#!/usr/bin/python3
"""Draws twenty molecules of Debian's rdkit-data as chemdesk lays them out (the README picture).

The molecules go through RDKit's SMILES, so their files' drawings are gone, into one SD file
with every coordinate 0; `chemdesk grid` lays each out and draws the grid.

    bench/layout_grid.py path/to/chemdesk [OUT.png]   (default docs/layout_grid.png)
"""
import os
import subprocess
import sys
import tempfile

from rdkit import Chem, RDLogger

SOURCE = "/usr/share/RDKit/Data/NCI/first_200.props.sdf"
# Records picked for variety: fused and bridged rings, spiro centres, chains and salts.
PICKS = 20
MIN_ATOMS, MAX_ATOMS = 12, 40


def flat_record(mol, name):
    flat = Chem.Mol(mol)
    flat.RemoveAllConformers()
    flat.AddConformer(Chem.Conformer(flat.GetNumAtoms()), assignId=True)
    flat.SetProp("_Name", name)
    return Chem.MolToMolBlock(flat) + "$$$$\n"


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "docs", "layout_grid.png")
    RDLogger.DisableLog("rdApp.*")
    records = []
    for index, mol in enumerate(Chem.SDMolSupplier(SOURCE), start=1):
        if mol is None or len(records) == PICKS:
            continue
        mol = Chem.MolFromSmiles(Chem.MolToSmiles(Chem.RemoveHs(mol)))
        if mol is not None and MIN_ATOMS <= mol.GetNumAtoms() <= MAX_ATOMS and mol.GetRingInfo().NumRings():
            records.append(flat_record(mol, f"NCI record {index}"))
    with tempfile.TemporaryDirectory() as work:
        flat = os.path.join(work, "flat.sdf")
        with open(flat, "w") as sd:
            sd.writelines(records)
        subprocess.run([sys.argv[1], "grid", flat, "-o", out, "--cols", "5", "--cell", "260x200"],
                       check=True)
    print(f"{len(records)} molecules drawn into {out}")


if __name__ == "__main__":
    main()
