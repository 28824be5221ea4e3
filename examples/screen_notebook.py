"""A notebook-style session with the chemdesk Python package: read an SD file, keep the
structures of a formula class that contain a carboxylic acid, write them to an SD file and
draw them as a PNG grid.

    python3 examples/screen_notebook.py [SD-FILE] [OUTPUT-FOLDER]

Run cell by cell in Jupyter, each record and formula shows itself as a picture."""

import sys
from pathlib import Path

import chemdesk

HERE = Path(__file__).resolve().parent
source = Path(sys.argv[1]) if len(sys.argv) > 1 else HERE / "solvents.sdf"
out = Path(sys.argv[2]) if len(sys.argv) > 2 else Path(".")
out.mkdir(parents=True, exist_ok=True)

# %% Read every structure the file holds; bad records would be skipped.
records = list(chemdesk.read(source))
print(f"{len(records)} structures in {source.name}")

# %% Filter by formula: at least two oxygens, and at most 300 Da.
two_oxygens = chemdesk.Formula("O2")
candidates = [r for r in records
              if r.formula is not None and r.formula.contains(two_oxygens)
              and r.chemical_weight() <= 300.0]
print(f"{len(candidates)} with two oxygens or more and at most 300 Da")

# %% Filter by substructure: a carboxylic acid or ester carbon, C(=O)O, bond types compared.
acid = chemdesk.Record.from_text(b"""C(=O)O
  chemdesk

  3  2  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    0.8660    0.5000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
   -0.8660    0.5000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  2  0  0  0  0
  1  3  1  0  0  0  0
M  END
""")
matcher = chemdesk.Matcher(acid, bonds=True)
hits = [r for r in candidates if matcher.matches(r)]
for record in hits:
    print(f"{record.number:5}  {str(record.formula):20} {record.monoisotopic:10.4f}  {record.name}")

# %% Write the hits with everything their file said, and draw them side by side.
written = chemdesk.write(out / "acid_hits.sdf", hits)
if hits:
    legends = [f"{r.name or r.number}: {r.formula}" for r in hits]
    (out / "acid_hits.png").write_bytes(chemdesk.grid_png(hits[:24], cols=4, legends=legends[:24]))
print(f"{written} hits written to {out / 'acid_hits.sdf'}")
