#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) in build/fuzz and runs each for SECONDS
# from its seed corpus, one input limited to 1 s and 256 MB. Prints executions and findings per
# target; exits non-zero when any target found a crash, hang or broken invariant.
#   scripts/fuzz.sh SECONDS [TARGET...]   (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
build=build/fuzz
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHEMDESK_BUILD_FUZZ=ON \
  -DCHEMDESK_BUILD_TESTS=OFF -DCHEMDESK_BUILD_TOOLS=OFF -DCHEMDESK_BUILD_VIEWER=OFF >/dev/null
cmake --build "$build" -j2 >/dev/null
if [ $# -eq 0 ]; then mapfile -t targets <"$build/fuzz/targets.txt"; else targets=("$@"); fi

# Inputs found along the way and crash reproducers stay in the build tree; the seeds in
# fuzz/corpus are read, never written.
work="$build/fuzz-runs"
# A small quarantine keeps freed memory from counting against the 256 MB of one run.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16}
failed=0
for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus" "$work/$target/findings"
  log="$work/$target/log.txt"
  status=0
  "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=1 -rss_limit_mb=256 \
    -print_final_stats=1 -artifact_prefix="$work/$target/findings/" \
    "$work/$target/corpus" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  findings=$(find "$work/$target/findings" -type f | wc -l)
  printf '%-18s %12s executions  %d findings\n' "$target" "${runs:-?}" "$findings"
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    failed=1
    grep -m 3 -E "ERROR|invariant broken|SUMMARY" "$log" | sed 's/^/    /' || true
    echo "    log: $log; inputs: $work/$target/findings/"
  fi
done
exit "$failed"
