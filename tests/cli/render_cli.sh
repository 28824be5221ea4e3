#!/usr/bin/env bash
# Command-line tests of the drawing commands: render (PNG size and scale, SVG, PDF, formula
# pictures), grid (cells and legends) and their refusals, which leave no file behind.
source "$(dirname "$0")/lib.sh"

examples="$(cd "$(dirname "$0")/../../examples" && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work" "$stdout_file" "$stderr_file"' EXIT

# Prints "WIDTHxHEIGHT" of a PNG file from its header.
png_size() {
  local b
  read -r -a b <<<"$(od -An -tu1 -j16 -N8 "$1")"
  echo "$(((b[0] << 24) + (b[1] << 16) + (b[2] << 8) + b[3]))x$(((b[4] << 24) + (b[5] << 16) + (b[6] << 8) + b[7]))"
}

# Expects FILE to start with the bytes TEXT.
expect_starts() {
  local file=$1 text=$2
  checks=$((checks + 1))
  if [ "$(head -c ${#text} "$file" 2>/dev/null)" != "$text" ]; then
    fail "$file" "does not start with $text"
  fi
}

expect_png_size() {
  local file=$1 size=$2
  checks=$((checks + 1))
  expect_starts "$file" $'\x89PNG'
  if [ "$(png_size "$file")" != "$size" ]; then fail "$file" "size $(png_size "$file"), expected $size"; fi
}

# --- render ---

expect_out "" render "$examples/caffeine.mol" -o "$work/caffeine.png"
expect_png_size "$work/caffeine.png" 300x200
expect_out "" render "$examples/caffeine.mol" -o "$work/big.png" --size 420x260 --scale 2 \
  --mode all --frame 2 --bg '#F0F0F0' --color navy --max-bond 0 --font "Courier New:12"
expect_png_size "$work/big.png" 840x520
expect_out "" render "$examples/solvents.sdf" --record 4 -o "$work/benzene.svg"
expect_starts "$work/benzene.svg" '<?xml'
# SVG text is <text> by default and Cairo's glyph outlines on request.
expect_out "" render "$examples/caffeine.mol" -o "$work/caffeine.svg"
grep -q '<text[^>]*>N</text>' "$work/caffeine.svg" || fail "render caffeine.svg" "no <text> label"
expect_out "" render "$examples/caffeine.mol" -o "$work/caffeine-cairo.svg" --cairo-svg
grep -q 'glyph' "$work/caffeine-cairo.svg" || fail "render --cairo-svg" "no glyph outlines"
expect_out "" render "$examples/caffeine.mol" -o "$work/caffeine.pdf"
expect_starts "$work/caffeine.pdf" '%PDF'
expect_out "" render --formula "C8 H10 N4 O2" -o "$work/formula.png" --isotopes always \
  --align left --no-deuterium
expect_starts "$work/formula.png" $'\x89PNG'

# --- grid ---

expect_out "" grid "$examples/solvents.sdf" -o "$work/grid.png" --cols 3 --cell 200x150
expect_png_size "$work/grid.png" 600x300
expect_out "" grid "$examples/solvents.sdf" -o "$work/grid.svg" --legend BOILP
expect_starts "$work/grid.svg" '<?xml'
expect_contains "" grid "$examples/solvents.sdf" -o "$work/index.png" --legend index --cols 1

# --- refusals: one line on stderr, and no picture or temporary file left ---

rm -f "$work"/*
expect_error 3 render "$work/missing.mol" -o "$work/out.png"
expect_error 3 render "$examples/solvents.sdf" --record 9 -o "$work/out.png"
expect_error 2 render "$examples/caffeine.mol" -o "$work/out.gif"
expect_error 2 render "$examples/caffeine.mol" -o "$work/out.png" --bg '#12345'
expect_error 2 render "$examples/caffeine.mol" -o "$work/out.png" --color mauve
expect_error 2 render "$examples/caffeine.mol" -o "$work/out.png" --mode wild
expect_error 2 render "$examples/caffeine.mol" -o "$work/out.png" --size 0x100
expect_error 2 render "$examples/caffeine.mol" -o "$work/out.png" --size 300
expect_error 2 render "$examples/caffeine.mol" -o "$work/out.png" --frame 6
expect_error 2 render "$examples/caffeine.mol" -o "$work/out.png" --font Arial
expect_error 2 render "$examples/caffeine.mol" -o "$work/out.png" --scale 5
expect_error 2 render -o "$work/out.png"
expect_error 2 render "$examples/caffeine.mol" --formula "C H4" -o "$work/out.png"
expect_out "" render --formula "C H4" -o "$work/formula.svg"
expect_starts "$work/formula.svg" "<?xml"
rm "$work/formula.svg"
expect_error 2 render --formula "C H4" -o "$work/out.gif"
expect_error 3 render --formula "xyz" -o "$work/out.png"
expect_error 2 grid "$examples/solvents.sdf" -o "$work/out.png" --cols 1 --cell 300x5000
expect_error 3 render "$examples/caffeine.mol" -o "$work/no/such/folder/out.png"
checks=$((checks + 1))
if [ -n "$(ls -A "$work")" ]; then fail "refusals" "left files behind: $(ls -A "$work")"; fi

finish
