#!/usr/bin/python3
"""Canonical SMILES, SMILES reading and canonical stability of chemdesk against RDKit.

Over every record of the SD files of Debian's rdkit-data that chemdesk reads (63 atoms at most):

  canonical   chemdesk's canonical SMILES, read by RDKit, gives RDKit's canonical isomeric SMILES
              of the original record; disagreements are sorted into named classes and counted
  reading     RDKit's SMILES of the record, read by chemdesk, gives RDKit's formula and the
              hydrogen count of every atom
  renumber    twenty random renumberings of each record (molfiles written by RDKit) give one
              chemdesk SMILES
  aromatic    `search --aromatic` with the three bench queries gives the records RDKit's aromatic
              SMARTS equivalents of them hit
  inchi       `info --identifiers` gives the standard InChI Open Babel gives (Debian's RDKit is
              built without InChI; both peers use the IUPAC library underneath)

    bench/smiles_vs_rdkit.py path/to/chemdesk [--renumberings N] [--show K] [SDFILE...]

Prints the figures; exit status 0 when every record agrees, 1 otherwise.
"""
import argparse
import collections
import json
import os
import random
import re
import subprocess
import sys
import tempfile

from rdkit import Chem, RDLogger
from rdkit.Chem import rdMolDescriptors

from peer_molfile_check import RDKIT_DATA_SD


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, encoding="latin-1")


def chemdesk_smiles(binary, path):
    """{record number: SMILES} for the records chemdesk reads."""
    reply = run(binary, "smiles", "--fold-h", path)
    failed = {int(n) for n in re.findall(r"record (\d+)", reply.stderr)}
    numbers = (n for n in range(1, 10**9) if n not in failed)
    return {next(numbers): line.split(" ")[0] for line in reply.stdout.splitlines()}


def rdkit_records(path):
    supplier = Chem.SDMolSupplier(path)
    return [mol for mol in supplier]


def held_records(files):
    """(file name, record number, molecule) of every record RDKit reads that fits 63 atoms."""
    for path in files:
        for number, mol in enumerate(rdkit_records(path), 1):
            if mol is not None and mol.GetNumAtoms() <= 63:
                yield os.path.basename(path), number, mol


def canonical(smiles, isomeric=True):
    mol = Chem.MolFromSmiles(smiles)
    return None if mol is None else Chem.MolToSmiles(mol, isomericSmiles=isomeric)


def stereo_count(smiles):
    return smiles.count("@") + smiles.count("/") + smiles.count("\\")


def disagreement(ours, theirs):
    """The class of a disagreement between our SMILES and RDKit's canonical SMILES."""
    mol = Chem.MolFromSmiles(ours)
    if mol is None:
        return "ours not readable by RDKit"
    if canonical(ours, False) == canonical(theirs, False):
        a, b = stereo_count(canonical(ours)), stereo_count(theirs)
        return "stereo: fewer marks than RDKit" if a < b else (
            "stereo: more marks than RDKit" if a > b else "stereo: opposite configuration")
    if rdMolDescriptors.CalcMolFormula(mol) == rdMolDescriptors.CalcMolFormula(
            Chem.MolFromSmiles(theirs)):
        return "same formula, other bonds (aromaticity or charges)"
    return "other formula"


def check_canonical(binary, files, show):
    counts, classes, examples = collections.Counter(), collections.Counter(), {}
    for path in files:
        ours = chemdesk_smiles(binary, path)
        for number, mol in enumerate(rdkit_records(path), 1):
            if mol is None or number not in ours:
                counts["skipped (RDKit or chemdesk cannot read)"] += 1
                continue
            theirs = Chem.MolToSmiles(mol)
            counts["compared"] += 1
            if canonical(ours[number]) == theirs:
                counts["agree"] += 1
                continue
            kind = disagreement(ours[number], theirs)
            classes[kind] += 1
            examples.setdefault(kind, []).append((os.path.basename(path), number, ours[number],
                                                  theirs))
    print("canonical SMILES read by RDKit:", dict(counts))
    for kind, n in classes.most_common():
        print(f"  {n:5d}  {kind}")
        for example in examples[kind][:show]:
            print("         ", *example)
    return counts["compared"] == counts["agree"]


def formula_counts(text):
    counts = collections.Counter()
    for symbol, n in re.findall(r"([A-Z][a-z]?)(\d*)", text):
        counts[symbol] += int(n or 1)
    return counts


def rdkit_counts(mol):
    counts = collections.Counter()
    for atom in mol.GetAtoms():
        counts[atom.GetSymbol()] += 1
        counts["H"] += atom.GetTotalNumHs()
    return counts


def check_reading(binary, files, show):
    counts, problems = collections.Counter(), []
    with tempfile.TemporaryDirectory() as tmp:
        smi = os.path.join(tmp, "rdkit.smi")
        mols = []
        with open(smi, "w") as out:
            for name, number, mol in held_records(files):
                smiles = Chem.MolToSmiles(mol)
                mols.append((name, number, smiles, Chem.MolFromSmiles(smiles)))
                out.write(f"{smiles} {len(mols)}\n")
        reply = run(binary, "info", smi, "--all", "--jsonl")
        got = {}
        for line in reply.stdout.splitlines():
            item = json.loads(line)
            got[item["record"]] = item
    for index, (name, number, smiles, mol) in enumerate(mols, 1):
        counts["records"] += 1
        item = got.get(index)
        if item is None or not item.get("ok", False):
            problems.append(("not read", name, number, smiles))
            continue
        if formula_counts(item["formula"]) != rdkit_counts(mol):
            problems.append(("formula " + item["formula"], name, number, smiles))
            continue
        theirs = [atom.GetTotalNumHs() for atom in mol.GetAtoms()]
        if item["hydrogens"][:len(theirs)] != theirs:
            problems.append(("hydrogens", name, number, smiles))
            continue
        counts["agree"] += 1
    print("RDKit SMILES read by chemdesk:", dict(counts))
    kinds = collections.Counter(p[0].split(" ")[0] for p in problems)
    for kind, n in kinds.most_common():
        print(f"  {n:5d}  {kind}")
    for problem in problems[:show]:
        print("         ", *problem)
    return not problems


