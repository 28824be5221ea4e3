#!/usr/bin/env bash
# Command-line tests of search and compare: hits by record and name, matched atoms, bond types,
# the classic matcher and its trace, hit records copied unchanged, refusals and exit statuses.
source "$(dirname "$0")/lib.sh"

examples="$(cd "$(dirname "$0")/../../examples" && pwd)"
queries="$(cd "$(dirname "$0")/../../bench/data" && pwd)"
CLI=$(realpath "$CLI")  # the tests below change directory
work=$(mktemp -d)
trap 'rm -rf "$work" "$stdout_file" "$stderr_file"' EXIT
cd "$work" || exit 1

# A skeleton query C-C-O: single bonds, so --bonds tells ethanol from acetic acid's C=O.
cat >cco.mol <<'MOL'
C-C-O
  test

  3  2  0  0  0  0  0  0  0  0999 V2000
    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    1.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0
    2.0000    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0
  1  2  1  0
  2  3  1  0
M  END
MOL

# --- search ---

expect_out $'3\tacetic acid' search "$queries/carboxylic_acid.mol" "$examples/solvents.sdf"
expect_out '[{"record":3,"name":"acetic acid","atoms":[2,3,4]}]' \
  search "$queries/carboxylic_acid.mol" "$examples/solvents.sdf" --json
expect_out '[{"record":1,"name":"caffeine","atoms":[1,2,10]}]' \
  search "$queries/amide.mol" "$examples/caffeine.mol" --json
expect_out $'2\tethanol\n3\tacetic acid' search cco.mol "$examples/solvents.sdf"
expect_out $'2\tethanol\n3\tacetic acid' search cco.mol "$examples/solvents.sdf" --bonds
expect_out $'4\tbenzene' search "$queries/benzene.mol" "$examples/solvents.sdf" --bonds
expect_out $'3\tacetic acid' search "$queries/carboxylic_acid.mol" - --matcher classic \
  <"$examples/solvents.sdf"
# No hit: exit 1, nothing printed.
expect_result 1 '' search "$queries/amide.mol" "$examples/solvents.sdf"
expect_result 1 '[]' search "$queries/amide.mol" "$examples/solvents.sdf" --json

# The trace appears only with --trace, and only for the classic matcher.
expect_out $'3\tacetic acid' search "$queries/carboxylic_acid.mol" "$examples/solvents.sdf" \
  --matcher classic
[ -e substrct.txt ] && fail "classic search without --trace" "wrote substrct.txt"
expect_out $'3\tacetic acid' search "$queries/carboxylic_acid.mol" "$examples/solvents.sdf" \
  --matcher classic --trace
grep -q '^level=0  0 0 ' substrct.txt || fail "classic search --trace" "no trace in substrct.txt"

# Hit records are copied as they stand in the input.
expect_out $'2\tethanol\n3\tacetic acid' search cco.mol "$examples/solvents.sdf" -o hits.sdf
awk '/^ethanol$/,0' "$examples/solvents.sdf" | awk 'n < 2 { print } /^\$\$\$\$/ { n++ }' >expected.sdf
cmp -s hits.sdf expected.sdf || fail "search -o hits.sdf" "the hit records differ from the input"

# Refusals: no usable query, a matcher that does not exist, a missing target file.
expect_error 3 search "$examples" "$examples/solvents.sdf"
expect_error 2 search cco.mol "$examples/solvents.sdf" --matcher fast
expect_error 3 search cco.mol missing.sdf -o none.sdf
[ -e none.sdf ] && fail "search into none.sdf" "left an output file behind"

# --- compare ---

expect_out 'same' compare "$examples/caffeine.mol" "$examples/caffeine.mol"
sed '1s/.*/WATER/' "$examples/solvents.sdf" >water.sdf
expect_out 'same' compare "$examples/solvents.sdf" water.sdf
# C-C-O against water (O-H-H): as many atoms, other names, elements, isotopes, places and bonds.
expect_result 1 $'StrucName\nCASNr\nAtNum\nAtWeight\nx\ny\nConnTo\nTypConn' \
  compare cco.mol "$examples/solvents.sdf"
expect_error 3 compare cco.mol missing.mol

finish
