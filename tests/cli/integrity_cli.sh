#!/usr/bin/env bash
# Command-line tests of hostile and damaged input: each attack runs through the tool and is
# checked for its exit status, a message naming the file on stderr, what became of the output
# file, and an input left as it was.
source "$(dirname "$0")/lib.sh"

enter_work_dir

# --- Inputs, made small ---
cp "$examples/solvents.sdf" four.sdf
awk '{print} /^\$\$\$\$/{exit}' four.sdf >water.sdf
gzip -c water.sdf >water.sdf.gz
cat "$examples/caffeine.mol" "$examples/caffeine.mol" "$examples/caffeine.mol" >three.mol
sed '1s/.*/$$$$/' "$examples/caffeine.mol" >dollar_name.mol
{ # a first record far longer than any look at the head of the input
  awk '/^\$\$\$\$/{exit} {print}' four.sdf
  for i in $(seq 600); do printf '>  %d  <NOTE>\n%0150d\n\n' "$i" 0; done
  printf '$$$$\n'
  awk 'n {print} /^\$\$\$\$/{n=1}' four.sdf
} >long_first.sdf
yes '' | head -n 300000 | gzip -c >blank_bomb.sdf.gz
{ head -c 2000000 /dev/zero | tr '\0' x; printf '\n$$$$\n'; cat water.sdf; } >long_line.sdf
for i in $(seq 100); do cat water.sdf; done >hundred.sdf
# V2000 fields are fixed columns: coordinates that touch are legal.
sed '5s/.*/-1234.5678-1000.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0/' water.sdf \
  >touching.sdf
# One record for each repair the reader makes.
mol() { printf 'repair\n  chemdesk\n\n%3d%3d  0  0  0  0  0  0  0  0999 V2000\n' "$1" "$2"; }
atom='    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0'
{ mol 2 1; echo "$atom"; echo "$atom"; printf '  1  3  1  0\nM  END\n'; } >missing_atom.mol
{ mol 2 2; echo "$atom"; echo "$atom"; printf '  1  2  1  0\n  2  1  2  0\nM  END\n'; } >twice.mol
{ mol 1 0; echo "${atom/C   0  0/C   9  0}"; printf 'M  END\n'; } >mass_diff.mol
{ mol 1 0; echo "${atom/C   0  0/C   0  9}"; printf 'M  END\n'; } >charge_code.mol
sed '15s/^0$/x/' four.sdf >meltp_text.sdf

checksum() { md5sum "$@" | cut -d' ' -f1; }

# attack STATUS STDERR OUTPUT ARGS...: the tool exits with STATUS, stderr holds STDERR, and
# OUTPUT is "none" (no file of that name appears, nor any temporary file) or a file that must
# exist. Every readable input named in ARGS is unchanged afterwards.
attack() {
  local expected=$1 message=$2 output=$3
  shift 3
  local inputs=() before=()
  for arg in "$@"; do
    if [ -f "$arg" ]; then
      inputs+=("$arg")
      before+=("$(checksum "$arg")")
    fi
  done
  run_cli "$@"
  if [ "$status" -ne "$expected" ] || [[ "$err" != *"$message"* ]]; then
    fail "$*" "exit status $status, expected $expected" "stderr: ${err:0:400}"
  fi
  if [ "$output" != none ] && [ ! -f "$output" ]; then fail "$*" "no $output written"; fi
  if ls -A | grep -q '\.part'; then fail "$*" "a temporary file was left behind"; fi
  for i in "${!inputs[@]}"; do
    [ "$(checksum "${inputs[$i]}")" = "${before[$i]}" ] || fail "$*" "${inputs[$i]} changed"
  done
}

# --- Records and their ends ---
attack 3 'three.mol: record 1, line 35: another molfile starts here' none convert three.mol out.sdf
attack 0 '' out_long.sdf convert long_first.sdf out_long.sdf
expect_contains '"record":4,"name":"benzene"' info - --all --json <long_first.sdf
expect_contains 'name     $$$$' info - <dollar_name.mol
attack 3 'blank_bomb.sdf.gz: record 1, line 200001: a record longer than 200000 lines' none \
  convert blank_bomb.sdf.gz out_bomb.sdf
attack 3 'long_line.sdf: record 1, line 1: a line longer than 1048576 characters' out_line.sdf \
  convert long_line.sdf out_line.sdf
expect_bad_record 3 '"record":2,"name":"water"' 'a line longer' info long_line.sdf --all --json
attack 0 '' out_touching.sdf convert touching.sdf out_touching.sdf
grep -q -- '^-1234.5678-1000.0000    0.0000 O' out_touching.sdf ||
  fail "convert touching.sdf" "the touching coordinates did not come through"

# Every cut point of a small gzip file is an error naming the file and the record.
size=$(stat -c %s water.sdf.gz)
for cut in $(seq 1 $((size - 1))); do
  head -c "$cut" water.sdf.gz >cut.sdf.gz
  run_cli convert cut.sdf.gz out_cut.sdf
  if [ "$status" -ne 3 ] || [[ "$err" != *"cut.sdf.gz"* ]] || [[ "$err" != *"record 1"* ]] ||
    [ -e out_cut.sdf ]; then
    fail "convert of water.sdf.gz cut at byte $cut" "exit status $status" "stderr: $err"
  fi
