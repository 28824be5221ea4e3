#!/usr/bin/python3
"""Checks that molfiles written by chemdesk read the same in RDKit and Open Babel.

Every record of the given SD files (default: the SD files of Debian's rdkit-data and the
examples) is converted by `chemdesk convert` into a molfile of its own. RDKit (python3-rdkit,
no sanitizing) and Open Babel (obabel, which rewrites the molfile so it can be read back) read
that file; their atoms (element, charge, mass number) and bonds (atom pair and type) are
compared with what `chemdesk info --json` reports for the same file.

    bench/peer_molfile_check.py path/to/chemdesk [SDFILE...]

Exit status 0 when every molfile reads the same in both peers, 1 otherwise.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

from rdkit import Chem, RDLogger

# The SD files of Debian's rdkit-data, as bench/make_sd_input.sh lists them.
RDKIT_DATA_SD = [
    "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf",
    "/usr/share/RDKit/Data/NCI/first_200.props.sdf",
    "/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf",
    "/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf",
]
DEFAULT_INPUTS = RDKIT_DATA_SD + [
    os.path.join(os.path.dirname(os.path.abspath(__file__)), "../examples/solvents.sdf"),
]
AROMATIC = 4


def records(path):
    """The records of an SD file, each with its "$$$$" line."""
    text = open(path, "rb").read().decode("latin-1")
    parts = re.split(r"(?m)^\$\$\$\$[ \t]*\r?\n?", text)
    return [part + "$$$$\n" for part in parts if part.strip()]


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, encoding="latin-1")


class Chemdesk:
    def __init__(self, binary):
        self.binary = binary
        self.nominal = {}

    def convert(self, source, target):
        return run(self.binary, "convert", source, target).returncode == 0

    def nominal_mass(self, z):
        if z not in self.nominal:
            reply = run(self.binary, "element", str(z), "--json").stdout
            self.nominal[z] = json.loads(reply)["nominal"] if reply else 0
        return self.nominal[z]

    def table(self, path):
        """Atoms as (Z, charge, isotope) with isotope 0 for the nominal mass, and bonds."""
        record = json.loads(run(self.binary, "info", path, "--json").stdout)[0]
        atoms = [(a["Z"], a["charge"], 0 if a["mass"] == self.nominal_mass(a["Z"]) else a["mass"])
                 for a in record["atoms"]]
        bonds = {}
        for i, atom in enumerate(record["atoms"], 1):
            for neighbour, bond_type in atom["neighbours"]:
                bonds.setdefault((min(i, neighbour), max(i, neighbour)), bond_type)
        return atoms, bonds


def rdkit_table(path):
    molecule = Chem.MolFromMolFile(path, sanitize=False, removeHs=False)
    if molecule is None:
        return None
    atoms = [(a.GetAtomicNum(), a.GetFormalCharge(), a.GetIsotope()) for a in molecule.GetAtoms()]
    kinds = {1.0: 1, 2.0: 2, 3.0: 3, 1.5: AROMATIC}
    bonds = {}
    for bond in molecule.GetBonds():
        i, j = bond.GetBeginAtomIdx() + 1, bond.GetEndAtomIdx() + 1
        bonds[(min(i, j), max(i, j))] = kinds.get(bond.GetBondTypeAsDouble(), 0)
    return atoms, bonds


def parse_v2000(text, symbol_to_z):
    """Atoms and bonds of a V2000 molfile as Open Babel writes it."""
    lines = text.splitlines()
    n_atoms, n_bonds = int(lines[3][0:3]), int(lines[3][3:6])
    codes = {0: 0, 1: 3, 2: 2, 3: 1, 4: 0, 5: -1, 6: -2, 7: -3}
    atoms = []
    for line in lines[4:4 + n_atoms]:
        atoms.append([symbol_to_z(line[31:34].strip()), codes.get(int(line[36:39]), 0), 0])
    bonds = {}
    for line in lines[4 + n_atoms:4 + n_atoms + n_bonds]:
        i, j, kind = int(line[0:3]), int(line[3:6]), int(line[6:9])
        bonds[(min(i, j), max(i, j))] = kind
    charges_reset = False
    for line in lines[4 + n_atoms + n_bonds:]:
        fields = line.split()
        if not line.startswith(("M  CHG", "M  ISO")):
            continue
        slot = 1 if line.startswith("M  CHG") else 2
        if slot == 1 and not charges_reset:  # M  CHG lines replace the atom block's charges
            charges_reset = True
            for atom in atoms:
                atom[1] = 0
        for k in range(3, 3 + 2 * int(fields[2]), 2):
            atoms[int(fields[k]) - 1][slot] = int(fields[k + 1])
    return [tuple(a) for a in atoms], bonds


def openbabel_table(path, symbol_to_z):
    reply = run("obabel", "-imol", path, "-omol")
    if "V2000" not in reply.stdout:
        return None
    return parse_v2000(reply.stdout, symbol_to_z)


def differences(reference, peer, aromatic_as_kekule):
    if peer is None:
        return ["not read"]
    (atoms, bonds), (peer_atoms, peer_bonds) = reference, peer
    found = []
    if atoms != peer_atoms:
        found.append("atoms differ: %s vs %s" % (atoms, peer_atoms))
    if set(bonds) != set(peer_bonds):
        found.append("bonds differ: %s" % sorted(set(bonds) ^ set(peer_bonds)))
    else:
        for pair, kind in bonds.items():
            allowed = {1, 2, AROMATIC} if kind == AROMATIC and aromatic_as_kekule else {kind}
            if peer_bonds[pair] not in allowed:
                found.append("bond %s: type %d vs %d" % (pair, kind, peer_bonds[pair]))
    return found


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    chemdesk = Chemdesk(os.path.abspath(sys.argv[1]))
    inputs = sys.argv[2:] or DEFAULT_INPUTS
    RDLogger.DisableLog("rdApp.*")
    periodic = Chem.GetPeriodicTable()

    def symbol_to_z(symbol):
        return periodic.GetAtomicNumber(symbol) if symbol not in ("*", "R", "A", "Q") else 0

    counts = {"records": 0, "written": 0, "refused": 0, "rdkit": 0, "openbabel": 0}
    problems = []
    with tempfile.TemporaryDirectory() as work:
        for path in inputs:
            for number, text in enumerate(records(path), 1):
                counts["records"] += 1
                source, target = os.path.join(work, "in.sdf"), os.path.join(work, "out.mol")
                open(source, "w", encoding="latin-1").write(text)
                if not chemdesk.convert(source, target):
                    counts["refused"] += 1
                    continue
                counts["written"] += 1
                reference = chemdesk.table(target)
                where = "%s record %d" % (os.path.basename(path), number)
                for peer, table, kekule in (("rdkit", rdkit_table(target), False),
                                            ("openbabel", openbabel_table(target, symbol_to_z),
                                             True)):
                    found = differences(reference, table, kekule)
                    if found:
                        problems.append("%s, %s: %s" % (where, peer, "; ".join(found)[:300]))
                    else:
                        counts[peer] += 1
    for problem in problems:
        print(problem)
    print("%(records)d records; chemdesk wrote %(written)d molfiles and refused %(refused)d "
          "(more than 63 atoms or unreadable); RDKit read %(rdkit)d and Open Babel %(openbabel)d "
          "of them with the same atoms and bonds" % counts)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
