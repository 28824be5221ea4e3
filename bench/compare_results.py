#!/usr/bin/python3
"""Differential check of chemdesk against RDKit, molecule by molecule.

For every record of an SD file that both read, it compares the heavy-atom element counts, the
hydrogen count of the formula, the smallest set of smallest rings (count and sizes) and the
substructure hits of the three benchmark queries (the molfiles in bench/data): by elements only,
against RDKit's any-bond SMARTS, and with bond types, against RDKit's query read from the
molfile. chemdesk's side comes from its command-line tool (`chemdesk info --all --json` and
`chemdesk search --json [--bonds]`), RDKit's from python3-rdkit. The disagreements are printed
grouped by their reason class:

  cage ring sets            chemdesk gives every smallest ring of a cage, more than the cycle
                            rank, of which RDKit's set is a part
  valence model             hydrogen counts differ (each side's implicit hydrogens; atom by
                            atom, bench/compare_hydrogens.py), or RDKit refuses the record's
                            valences
  aromaticity in the input  hits with bond types differ where the file's Kekule bonds lie in a
                            ring RDKit perceives as aromatic
  other                     anything else

    bench/compare_results.py CHEMDESK SDFILE [--common OUT] [--all]

--common OUT writes the records that both read, unchanged, to OUT (the benchmarks' input);
--all lists every disagreement instead of the first few of each class. Exit status 1 when a
disagreement falls in no known class ("other"), else 0.
"""
import argparse
import collections
import json
import os
import re
import subprocess
import sys

from rdkit import Chem, RDLogger, rdBase
from rdkit.Chem import Descriptors

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from peer_molfile_check import records, run  # noqa: E402  (the same SD record splitting)

Query = collections.namedtuple("Query", "name path smarts")

CLASSES = ["cage ring sets", "valence model", "aromaticity in the input", "other"]
SHOWN_PER_CLASS = 8


def benchmark_queries():
    """The queries as substruct_queries.h lists them for the benchmarks."""
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "substruct_queries.h")) as header:
        entries = re.findall(r'\{"([^"]+)", "([^"]+)", "([^"]+)"\}', header.read())
    return [Query(name, os.path.join(here, "data", file), smarts) for name, file, smarts in entries]


class ChemdeskSide:
    """chemdesk's view of every record, from its command-line tool."""

    def __init__(self, binary, path, queries):
        self.tables = {r["record"]: r for r in json.loads(run(binary, "info", path, "--all",
                                                                "--json").stdout)}
        self.hits = {}
        for query in queries:
            for bonds in (False, True):
                reply = run(binary, "search", query.path, path, "--json",
                            *(["--bonds"] if bonds else []))
                self.hits[query.name, bonds] = {hit["record"]: hit["atoms"]
                                                for hit in json.loads(reply.stdout or "[]")}

    def read(self, number):
        table = self.tables.get(number)
        return table is not None and table["ok"]

    def hydrogens(self, number):
        """The formula's hydrogen count; None when the formula has too many kinds to print."""
        formula = self.tables[number]["formula"]
        if formula is None:
            return None
        found = re.search(r"(?:^| )H(\d*)(?: |$)", formula)
        return (int(found.group(1) or 1) if found else 0)

    def heavy_atoms(self, number):
        return collections.Counter(a["Z"] for a in self.tables[number]["atoms"] if a["Z"] != 1)

    def ring_sizes(self, number):
        return sorted(len(ring) for ring in self.tables[number]["rings"])


class RDKitSide:
    """RDKit's view of one record: read unsanitised (atoms and rings as stored) and sanitised
    (implicit hydrogens, aromaticity) for the formula and the substructure queries."""

    def __init__(self, text):
        self.raw = Chem.MolFromMolBlock(text, sanitize=False, removeHs=False)
        self.mol, self.refusal = None, None
        if self.raw is None:
            self.refusal = "unreadable"
            return
        mol = Chem.Mol(self.raw)
        try:
            Chem.SanitizeMol(mol)
            self.mol = mol
        except Exception as error:  # RDKit raises its own exception types here
            self.refusal = str(error).splitlines()[0]

    def heavy_atoms(self):
        return collections.Counter(a.GetAtomicNum() for a in self.raw.GetAtoms()
                                   if a.GetAtomicNum() != 1)

    def hydrogens(self):
        return sum(a.GetTotalNumHs() + (a.GetAtomicNum() == 1) for a in self.mol.GetAtoms())

    def ring_sizes(self):
        return sorted(len(ring) for ring in Chem.GetSSSR(self.raw))

    def cycle_rank(self):
        pieces = len(Chem.GetMolFrags(self.raw))
        return self.raw.GetNumBonds() - self.raw.GetNumAtoms() + pieces

    def aromatic_among(self, atoms):
        """True when a bond between two of the atoms (0-based) is aromatic in RDKit's model."""
        chosen = set(atoms)
        return any(b.GetIsAromatic() for b in self.mol.GetBonds()
                   if b.GetBeginAtomIdx() in chosen and b.GetEndAtomIdx() in chosen)


