#!/usr/bin/env bash
# Command-line tests of the structure commands: info (formats, records, JSON, gzip, stdin, bad
# records) and convert (round trips, refusals, no half-written output).
source "$(dirname "$0")/lib.sh"

examples="$(cd "$(dirname "$0")/../../examples" && pwd)"
CLI=$(realpath "$CLI")  # the tests below change directory
work=$(mktemp -d)
trap 'rm -rf "$work" "$stdout_file" "$stderr_file"' EXIT

# --- info ---

expect_contains $'atoms    14\nbonds    15' info "$examples/caffeine.mol"
expect_contains '     8  C     12      0         800         387           0  9:2 7:1' \
  info "$examples/caffeine.mol"
ethanol='[{"record":2,"name":"ethanol","cas":"64-17-5","ok":true,"atoms":[{"Z":6,"symbol":"C","mass":12,"charge":0,"x":0.0,"y":0.0,"z":0.0,"neighbours":[[2,1]]},{"Z":6,"symbol":"C","mass":12,"charge":0,"x":1039.0,"y":600.0,"z":0.0,"neighbours":[[3,1],[1,1]]},{"Z":8,"symbol":"O","mass":16,"charge":0,"x":2078.0,"y":0.0,"z":0.0,"neighbours":[[2,1]]}],"bonds":[[1,2,1,0],[2,3,1,0]],"charge":0,"props":{"MELTP":-114.1,"BOILP":78.37},"data":[{"name":"CAS_RN","value":"64-17-5"},{"name":"MELTP","value":"-114.1"},{"name":"BOILP","value":"78.37"}],"formula":"C2 H6 O","nominal":46,"chemical":46.06952,"monoisotopic":46.041865,"hydrogens":[3,2,1],"rings":[],"attributes":[65,1,65],"fragment_codes":[211,13651,213],"fragment_texts":["C1C","C1O1C","O1C"],"fragment_counts":{"NSglBnd":2,"NCCSgl":1,"NDblBnd":0,"NCCDbl":0,"NTrplBnd":0,"NCCTrpl":0,"NAroBnd":0,"NBranch":0,"XCnt":0,"COOH":0,"COO":0,"NO2":0,"AnyCO":0,"AroCl":0,"AroBr":0,"AnyOH":1,"PhOH":0,"NH2":0,"NHR":0,"NR2":0,"NCON":0,"CN":0,"CONR2":0,"CHO":0,"COX":0,"AnySO":0,"OCH3":0,"NO":0,"NNH2":0}}]'
expect_out "$ethanol" info "$examples/solvents.sdf" --record 2 --json
expect_contains $'name     water\ncas      7732-18-5' info "$examples/solvents.sdf"
expect_contains '"record":4,"name":"benzene"' info "$examples/solvents.sdf" --all --json
expect_contains 'prop     BOILP = 80.1' info "$examples/solvents.sdf" --all

gzip -c "$examples/solvents.sdf" >"$work/solvents.sdf.gz"
expect_out "$ethanol" info "$work/solvents.sdf.gz" --record 2 --json
cp "$examples/solvents.sdf" "$work/no_extension"
expect_out "$ethanol" info "$work/no_extension" --record 2 --json
expect_out "$ethanol" info - --record 2 --json <"$examples/solvents.sdf"
expect_out "$ethanol" info - --record 2 --json <"$work/solvents.sdf.gz"

expect_error 3 info "$work/missing.mol"
expect_error 3 info "$work"
expect_error 3 info "$examples/solvents.sdf" --record 5
expect_error 2 info "$examples/solvents.sdf" --record 0
expect_error 2 info "$examples/solvents.sdf" --record 2 --all
expect_error 2 info

# A bad record: reported on one stderr line with file, record and line; the rest still shown.
sed '6s/^   -1.2000/     abcde/' "$examples/solvents.sdf" >"$work/bad.sdf"
expect_bad_record 3 '"record":4' \
  "bad.sdf: record 1, line 6: expected a number (x coordinate), found 'abcde'" \
  info "$work/bad.sdf" --all --json
expect_bad_record 3 '"ok":false' 'record 1, line 6' info "$work/bad.sdf" --json
expect_bad_record 3 '' 'record 1, line 6' info "$work/bad.sdf" --all --strict
printf 'x\n\n\n  0  0\n$$$$\n' >"$work/empty.sdf"
expect_bad_record 3 '"ok":false' 'record 1, line 1: the structure has no atoms' \
  info "$work/empty.sdf" --json

