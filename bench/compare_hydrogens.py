#!/usr/bin/python3
"""Hydrogen counts and formulas of chemdesk against RDKit, atom by atom.

For every record that chemdesk reads, the hydrogen count of each atom other than hydrogen
(`chemdesk info --all --json`, "hydrogens") is compared with RDKit's GetTotalNumHs, stored
hydrogens included, after RDKit's default sanitization; the record's formula is compared with
rdMolDescriptors.CalcMolFormula by element counts (RDKit's charge suffix, chemdesk's isotope
entries and the order of the elements left aside). The inputs:

  sd      the five SD files of Debian's rdkit-data (as bench/make_sd_input.sh lists them)
  nci     NCI's first_5K.smi from rdkit-data, each SMILES written as a molfile by RDKit
  cases   the small ions and unusual valences of CASES below, written as molfiles by RDKit

Every disagreement is classed by element, charge, the bond types to its neighbours, stored
hydrogens and radical electrons, and tagged with the valence convention of docs/guide.md that
explains it, or "fault". Formula disagreements take the tags of their record's atoms.

    bench/compare_hydrogens.py CHEMDESK [--inputs sd nci cases] [--all]

Exit status 1 when a disagreement is tagged "fault", else 0.
"""
import argparse
import collections
import os
import re
import sys
import tempfile

from rdkit import Chem, RDLogger, rdBase
from rdkit.Chem import rdMolDescriptors

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare_results import ChemdeskSide, RDKitSide  # noqa: E402
from peer_molfile_check import RDKIT_DATA_SD, records  # noqa: E402

NCI_SMILES = "/usr/share/RDKit/Data/NCI/first_5K.smi"

# Ions, charged atoms and valences that the real files seldom hold, each as (SMILES, Kekule):
# with Kekule false the molfile keeps aromatic bonds (type 4).
CASES = [
    # metal cations and salts
    ("[Na+].[Cl-]", True), ("[Zn+2]", True), ("[Fe+3]", True), ("[K+].[OH-]", True),
    ("[Cu+2].[O-]S([O-])(=O)=O", True), ("C[Hg+]", True), ("[Li+].[AlH4-]", True),
    # carbon, silicon and germanium ions
    ("C[C+](C)C", True), ("[CH3+]", True), ("[CH3-]", True), ("C[C-](C)C", True),
    ("[C-]#N", True), ("[C-]#[O+]", True), ("C[Si+](C)C", True), ("C[Ge-](C)C", True),
    # nitrogen
    ("C[N+](C)(C)C", True), ("C[NH+](C)C", True), ("[NH4+]", True), ("C[N-]C", True),
    ("[N-]=[N+]=[N-]", True), ("C[N+]#N", True), ("C[N+](=O)[O-]", True),
    ("C[N+]#[C-]", True), ("C[N+](C)(C)[O-]", True), ("c1cc[nH+]cc1", True), ("C#N", True),
    ("C[N+](C)(C)C.[C-]#N", True),
    # oxygen and the chalcogens
    ("C[O+](C)C", True), ("[OH3+]", True), ("C[O-]", True), ("[O-2]", True),
    ("C[S+](C)C", True), ("C[S-]", True), ("CS(C)=O", True), ("CS(=O)(=O)C", True),
    ("FS(F)(F)(F)(F)F", True), ("C[SH](C)C", True), ("C[SH](=O)=O", True), ("[SeH2]", True),
    ("C[Se-]", True), ("[TeH2]", True),
    # phosphorus, arsenic, boron
    ("C[P+](C)(C)C", True), ("[PH4+]", True), ("O=P(O)(O)O", True), ("O=[PH](O)O", True),
    ("ClP(Cl)(Cl)(Cl)Cl", True), ("C[P-]C", True), ("[AsH3]", True), ("C[As+](C)(C)C", True),
    ("[BH4-]", True), ("C[B-](C)(C)C", True), ("F[B-](F)(F)F", True), ("C[B+]C", True),
    ("OB(O)O", True),
    # halogens
    ("C[Cl+]C", True), ("[O-][Cl+3]([O-])([O-])[O-]", True), ("OCl(=O)(=O)=O", True),
    ("[I-].[I]I", True), ("FI(F)F", True), ("C[I+]C", True),
    # radicals
    ("[CH3]", True), ("C[O]", True), ("[N]=O", True), ("C[CH]C", True),
    # aromatic bonds as written
    ("c1ccccc1", False), ("c1ccoc1", False), ("c1ccsc1", False), ("c1cc[nH+]cc1", False),
    ("c1cc[cH-]c1", False),
    # hydrogen itself
    ("[H+]", True), ("[H-].[Na+]", True), ("[HH]", True),
]

