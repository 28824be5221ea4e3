#!/usr/bin/env bash
# Command-line tests of fresh layouts: a molfile whose coordinates are all 0 is drawn and written
# with a layout of 1.5 Å bonds, a drawn one keeps its coordinates unless --layout asks.
source "$(dirname "$0")/lib.sh"
enter_work_dir

# The V2000 atom lines with x, y and z set to 0.
awk 'NR == 4 { atoms = substr($0, 1, 3) + 0 }
     NR >= 5 && NR < 5 + atoms { $0 = "    0.0000    0.0000    0.0000" substr($0, 31) }
     { print }' "$examples/caffeine.mol" >flat.mol

# The shortest and longest bond of a V2000 molfile, in its units.
bond_range() {
  awk 'NR == 4 { atoms = substr($0, 1, 3) + 0; bonds = substr($0, 4, 3) + 0 }
       NR >= 5 && NR < 5 + atoms { x[NR - 4] = substr($0, 1, 10); y[NR - 4] = substr($0, 11, 10) }
       NR >= 5 + atoms && NR < 5 + atoms + bonds {
         a = substr($0, 1, 3) + 0; b = substr($0, 4, 3) + 0
         d = sqrt((x[a] - x[b]) ^ 2 + (y[a] - y[b]) ^ 2)
         if (min == "" || d < min) min = d
         if (d > max) max = d }
       END { printf "%.1f %.1f\n", min, max }' "$1"
}

expect_contains "1 records read, 0 failed" convert flat.mol laid.mol
checks=$((checks + 1))
[ "$(bond_range laid.mol)" = "1.5 1.5" ] || fail "bonds of laid.mol: $(bond_range laid.mol)"
expect_contains "1 records read, 0 failed" convert flat.mol again.mol
same_files laid.mol again.mol

# A drawn structure keeps its drawing; --layout replaces it.
expect_contains "1 records read, 0 failed" convert "$examples/caffeine.mol" plain.mol
expect_contains "1 records read, 0 failed" convert "$examples/caffeine.mol" plain2.mol --layout
different_files plain.mol plain2.mol
checks=$((checks + 1))
[ "$(bond_range plain2.mol)" = "1.5 1.5" ] || fail "bonds of plain2.mol: $(bond_range plain2.mol)"

# Pictures of the flat structure are those of its layout, not a dot.
expect_out '' render flat.mol -o flat.svg
expect_out '' render laid.mol -o laid.svg
same_files flat.svg laid.svg
expect_out '' grid flat.mol -o flat_grid.png
expect_out '' render "$examples/caffeine.mol" -o drawn.svg --layout
same_files drawn.svg laid.svg

finish