# --jsonl: one object a line, as the records are read.
run_cli info "$examples/solvents.sdf" --all --jsonl
[ "$status" -eq 0 ] && [ "$(wc -l <"$stdout_file")" -eq 4 ] && [[ "$out" == '{"record":1,'* ]] ||
  fail "info --all --jsonl" "exit status $status" "stdout: ${out:0:200}"

# --- convert ---

cd "$work" || exit 1
# A structure read and not edited is written back as it was read.
expect_out "$examples/caffeine.mol: 1 records read, 0 failed" convert "$examples/caffeine.mol" \
  caffeine.sdf
expect_out 'caffeine.sdf: 1 records read, 0 failed' convert caffeine.sdf back.mol
cmp -s "$examples/caffeine.mol" back.mol || fail "caffeine.mol through SD" "the molfile changed"
# CONTAB and CTABG hold the table with the file's coordinates unscaled; the MDL readers order
# each neighbour list by the bond lines, so after one rewrite from a table the order is the
# writer's, and from there every format keeps the table exactly.
expect_out 'caffeine.sdf: 1 records read, 0 failed' convert caffeine.sdf caffeine.contab
expect_out 'caffeine.contab: 1 records read, 0 failed' convert caffeine.contab caffeine.mol
expect_out 'caffeine.mol: 1 records read, 0 failed' convert caffeine.mol caffeine2.contab
expect_out 'caffeine2.contab: 1 records read, 0 failed' convert caffeine2.contab caffeine2.mol
cmp -s caffeine.mol caffeine2.mol || fail "caffeine through CONTAB twice" "the molfiles differ"
expect_out 'caffeine.mol: 1 records read, 0 failed' convert caffeine.mol caffeine.ctabg
expect_out 'caffeine.mol: 1 records read, 0 failed' convert caffeine.mol caffeine.ctab
without_coordinates() { sed -E 's/"x":[^,]*,"y":[^,]*,"z":[^,]*,//g'; }
run_cli info caffeine.mol --json
rewritten=$(without_coordinates <<<"$out")
for copy in caffeine2.contab caffeine.ctabg; do
  run_cli info "$copy" --json
  [ "$(without_coordinates <<<"$out")" = "$rewritten" ] || fail "info $copy" "differs from caffeine.mol"
done
expect_contains $'atoms    14\nbonds    15' info caffeine.ctab

expect_out "$examples/solvents.sdf: 4 records read, 0 failed" convert "$examples/solvents.sdf" \
  once.sdf
expect_out 'once.sdf: 4 records read, 0 failed' convert once.sdf twice.sdf
cmp -s once.sdf twice.sdf || fail "convert once.sdf twice.sdf" "the files differ"
expect_contains '"record":4,"name":"benzene","cas":"71-43-2"' info twice.sdf --all --json

expect_bad_record 3 'bad.sdf: 3 records read, 1 failed' 'bad.sdf: record 1, line 6' \
  convert bad.sdf partial.sdf
expect_contains '"record":3,"name":"benzene"' info partial.sdf --all --json
expect_error 3 convert bad.sdf strict.sdf --strict
expect_error 3 convert "$examples/solvents.sdf" one.mol
expect_error 2 convert "$examples/solvents.sdf" out.txt
leftovers=$(ls -A . | grep -e strict.sdf -e one.mol -e '^\.' || true)
[ -z "$leftovers" ] || fail "convert left files behind" "$leftovers"

# Several threads give byte for byte what one gives, bad records and their messages included,
# whatever the line ends; a gzip stream cut short loses no record before the damage.
for i in 1 2 3 4 5 6 7 8; do cat "$examples/solvents.sdf" bad.sdf; done >many.sdf
sed 's/$/\r/' many.sdf >crlf.sdf
for i in $(seq 300); do cat "$examples/solvents.sdf"; done | gzip -c >long.sdf.gz
head -c $(($(wc -c <long.sdf.gz) / 2)) long.sdf.gz >cut.sdf.gz
for input in many.sdf crlf.sdf cut.sdf.gz; do
  for job in "info $input --all --jsonl" "convert $input threaded.sdf" \
    "search $examples/solvents.sdf $input" "strip $input --json" "smiles $input"; do
    read -ra args <<<"$job"
    run_cli "${args[@]}" --threads 1
    serial="$status/$out/$err/$(cat threaded.sdf 2>/dev/null)"
    run_cli "${args[@]}" --threads 3
    [ "$status/$out/$err/$(cat threaded.sdf 2>/dev/null)" = "$serial" ] ||
      fail "$job --threads 3" "differs from --threads 1"
    rm -f threaded.sdf
  done
done

for command in info convert; do
  expect_contains 'Usage:' "$command" --help
done

finish
