#!/usr/bin/env bash
# Command-line tests of SMILES: the smiles command, SMILES files as input and output of convert,
# search --aromatic over two Kekulé forms, compare --identity, and bad SMILES lines.
source "$(dirname "$0")/lib.sh"

enter_work_dir

# Quinoline drawn in its two Kekulé forms, acetic acid, and an L-alanine.
printf 'C1=CC=C2N=CC=CC2=C1 quinoline A\nC1=CC2=CC=CN=C2C=C1 quinoline B\nOC(C)=O acetic acid\n' >lib.smi
printf 'N[C@@H](C)C(=O)O L-alanine\n' >>lib.smi
printf 'C1=CC=CN=C1 pyridine\n' >pyridine.smi

expect_out $'c1ccc2ncccc2c1 quinoline A\nc1ccc2ncccc2c1 quinoline B\nCC(=O)O acetic acid\nC[C@H](N)C(=O)O L-alanine' \
  smiles lib.smi
expect_out $'C1=CC=C2N=CC=CC2=C1 quinoline A\nC=1C=CC2=NC=CC=C2C1 quinoline B\nCC(=O)O acetic acid\nCC(N)C(=O)O L-alanine' \
  smiles --kekule --no-stereo lib.smi
expect_out 'CCO ethanol' smiles - <<<'OCC ethanol'

# Bond types: only the second drawing has pyridine's Kekulé form; in aromatic form both match.
expect_out $'2\tquinoline B' search --bonds pyridine.smi lib.smi
expect_out $'1\tquinoline A\n2\tquinoline B' search --aromatic pyridine.smi lib.smi
expect_error 2 search --aromatic --matcher classic pyridine.smi lib.smi

printf 'C1=CC2=CC=CN=C2C=C1\n' >b.smi
expect_out 'same molecule' compare --identity lib.smi b.smi
expect_result 1 'different molecules' compare --identity lib.smi pyridine.smi

# SMILES in and out of convert.
expect_out 'lib.smi: 4 records read, 0 failed' convert lib.smi out.smi
[ "$(head -1 out.smi)" = 'c1ccc2ncccc2c1 quinoline A' ] || fail "convert lib.smi out.smi" "$(cat out.smi)"
expect_contains '4 records read' convert "$examples/solvents.sdf" solvents.smi
[ "$(wc -l <solvents.smi)" -eq 4 ] || fail "convert solvents.sdf solvents.smi" "no lines"

# Identifiers on request only, so the plain JSON stays as it was; a drawing from a SMILES.
expect_contains '"smiles":"CCO","inchi":"InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3","inchikey":"LFQSCWFLJHTTHZ-UHFFFAOYSA-N"' \
  info --json --identifiers - <<<'OCC'
run_cli info --json - <<<'OCC'
[[ "$out" != *inchi* ]] || fail "info --json - (no --identifiers)" "$out"
expect_out "" render --smiles 'c1ccccc1O' -o phenol.png
[ -s phenol.png ] || fail "render --smiles" "no picture"
expect_error 3 render --smiles 'C1CC' -o broken.png

printf 'CCO fine\nC1CC broken\n' >bad.smi
expect_bad_record 3 'CCO fine' 'record 2, line 2, column 2: a ring-closure number is not closed' \
  smiles bad.smi

finish
