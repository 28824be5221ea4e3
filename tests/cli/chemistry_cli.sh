#!/usr/bin/env bash
# Command-line tests of the chemistry that `info` adds to each record: formula, weights,
# hydrogens per atom, rings and attribute bytes, in text and JSON.
source "$(dirname "$0")/lib.sh"

examples="$(cd "$(dirname "$0")/../../examples" && pwd)"

expect_contains $'formula  C8 H10 N4 O2\nnominal  194\nchemical 194.1945\nrings    2\n   6: 1 2 3 4 5 6\n   5: 4 5 7 8 9' \
  info "$examples/caffeine.mol"
# Atom 4 is a fusion atom (rings of five and six, three neighbours); atom 12 a methyl group.
expect_contains '     4    0    0xBC' info "$examples/caffeine.mol"
expect_contains '    12    3    0x41' info "$examples/caffeine.mol"
# Water stores its hydrogens as atoms; they count through the oxygen.
expect_contains '"formula":"H2 O","nominal":18,"chemical":18.01534,"monoisotopic":18.010565,"hydrogens":[2,0,0],"rings":[],"attributes":[1,65,65]' \
  info "$examples/solvents.sdf" --json
expect_contains '"formula":"C6 H6","nominal":78,"chemical":78.11472,"monoisotopic":78.04695,"hydrogens":[1,1,1,1,1,1],"rings":[[1,2,3,4,5,6]],"attributes":[40,40,40,40,40,40]' \
  info "$examples/solvents.sdf" --record 4 --json

finish
