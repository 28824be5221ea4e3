#!/usr/bin/env bash
# Branch coverage of each fuzzed source file by the seed corpora of its fuzz targets: builds
# the targets with clang's source-based coverage in build/fuzz-cov, runs every seed once and
# prints llvm-cov's figures per source file.
#   scripts/fuzz_coverage.sh [CORPUS_ROOT]   (default fuzz/corpus)
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=$(realpath "${1:-fuzz/corpus}")
build=build/fuzz-cov
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCHEMDESK_BUILD_FUZZ=ON \
  -DCHEMDESK_FUZZ_COVERAGE=ON -DCHEMDESK_BUILD_TESTS=OFF -DCHEMDESK_BUILD_TOOLS=OFF \
  -DCHEMDESK_BUILD_VIEWER=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null
profiles="$build/profiles"
rm -rf "$profiles"
mkdir -p "$profiles"

drawing=$(printf 'display/%s.cpp ' paint draw_molecule draw_bonds labels atom_attributes chemgraph)
# The targets of one group and the source files they exercise.
groups=(
  "mdl_ctab_file mdl_ctab_stream mdl_mol_file mdl_mol_stream sd_file:ctab/mdl_read.cpp"
  "contab ctabg:ctab/cleartext_io.cpp"
  "formula_scan formula_read:formula/parser.cpp"
  "cas:chemdata/cas.cpp"
  "name_decompress:chemdata/namecode.cpp"
  "classic_search:ctab/substructure.cpp"
  "complete_match:ctab/substruct_match.cpp"
  "draw_structure:$drawing"
)
for group in "${groups[@]}"; do
  read -ra targets <<<"${group%%:*}"
  read -ra sources <<<"${group#*:}"
  objects=() raw=()
  for target in "${targets[@]}"; do
    LLVM_PROFILE_FILE="$profiles/$target.profraw" "$build/fuzz/${target}_fuzz" -runs=0 \
      "$corpus/$target" >/dev/null 2>&1
    objects+=(-object "$build/fuzz/${target}_fuzz")
    raw+=("$profiles/$target.profraw")
  done
  name=${targets[0]}
  llvm-profdata merge -sparse "${raw[@]}" -o "$profiles/$name.profdata"
  for source_file in "${sources[@]}"; do
    # llvm-cov takes the first binary as is and the others after -object.
    llvm-cov report "${objects[@]:1}" -instr-profile="$profiles/$name.profdata" "$source_file" |
      awk -v f="$source_file" '$1 == "TOTAL" { printf "%-28s branches %6s of %4s covered (%s)\n", f, $11 - $12, $11, $13 }'
  done
done