# chemdesk's valence table: elements outside it get no implicit hydrogen.
VALENCE_TABLE = {1, 5, 6, 7, 8, 9, 14, 15, 16, 17, 32, 35, 53}
AROMATIC = 4


class Atom:
    """One atom of a record as both sides see it: chemdesk's entry, count and neighbour entries
    with their bond types, and RDKit's atom."""

    def __init__(self, entry, hydrogens, neighbours, peer):
        self.z, self.symbol, self.charge = entry["Z"], entry["symbol"], entry["charge"]
        self.bonds = sorted(kind for _, kind in neighbours)
        self.stored = sum(other["Z"] == 1 for other, _ in neighbours)
        self.ours = hydrogens
        self.theirs = peer.GetTotalNumHs(includeNeighbors=True)
        self.radicals = peer.GetNumRadicalElectrons()

    def convention(self):
        """The documented valence convention that explains the disagreement, or "fault"."""
        if self.radicals and self.ours - self.theirs == self.radicals:
            return "radical electrons are not held"
        if self.ours == self.stored and self.theirs > self.ours:
            return ("one valence per element" if self.z in VALENCE_TABLE
                    else "element outside the valence table")
        return "fault"

    def key(self):
        charge = "%+d" % self.charge if self.charge else "0"
        bonds = " ".join("ar" if kind == AROMATIC else str(kind) for kind in self.bonds) or "-"
        extra = "".join([", %d stored H" % self.stored if self.stored else "",
                         ", %d radical e" % self.radicals if self.radicals else ""])
        return "%-2s charge %-2s bonds [%s]%s: chemdesk %d, RDKit %d" % (
            self.symbol, charge, bonds, extra, self.ours, self.theirs)


def element_counts(formula):
    """Element counts of a formula text: "C7 H6 O2", "C6 C1 H4" or "C4H9+"."""
    counts = collections.Counter()
    for symbol, count in re.findall(r"([A-Z][a-z]?)(\d*)", re.sub(r"[+-]\d*$", "", formula)):
        counts[symbol] += int(count or 1)
    return counts


def molfiles_from_smiles(entries):
    """RDKit's molfile of every (SMILES, Kekule, name) it reads, as SD records."""
    texts = []
    for smiles, kekule, name in entries:
        molecule = Chem.MolFromSmiles(smiles)
        if molecule is not None:
            molecule.SetProp("_Name", name)
            texts.append(Chem.MolToMolBlock(molecule, kekulize=kekule) + "$$$$\n")
    return texts


def input_sets(chosen):
    """(name, SD records) of the chosen inputs."""
    sets = []
    if "sd" in chosen:
        sets += [(os.path.basename(path), records(path)) for path in RDKIT_DATA_SD]
    if "nci" in chosen:
        with open(NCI_SMILES) as lines:
            entries = [(line.split()[0], True, "NSC " + line.split()[1]) for line in lines
                       if line.strip()]
        sets.append((os.path.basename(NCI_SMILES), molfiles_from_smiles(entries)))
    if "cases" in chosen:
        sets.append(("cases", molfiles_from_smiles((smiles, kekule, smiles)
                                                    for smiles, kekule in CASES)))
    return sets


