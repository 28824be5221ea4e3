#!/usr/bin/env bash
# Command-line tests of the fragment part of info and of the commands that reshape structures:
# strip, rotate, link and join (results, refusals, no output file left behind on failure).
source "$(dirname "$0")/lib.sh"

enter_work_dir

# --- info: fragment codes, texts and counts ---

expect_contains $'     2          13651  C1O1C\n     3            213  O1C\ncounts   NSglBnd=2 NCCSgl=1' \
  info "$examples/solvents.sdf" --record 2
expect_contains '"fragment_texts":["C1C","C2O1O1C","O2C","O1C"]' \
  info "$examples/solvents.sdf" --record 3 --json
expect_contains '"COOH":1,"COO":0,"NO2":0,"AnyCO":1' info "$examples/solvents.sdf" --record 3 --json
expect_contains '"NAroBnd":0' info "$examples/solvents.sdf" --record 4 --json

# --- strip ---

expect_out 'record 1  water: 3 atoms, 0 left
record 2  ethanol: 3 atoms, 0 left
record 3  acetic acid: 4 atoms, 0 left
record 4  benzene: 6 atoms, 6 left' strip "$examples/solvents.sdf" -o rings.sdf
expect_contains '[{"record":1,"name":"benzene"' info rings.sdf --all --json
expect_out '[{"record":1,"name":"caffeine","atoms":14,"left":9}]' strip "$examples/caffeine.mol" --json
cat >propane.mol <<'MOL'
propane
  hand-written

  3  2  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    2.5981    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0  0  0  0
  2  3  1  0  0  0  0
M  END
MOL
run_cli strip propane.mol -o chains.mol
[ "$status" -eq 1 ] && [ ! -e chains.mol ] ||
  fail "strip propane.mol -o chains.mol" "exit status $status; a structure without rings writes nothing"

# --- rotate ---

expect_out '' rotate "$examples/caffeine.mol" -o turned.mol
expect_contains $'atoms    14\nbonds    15' info turned.mol
# The turned drawing is written in the file's units: distances stay what they were.
distance() { awk 'NR == 5 { x = $1; y = $2 } NR == 18 { print sqrt((x - $1)^2 + (y - $2)^2) }' "$1"; }
awk -v a="$(distance turned.mol)" -v b="$(distance "$examples/caffeine.mol")" \
  'BEGIN { exit !(a - b < 0.02 && b - a < 0.02) }' ||
  fail "rotate writes the file's units" "$(distance turned.mol) vs $(distance "$examples/caffeine.mol")"
expect_out '' rotate "$examples/solvents.sdf" -o turned.sdf
expect_contains '"record":4,"name":"benzene"' info turned.sdf --all --json

# --- link and join ---

# Water's oxygen bonded to caffeine's atom 14, and fused into caffeine's atom 1.
expect_out '' link "$examples/caffeine.mol" "$examples/solvents.sdf" --pair 14:1 -o linked.mol
expect_contains $'atoms    17\nbonds    18' info linked.mol
expect_contains '    15  O     16      0' info linked.mol
expect_out '' join "$examples/caffeine.mol" "$examples/solvents.sdf" --pair 1:1 -o joined.mol
expect_contains $'atoms    16\nbonds    17' info joined.mol
expect_contains ' 2:1 12:1 15:1 16:1 6:1' info joined.mol
expect_out '' link "$examples/caffeine.mol" "$examples/solvents.sdf" -o apart.mol
expect_contains $'atoms    17\nbonds    17' info apart.mol

# 14 + 14 + 28 atoms fit, 56 + 14 do not.
expect_out '' link "$examples/caffeine.mol" "$examples/caffeine.mol" -o two.mol
expect_out '' link two.mol two.mol -o four.mol
expect_error 3 link four.mol "$examples/caffeine.mol" -o five.mol
expect_error 3 join four.mol "$examples/caffeine.mol" -o five.mol

expect_error 3 link "$examples/caffeine.mol" "$examples/solvents.sdf" --pair 15:1 -o bad.mol
expect_error 3 link "$examples/caffeine.mol" "$examples/solvents.sdf" --pair 0:1 -o bad.mol
expect_error 2 link "$examples/caffeine.mol" "$examples/solvents.sdf" --pair 1:1 --pair 1:2 -o bad.mol
expect_error 2 join "$examples/caffeine.mol" "$examples/solvents.sdf" --pair 1-1 -o bad.mol
expect_error 2 join "$examples/caffeine.mol" "$examples/solvents.sdf" -o bad.txt
expect_error 2 join "$examples/caffeine.mol" "$examples/solvents.sdf"
expect_error 3 join "$examples/caffeine.mol" missing.mol -o bad.mol
leftovers=$(ls -A . | grep -e bad -e five -e '^\.' || true)
[ -z "$leftovers" ] || fail "link and join left files behind" "$leftovers"

for command in strip rotate link join; do
  expect_contains 'Usage:' "$command" --help
done

finish