def check_renumbering(binary, files, rounds, show):
    rng = random.Random(17)
    counts, problems = collections.Counter(), []
    with tempfile.TemporaryDirectory() as tmp:
        sdf = os.path.join(tmp, "renumbered.sdf")
        keys = []
        with open(sdf, "w") as out:
            for name, number, mol in held_records(files):
                for _ in range(rounds):
                    order = list(range(mol.GetNumAtoms()))
                    rng.shuffle(order)
                    copy = Chem.RenumberAtoms(mol, order)
                    out.write(Chem.MolToMolBlock(copy) + "$$$$\n")
                    keys.append((name, number))
        smiles = chemdesk_smiles(binary, sdf)
    by_record = collections.defaultdict(set)
    for index, key in enumerate(keys, 1):
        by_record[key].add(smiles.get(index, "(not read)"))
    for key, texts in by_record.items():
        counts["molecules"] += 1
        if len(texts) == 1:
            counts["one string"] += 1
        else:
            problems.append((key, sorted(texts)))
    print(f"{rounds} renumberings:", dict(counts))
    for problem in problems[:show]:
        print("         ", *problem)
    return not problems


# The bench queries (bench/data) and their aromatic SMARTS: '=' and '-' match only bonds that
# are not aromatic, ':' only aromatic ones, as search --aromatic compares them.
AROMATIC_QUERIES = [
    ("carboxylic_acid.mol", "[#6](=[#8])-[#8]"),
    ("benzene.mol", "[#6]1:[#6]:[#6]:[#6]:[#6]:[#6]:1"),
    ("amide.mol", "[#7]-[#6]=[#8]"),
]


def check_aromatic_search(binary, files, show):
    data = os.path.join(os.path.dirname(os.path.abspath(__file__)), "data")
    counts, problems = collections.Counter(), []
    for query, smarts in AROMATIC_QUERIES:
        pattern = Chem.MolFromSmarts(smarts)
        for path in files:
            readable = set(chemdesk_smiles(binary, path))
            reply = run(binary, "search", "--aromatic", "--fold-h", os.path.join(data, query), path)
            ours = {int(line.split("\t")[0]) for line in reply.stdout.splitlines()}
            theirs = {n for n, mol in enumerate(rdkit_records(path), 1)
                      if mol is not None and n in readable and mol.HasSubstructMatch(pattern)}
            counts["query-file pairs"] += 1
            counts["records compared"] += len(readable)
            counts["hits"] += len(theirs)
            differ = ours.symmetric_difference(theirs)
            counts["records that differ"] += len(differ)
            problems += [(query, os.path.basename(path), n) for n in sorted(differ)]
    print("search --aromatic against RDKit's SMARTS:", dict(counts))
    for problem in problems[:show]:
        print("         ", *problem)
    return not problems


def check_inchi(binary, files, show):
    counts, problems = collections.Counter(), []
    for path in files:
        reply = run(binary, "info", "--all", "--jsonl", "--identifiers", "--fold-h", path)
        ours = {item["record"]: item.get("inchi")
                for item in map(json.loads, reply.stdout.splitlines())}
        theirs = run("obabel", "-isdf", path, "-oinchi").stdout.splitlines()
        for number, line in enumerate(theirs, 1):
            if ours.get(number) is None:
                counts["skipped (chemdesk cannot read)"] += 1
                continue
            counts["compared"] += 1
            if line.split(" ")[0] == ours[number]:
                counts["agree"] += 1
            else:
                problems.append((os.path.basename(path), number, ours[number], line))
    print("InChI against Open Babel's:", dict(counts))
    for problem in problems[:show]:
        print("         ", *problem)
    return not problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("chemdesk")
    parser.add_argument("files", nargs="*", default=RDKIT_DATA_SD)
    parser.add_argument("--renumberings", type=int, default=20)
    parser.add_argument("--show", type=int, default=3, help="examples shown per class")
    parser.add_argument("--only",
                        choices=["canonical", "reading", "renumber", "aromatic", "inchi"])
    args = parser.parse_args()
    RDLogger.DisableLog("rdApp.*")
    ok = True
    if args.only in (None, "canonical"):
        ok &= check_canonical(args.chemdesk, args.files, args.show)
    if args.only in (None, "reading"):
        ok &= check_reading(args.chemdesk, args.files, args.show)
    if args.only in (None, "renumber"):
        ok &= check_renumbering(args.chemdesk, args.files, args.renumberings, args.show)
    if args.only in (None, "aromatic"):
        ok &= check_aromatic_search(args.chemdesk, args.files, args.show)
    if args.only in (None, "inchi"):
        ok &= check_inchi(args.chemdesk, args.files, args.show)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
