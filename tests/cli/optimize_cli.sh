#!/usr/bin/env bash
# Command-line tests of optimize: the relaxed drawing is written whole, the same seed gives the
# same file, and refusals leave no output file behind.
source "$(dirname "$0")/lib.sh"
enter_work_dir

expect_contains "1 records read, 0 failed" convert "$examples/caffeine.mol" plain.mol
expect_out '' optimize "$examples/caffeine.mol" -o first.mol --seed 7
expect_out '' optimize "$examples/caffeine.mol" -o again.mol --seed 7
expect_out '' optimize "$examples/caffeine.mol" -o other.mol --seed 8 --ideal 2
same_files first.mol again.mol
different_files first.mol plain.mol
different_files first.mol other.mol
expect_contains 'atoms    14' info first.mol

# A record of an SD file keeps its name and is written in the output's format.
expect_out '' optimize "$examples/solvents.sdf" --record 4 -o benzene.sdf
expect_contains 'name     benzene' info benzene.sdf

# --- refusals: nothing is left behind ---

expect_error 3 optimize "$examples/solvents.sdf" --record 9 -o none.mol
expect_error 3 optimize missing.mol -o none.mol
expect_error 2 optimize "$examples/caffeine.mol" --ideal 0 -o none.mol
expect_error 2 optimize "$examples/caffeine.mol" -o none.png
expect_error 2 optimize "$examples/caffeine.mol"
checks=$((checks + 1))
[ -z "$(ls | grep -v -e '\.mol$' -e '\.sdf$')" ] && [ ! -e none.mol ] || fail "files left behind: $(ls)"

finish
