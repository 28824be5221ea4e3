#!/usr/bin/python3
"""Round trips of real SD files through chemdesk, checked with RDKit.

For every SD file given, `chemdesk convert` writes it as SD (V2000), as V3000 and back to V2000,
each also with --fold-h. RDKit then reads every output record; for each record that chemdesk's
table holds, its canonical isomeric SMILES must equal that of the input record, every data item
must be byte-identical, and the coordinates of an unedited structure identical as text.

    bench/roundtrip_check.py CHEMDESK FILE.sdf ...

Prints one line per file and conversion with the counts, and exits 1 when anything differs.
"""
import subprocess
import sys
import tempfile
from pathlib import Path

from rdkit import Chem, RDLogger

RDLogger.DisableLog("rdApp.*")


def records(path):
    """The records of an SD file as text, each with its "$$$$" line."""
    text = Path(path).read_text(encoding="latin-1")
    parts = text.split("$$$$\n")
    return [part + "$$$$\n" for part in parts if part.strip()]


def data_items(record):
    """The data items of a record: (header, value lines) in order."""
    lines = record.split("\n")
    end = next(i for i, line in enumerate(lines) if line.startswith("M  END"))
    items, i = [], end + 1
    while i < len(lines):
        if lines[i].startswith(">"):
            header, value = lines[i], []
            i += 1
            while i < len(lines) and lines[i].strip() and lines[i].strip() != "$$$$":
                value.append(lines[i])
                i += 1
            items.append((header, tuple(value)))
        i += 1
    return items


def coordinates(record):
    """The coordinate texts of each atom, V2000 or V3000."""
    lines = record.split("\n")
    if "V3000" in lines[3]:
        atoms = []
        inside = False
        for line in lines:
            if line == "M  V30 BEGIN ATOM":
                inside = True
            elif line == "M  V30 END ATOM":
                break
            elif inside:
                atoms.append(tuple(line.split()[4:7]))
        return atoms
    count = int(lines[3][:3])
    return [tuple(line[i:i + 10].strip() for i in (0, 10, 20)) for line in lines[4:4 + count]]


def smiles(record):
    mol = Chem.MolFromMolBlock(record, sanitize=True, removeHs=False)
    return None if mol is None else Chem.MolToSmiles(mol, isomericSmiles=True)


def held(chemdesk, path, fold):
    """The 1-based numbers of the records chemdesk's table holds."""
    args = [chemdesk, "info", path, "--all", "--jsonl"] + (["--fold-h"] if fold else [])
    out = subprocess.run(args, capture_output=True, text=True).stdout
    return {i + 1 for i, line in enumerate(out.splitlines()) if '"ok":true' in line}


def convert(chemdesk, source, target, options):
    subprocess.run([chemdesk, "convert", source, target] + options, check=True,
                   capture_output=True)


def compare(originals, outputs, numbers):
    """Counts of records checked and of each kind of difference."""
    counts = {"checked": 0, "unread by RDKit": 0, "smiles": 0, "data items": 0, "coordinates": 0}
    for number in sorted(numbers):
        before, after = originals[number - 1], outputs[number - 1]
        counts["checked"] += 1
        expected, got = smiles(before), smiles(after)
        if got is None:
            counts["unread by RDKit"] += 1
        elif got != expected:
            counts["smiles"] += 1
        if data_items(before) != data_items(after):
            counts["data items"] += 1
        if coordinates(before) != coordinates(after):
            counts["coordinates"] += 1
    return counts


def main():
    chemdesk, files = sys.argv[1], sys.argv[2:]
    failed = False
    with tempfile.TemporaryDirectory() as work:
        for path in files:
            originals = records(path)
            for fold in (False, True):
                numbers = held(chemdesk, path, fold)
                extra = ["--fold-h"] if fold else []
                sd, v3000, back = (f"{work}/out.sdf", f"{work}/out3.sdf", f"{work}/back.sdf")
                convert(chemdesk, path, sd, extra)
                convert(chemdesk, path, v3000, extra + ["--v3000"])
                convert(chemdesk, v3000, back, extra + ["--v2000"])
                for name, output in (("SD", sd), ("V3000", v3000), ("V3000->SD", back)):
                    outputs = records(output)
                    if len(outputs) != len(originals):
                        print(f"{path} {name}: {len(outputs)} records of {len(originals)}")
                        failed = True
                        continue
                    counts = compare(originals, outputs, numbers)
                    bad = sum(v for k, v in counts.items() if k != "checked")
                    failed |= bad > 0
                    print(f"{Path(path).name:24} {name:10} {'fold-h' if fold else '      '} "
                          f"records {len(originals):4}  held {counts['checked']:4}  " +
                          "  ".join(f"{k} {v}" for k, v in counts.items() if k != "checked"))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