class Tally:
    """The disagreement classes over all inputs."""

    def __init__(self):
        self.atom_classes = collections.defaultdict(list)  # (tag, key) -> places
        self.formula_classes = collections.defaultdict(list)  # tags -> places
        self.refusals = collections.defaultdict(list)  # RDKit's reason -> places

    def compare_record(self, where, table, peer, counts):
        entries = table["atoms"]

        def neighbours(entry):
            return [(entries[n - 1], kind) for n, kind in entry["neighbours"]
                    if 1 <= n <= len(entries)]

        tags = set()
        for i, entry in enumerate(entries):
            if entry["Z"] == 1:
                continue
            atom = Atom(entry, table["hydrogens"][i], neighbours(entry), peer.mol.GetAtomWithIdx(i))
            counts["atoms"] += 1
            if atom.ours != atom.theirs:
                counts["atoms differing"] += 1
                tags.add(atom.convention())
                self.atom_classes[atom.convention(), atom.key()].append(where)
        theirs = rdMolDescriptors.CalcMolFormula(peer.mol)
        if table["formula"] is None:
            tags.add("more than 20 kinds")
        elif element_counts(table["formula"]) == element_counts(theirs):
            counts["formula equal"] += 1
            return
        if any(e["Z"] == 1 and all(other["Z"] == 1 for other, _ in neighbours(e))
               for e in entries):
            tags.add("hydrogen bonded to no other element")
        self.formula_classes[" + ".join(sorted(tags)) or "fault"].append(
            "%s: %s, RDKit %s" % (where, table["formula"], theirs))

    def faults(self):
        return (any(tag == "fault" for tag, _ in self.atom_classes)
                or any("fault" in tags.split(" + ") for tags in self.formula_classes))


def compare_input(binary, name, texts, tally):
    """Compares the records of one input; their counts."""
    with tempfile.NamedTemporaryFile("w", suffix=".sdf", encoding="latin-1") as sd:
        sd.writelines(texts)
        sd.flush()
        ours = ChemdeskSide(binary, sd.name, [])
    counts = collections.Counter(records=len(texts))
    for number, text in enumerate(texts, 1):
        if not ours.read(number):
            counts["chemdesk refused"] += 1
            continue
        title = text.split("\n", 1)[0].strip()
        where = "%s record %d%s" % (name, number, " (%s)" % title if title else "")
        peer = RDKitSide(text)
        if peer.mol is None:
            counts["RDKit refused"] += 1
            tally.refusals[peer.refusal].append(where)
            continue
        counts["compared"] += 1
        tally.compare_record(where, ours.tables[number], peer, counts)
    return counts


def print_classes(title, classes, show_all):
    print(title)
    for label, places in sorted(classes.items(), key=lambda item: (-len(item[1]), item[0])):
        print("  %5d  %s" % (len(places), label))
        for place in places if show_all else places[:1]:
            print("           " + place)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("chemdesk")
    parser.add_argument("--inputs", nargs="+", choices=["sd", "nci", "cases"],
                        default=["sd", "nci", "cases"])
    parser.add_argument("--all", action="store_true", help="list every place, not only the first")
    args = parser.parse_args()
    RDLogger.DisableLog("rdApp.*")

    print("Hydrogen counts and formulas, chemdesk against RDKit %s" % rdBase.rdkitVersion)
    tally = Tally()
    for name, texts in input_sets(args.inputs):
        counts = compare_input(os.path.abspath(args.chemdesk), name, texts, tally)
        print("  %-20s %4d records, chemdesk refused %d, RDKit refused %d; %5d atoms compared, "
              "%d differ; formula equal on %d of %d" % (
                  name, counts["records"], counts["chemdesk refused"], counts["RDKit refused"],
                  counts["atoms"], counts["atoms differing"], counts["formula equal"],
                  counts["compared"]))
    atom_classes = {"%-36s %s" % (tag, key): places
                    for (tag, key), places in tally.atom_classes.items()}
    print_classes("Atoms whose hydrogen count differs, by class:", atom_classes, args.all)
    print_classes("Records whose formula differs, by the classes of their atoms:",
                  tally.formula_classes, args.all)
    print_classes("Records RDKit refuses (not compared):", tally.refusals, args.all)
    sys.exit(1 if tally.faults() else 0)


if __name__ == "__main__":
    main()