done

# --- Repairs: a warning each, naming file, record and line; errors with --strict ---
while IFS='|' read -r file message; do
  attack 0 "$file: record 1: warning: $message" "out_$file.sdf" convert "$file" "out_$file.sdf"
  attack 3 "$file: record 1, $message" none convert "$file" "strict_$file.sdf" --strict
done <<'EOF'
missing_atom.mol|line 7: bond 1-3 names atom 3, which the record lacks
twice.mol|line 8: bond 2-1 of type 2 repeats a bond listed with another type; type 1 kept
mass_diff.mol|line 5: atom 1: mass difference 9 is outside the format
charge_code.mol|line 5: atom 1: charge code 9 is outside the format
meltp_text.sdf|line 15: MELTP should be a number, found 'x'; kept as a data item only
EOF
expect_contains '{"name":"MELTP","value":"x"}' info out_meltp_text.sdf.sdf --json

# --- The user's files ---
attack 2 'four.sdf: is also an input' none convert four.sdf four.sdf
ln -s four.sdf alias.sdf
attack 2 'four.sdf: is also an input (alias.sdf)' none convert alias.sdf four.sdf
attack 2 'is also an input' none strip four.sdf -o alias.sdf
attack 2 'cannot both be standard input' none search - -
ln -s target.sdf link.sdf
attack 0 '' target.sdf convert water.sdf link.sdf
[ -L link.sdf ] || fail "convert water.sdf link.sdf" "the link was replaced"
cmp -s water.sdf target.sdf || fail "convert water.sdf link.sdf" "the target holds other text"
# An OUT that is no regular file (a named pipe here, a device such as /dev/null) is written
# into, not replaced by a file.
mkfifo out.fifo
timeout 20 cat out.fifo >received.sdf &
reader=$!
attack 0 '' none convert water.sdf out.fifo --to sdf
wait "$reader" || fail "convert water.sdf out.fifo" "nothing came through the pipe"
[ -p out.fifo ] || fail "convert water.sdf out.fifo" "the pipe was replaced"
cmp -s water.sdf received.sdf || fail "convert water.sdf out.fifo" "the pipe carried other text"
mkdir out_dir.sdf
attack 3 'out_dir.sdf: is a directory' none convert water.sdf out_dir.sdf
# Interrupted while reading a pipe that stays open: the temporary file goes with the process.
for signal in INT TERM; do
  mkfifo pipe
  { cat water.sdf; sleep 30; } >pipe &
  writer=$!
  "$CLI" convert - out_signal.sdf --to sdf <pipe 2>/dev/null &
  reader=$!
  for _ in $(seq 50); do ls -A | grep -q '\.part' && break || sleep 0.1; done
  kill -"$signal" "$reader"
  wait "$reader"
  checks=$((checks + 1))
  if ls -A | grep -q -e '\.part' -e out_signal.sdf; then fail "SIG$signal" "a file was left"; fi
  kill "$writer" 2>/dev/null
  wait "$writer" 2>/dev/null
  rm -f pipe
done

# --- Pictures: the size is checked before the records are kept ---
attack 2 'hundred.sdf: more than 13 structures' none grid hundred.sdf -o g.png --scale 4 --cols 100
attack 2 'is larger than 16384 device pixels' none grid hundred.sdf -o g.png --cell 5000x10 --scale 4
attack 0 '' g.png grid four.sdf -o g.png --scale 4 --cols 100

# --- Formula texts the parser would wrap or cut short ---
while IFS='|' read -r text message; do
  attack 3 "formula '$text', $message" none formula "$text"
done <<'EOF'
Cu S O4 (H2 O)5|column 10: the text from here on is not read (a blank before '('
C300 H4|column 1: count 300 is above 255 (the parser would keep 44)
C256 H4|column 1: count 256 is above 255 (the parser would keep 0)
(C H3|column 1: '(' is never closed
C H3)|column 5: ')' closes no group
(C (H3)2)|column 1: groups do not nest
(C H3)100|column 4: count 300 is above 255
300C|column 1: mass number 300 is above 255
C H C H C H C H C H C H C H C H C H C H C|column 41: more than 20 parts
EOF
expect_contains 'C2 H6 O' formula 'Cu S O4(H2 O)5' --compare 'C2 H6 O'
attack 2 "'C:0-3' bounds an element named before" none \
  mass-search --mass 46 --elements C:0-10,C:0-3
attack 0 'stopped after 1 formulas (--limit)' none \
  mass-search --mass 46 --elements C:0-10,H:0-20 --max-results 1
attack 1 'stopped at --timeout' none \
  mass-search --mass 900 --elements C:0-255,H:0-255,N:0-255,O:0-255,S:0-255,P:0-255 --timeout 1

finish
