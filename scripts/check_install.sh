#!/usr/bin/env bash
# Installs chemdesk into a temporary prefix and uses it as an outside application would: builds
# examples/ against the CMake package found through CMAKE_PREFIX_PATH alone, and one example
# through the pkg-config file; runs the three programs on the example data and checks their
# output, and that the tool, the package and the .pc file carry one version.
#   scripts/check_install.sh [BUILD_DIR]   (default: a fresh Release build in build/install-check)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/install-check}
if [ $# -eq 0 ]; then
  rm -rf "$build"
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCHEMDESK_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
  failures=$((failures + 1))
  echo "FAIL: $1"
}
check() {
  local what=$1 expected=$2 actual=$3
  if [ "$expected" != "$actual" ]; then
    fail "$what"
    diff -u <(printf '%s\n' "$expected") <(printf '%s\n' "$actual") | tail -n +3 | sed 's/^/  /'
  fi
}

# The tools the build made go to bin/.
for tool in tools/chemdesk/chemdesk tools/viewer/chemdesk-view; do
  if [ -x "$build/$tool" ] && [ ! -x "$prefix/bin/${tool##*/}" ]; then
    fail "${tool##*/} was built but not installed"
  fi
done
[ -x "$prefix/bin/chemdesk" ] || fail "bin/chemdesk is missing"

# A host build: nothing but the prefix on CMake's search path, warnings as errors.
cmake -S examples -B "$work/examples" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" >/dev/null
cmake --build "$work/examples" -j"$(nproc)" >/dev/null
bin=$work/examples

check "sd_formulas" "$(printf '%s\t%s\t%s\t%s\n' \
  1 water 'H2 O' 18.015 2 ethanol 'C2 H6 O' 46.070 \
  3 'acetic acid' 'C2 H4 O2' 60.053 4 benzene 'C6 H6' 78.115)" \
  "$("$bin/sd_formulas" examples/solvents.sdf)"
check "substructure_search" "$(printf '2\tethanol\n3\tacetic acid')" \
  "$("$bin/substructure_search" examples/carbon_oxygen_query.mol examples/solvents.sdf)"
"$bin/draw_pictures" examples/caffeine.mol "$work/caffeine.png" "$work/formula.png"
png_signature=$(printf '\x89PNG\r\n\x1a\n' | od -An -tx1)
for picture in caffeine formula; do
  check "$picture.png is a PNG file" "$png_signature" "$(head -c 8 "$work/$picture.png" | od -An -tx1)"
done

# The same program through pkg-config; a static library brings its private modules with --static.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
# shellcheck disable=SC2046 # pkg-config prints several words
"${CXX:-g++}" -std=c++20 -Wall -Wextra -Wpedantic -Werror examples/sd_formulas.cpp \
  -o "$work/sd_formulas_pc" $(pkg-config --cflags --static --libs chemdesk)
check "sd_formulas through pkg-config" "$("$bin/sd_formulas" examples/solvents.sdf)" \
  "$("$work/sd_formulas_pc" examples/solvents.sdf)"

version=$(sed -n 's/^project(chemdesk VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
check "pkg-config version" "$version" "$(pkg-config --modversion chemdesk)"
check "installed tool's version" "chemdesk $version" "$("$prefix/bin/chemdesk" --version)"
check "package version" "$version" \
  "$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$prefix"/lib/cmake/chemdesk/chemdeskConfigVersion.cmake)"

if [ "$failures" -gt 0 ]; then
  echo "check_install: $failures checks failed"
  exit 1
fi
echo "check_install: the installed package builds and runs the examples"