def compare(number, ours, theirs, queries):
    """The disagreements of one record as (class, description) pairs."""
    found = []
    if theirs.mol is None:
        return [("valence model", "RDKit refuses it: " + theirs.refusal)]
    if ours.heavy_atoms(number) != theirs.heavy_atoms():
        found.append(("other", "heavy atoms %s, RDKit %s" % (
            dict(ours.heavy_atoms(number)), dict(theirs.heavy_atoms()))))
    hydrogens = ours.hydrogens(number)
    if hydrogens is not None and hydrogens != theirs.hydrogens():
        found.append(("valence model", "H%d, RDKit H%d" % (hydrogens, theirs.hydrogens())))
    sizes, peer_sizes = ours.ring_sizes(number), theirs.ring_sizes()
    if sizes != peer_sizes:
        contained = not (collections.Counter(peer_sizes) - collections.Counter(sizes))
        cage = len(sizes) > theirs.cycle_rank() and contained
        found.append(("cage ring sets" if cage else "other",
                      "rings %s, RDKit %s, cycle rank %d" % (sizes, peer_sizes,
                                                             theirs.cycle_rank())))
    for query, smarts, molfile in queries:
        for bonds, pattern in ((False, smarts), (True, molfile)):
            our_match = ours.hits[query.name, bonds].get(number)
            their_match = theirs.mol.GetSubstructMatch(pattern)
            if (our_match is not None) == bool(their_match):
                continue
            matched = [a - 1 for a in our_match] if our_match else list(their_match)
            aromatic = bonds and theirs.aromatic_among(matched)
            found.append(("aromaticity in the input" if aromatic else "other",
                          "%s (%s): %s" % (query.name, "bond types" if bonds else "elements",
                                           "only chemdesk" if our_match else "only RDKit")))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("chemdesk")
    parser.add_argument("sdfile")
    parser.add_argument("--common", metavar="OUT")
    parser.add_argument("--all", action="store_true")
    args = parser.parse_args()
    RDLogger.DisableLog("rdApp.*")

    texts = records(args.sdfile)
    ours = ChemdeskSide(os.path.abspath(args.chemdesk), args.sdfile, benchmark_queries())
    queries = [(q, Chem.MolFromSmarts(q.smarts), Chem.MolFromMolFile(q.path))
               for q in benchmark_queries()]
    by_class = collections.defaultdict(list)
    common, refused_by_us, refused_by_rdkit = [], 0, 0
    for number, text in enumerate(texts, 1):
        theirs = RDKitSide(text)
        if not ours.read(number):
            refused_by_us += 1
            continue
        name = text.split("\n", 1)[0].strip()
        where = "record %d" % number + (" (%s)" % name if name else "")
        for reason, what in compare(number, ours, theirs, queries):
            by_class[reason].append("%s: %s" % (where, what))
        if theirs.mol is None:
            refused_by_rdkit += 1
        else:
            common.append(text)

    print("Differential check, chemdesk against RDKit %s, %s: %d records; chemdesk refused %d "
          "(more than 63 atoms or unreadable), RDKit %d of the rest; %d read by both" % (
              rdBase.rdkitVersion, os.path.basename(args.sdfile), len(texts), refused_by_us,
              refused_by_rdkit, len(common)))
    for reason in CLASSES:
        listed = by_class.get(reason, [])
        print("  %-26s %d" % (reason, len(listed)))
        shown = listed if args.all else listed[:SHOWN_PER_CLASS]
        for line in shown:
            print("      " + line)
        if len(shown) < len(listed):
            print("      ... and %d more (--all lists them)" % (len(listed) - len(shown)))
    if args.common:
        with open(args.common, "w", encoding="latin-1") as out:
            out.writelines(common)
    sys.exit(1 if by_class.get("other") else 0)


if __name__ == "__main__":
    main()
