# Small harness for command-line tests. A test script sources it with the binary as $1, calls
# the expect_* functions and ends with finish, which exits non-zero when a check failed.
#   expect_result CODE TEXT ARGS...  exit status CODE, stdout exactly TEXT, stderr empty
#   expect_out TEXT ARGS...          the same with exit status 0
#   expect_contains TEXT ARGS...     exit status 0 and TEXT somewhere in stdout
#   expect_error CODE ARGS...        exit status CODE, one line on stderr, nothing on stdout
#   expect_bad_record CODE TEXT MESSAGE ARGS...  exit status CODE, TEXT in stdout, one stderr
#                                    line containing MESSAGE
#   same_files A B, different_files A B   compare two output files
#   enter_work_dir                   continue in a temporary folder ($examples, absolute $CLI)

CLI=${1:?usage: $0 path/to/binary}
checks=0
failures=0
stdout_file=$(mktemp)
stderr_file=$(mktemp)
trap 'rm -f "$stdout_file" "$stderr_file"' EXIT

# Runs the binary with the given arguments; sets out, err and status.
run_cli() {
  "$CLI" "$@" >"$stdout_file" 2>"$stderr_file"
  status=$?
  out=$(<"$stdout_file")
  err=$(<"$stderr_file")
  checks=$((checks + 1))
}

fail() {
  failures=$((failures + 1))
  echo "FAIL: $(basename "$CLI") $1"
  shift
  printf '  %s\n' "$@"
}

expect_result() {
  local expected_status=$1 expected=$2
  shift 2
  run_cli "$@"
  if [ "$status" -ne "$expected_status" ] || [ -n "$err" ]; then
    fail "$*" "exit status $status, expected $expected_status; stderr: $err"
  elif [ "$out" != "$expected" ]; then
    fail "$*" "stdout differs (- expected, + actual):"
    diff -u <(printf '%s\n' "$expected") <(printf '%s\n' "$out") | tail -n +3 | sed 's/^/  /'
  fi
}

expect_out() { expect_result 0 "$@"; }

expect_contains() {
  local expected=$1
  shift
  run_cli "$@"
  if [ "$status" -ne 0 ] || [[ "$out" != *"$expected"* ]]; then
    fail "$*" "exit status $status; stdout lacks: $expected" "stdout: $out"
  fi
}

expect_error() {
  local expected_status=$1
  shift
  run_cli "$@"
  if [ "$status" -ne "$expected_status" ]; then
    fail "$*" "exit status $status, expected $expected_status; stderr: $err"
  elif [ -n "$out" ] || [ -z "$err" ] || [ "$(wc -l <"$stderr_file")" -ne 1 ]; then
    fail "$*" "an error must be one line on stderr and nothing on stdout" "stdout: $out" \
      "stderr: $err"
  fi
}

expect_bad_record() {
  local code=$1 text=$2 message=$3
  shift 3
  run_cli "$@"
  if [ "$status" -ne "$code" ] || [[ "$out" != *"$text"* ]] || [[ "$err" != *"$message"* ]] ||
    [ "$(wc -l <"$stderr_file")" -ne 1 ]; then
    fail "$*" "exit status $status, expected $code" "stdout: ${out:0:300}" "stderr: $err"
  fi
}

# Runs the rest of the test in a fresh folder, removed at the end; sets examples to the
# examples folder and makes CLI an absolute path.
enter_work_dir() {
  examples="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../examples" && pwd)"
  CLI=$(realpath "$CLI")
  work=$(mktemp -d)
  trap 'rm -rf "$work" "$stdout_file" "$stderr_file"' EXIT
  cd "$work" || exit 1
}

# Files the commands wrote are the same, or differ.
same_files() {
  checks=$((checks + 1))
  cmp -s "$1" "$2" || fail "$1 and $2 differ"
}

different_files() {
  checks=$((checks + 1))
  ! cmp -s "$1" "$2" || fail "$1 and $2 are the same"
}

finish() {
  echo "$checks checks, $failures failed"
  [ "$failures" -eq 0 ]
}
