#!/usr/bin/env bash
# Command-line tests on malformed structure files: each bad record is one stderr line naming
# file, record and line, the exit status is 1, convert leaves no partial file behind, and over
# an SD file a bad record is skipped while the records after it are still read and counted.
source "$(dirname "$0")/lib.sh"

bad="$(cd "$(dirname "$0")/../data/bad" && pwd)"
CLI=$(realpath "$CLI")  # the tests below change directory
work=$(mktemp -d)
trap 'rm -rf "$work" "$stdout_file" "$stderr_file"' EXIT
cd "$work" || exit 1

# Inputs that are made rather than kept: an empty file, NUL bytes, a line of 100,000 characters.
: >empty.mol
printf 'nul\n\n\n\0\0\0  1\n  0.0  0.0  0.0 C\n' >nul.mol
{
  printf 'long\n\n\n'
  head -c 100000 /dev/zero | tr '\0' '9'
  printf '\n'
} >long_counts.mol
printf 'trailing\n\n\n' >no_counts.mol

# A refused or damaged structure: one line naming file, record 1 and a line; exit 1; convert
# writes nothing.
# An empty file holds no record at all.
expect_bad_record 3 '' 'empty.mol: no record 1 (the input holds 0)' info empty.mol
expect_error 3 convert empty.mol out_empty.sdf
for input in nul.mol long_counts.mol no_counts.mol "$bad/counts_run_together.mol" \
  "$bad/atom_block_cut_short.mol" "$bad/contab_huge_line_count.ctx" "$bad/ctabg_cut_short.ctabg"; do
  name=$(basename "$input")
  expect_bad_record 3 '' "$input: record 1, line " info "$input"
  expect_error 3 convert "$input" "out_$name.sdf"
done
expect_error 3 convert "$bad/counts_run_together.mol" out.sdf --strict

# Damaged bonds are mended, not refused: the record reads and converts, with a warning for each
# bond left out.
for input in bond_to_itself.mol eleventh_neighbour.mol bond_atoms_outside.mol cr_line_ends.mol; do
  expect_contains 'bonds' info "$bad/$input"
  expect_contains "$bad/$input: 1 records read, 0 failed" convert "$bad/$input" "$input"
done
expect_bad_record 0 '' 'record 1: warning: line 27: bond 1-12 left out' \
  convert "$bad/eleventh_neighbour.mol" eleventh.mol
expect_contains 'bonds    1' info "$bad/bond_to_itself.mol"
expect_contains 'bonds    10' info "$bad/eleventh_neighbour.mol"

# SD: the bad second record is reported and skipped, the third is read from after its "$$$$",
# and read plus failed is the number of records in the file.
sd="$bad/bad_second_record.sdf"
expect_bad_record 3 "$sd: 2 records read, 1 failed" "$sd: record 2, line 17: expected a number" \
  convert "$sd" kept.sdf
expect_contains '"record":2,"name":"third","cas":"","ok":true' info kept.sdf --all --json
expect_bad_record 3 '"record":3,"name":"third"' "record 2, line 17" info "$sd" --all --json
expect_error 3 convert "$sd" strict.sdf --strict
expect_out "$bad/missing_separator.sdf: 2 records read, 0 failed" \
  convert "$bad/missing_separator.sdf" ends.sdf

leftovers=$(ls -A . | grep -e '^out_' -e '^out.sdf' -e strict.sdf -e '^\.' || true)
[ -z "$leftovers" ] || fail "convert left files behind" "$leftovers"

finish
