# Sourced by the bench scripts from the repository's root: installs the peers and builds TARGETS
# in the Release build with benchmarks, build/bench (its path in $build).
#   release_build TARGET...
release_build() {
  scripts/setup --peers
  build=build/bench
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCHEMDESK_BUILD_BENCH=ON \
    -DCHEMDESK_BUILD_TESTS=OFF -DCHEMDESK_BUILD_VIEWER=OFF >/dev/null
  cmake --build "$build" -j2 --target "$@"
}
