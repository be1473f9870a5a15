#!/usr/bin/env bash
# Sets up, builds the Debug build with sanitizers (benchmarks included, so they cannot rot) and runs every test,
# then the address-space tests on an unsanitized PendrelCLI, the tests that need an unprivileged user, and the
# thread stress test in a ThreadSanitizer build of the core. Each stage prints its wall and CPU time.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)

# stage NAME COMMAND...: runs the command and prints the time it took.
stage_clock=$(mktemp)
tests_tmp=
behind=
cleanup() {
  rm -f "$stage_clock"
  [[ -z "$tests_tmp" ]] || rm -rf "$tests_tmp"
  if [[ -n "$behind" ]]; then
    pkill -P "$behind" 2>/dev/null || true
    kill "$behind" 2>/dev/null || true
  fi
}
trap cleanup EXIT
# The user and system seconds of the finished children, in $cpu: `times` is
# read in this shell, as a subshell would count its own children only.
children_cpu() {
  times >"$stage_clock"
  cpu=$(awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, t, /m|s/); printf "%.2f ", t[1] * 60 + t[2] } }' \
    "$stage_clock")
}
stage() {
  local name=$1 start before after cpu
  shift
  start=$(date +%s.%N)
  children_cpu
  before=$cpu
  "$@"
  children_cpu
  after=$cpu
  awk -v name="$name" -v start="$start" -v now="$(date +%s.%N)" -v before="$before" -v after="$after" 'BEGIN {
    split(before, b, " "); split(after, a, " ")
    printf "== stage %s: wall %.1f s, cpu %.1f user + %.1f system\n", name, now - start, a[1] - b[1], a[2] - b[2] }'
}

# run_tests BUILD ARGS...: ctest, where a selection that holds no test fails.
run_tests() {
  ctest --test-dir "$1" --output-on-failure --no-tests=error "${@:2}"
}
# must_run BUILD ARGS...: run_tests for a stage that gives its tests what they
# need, so that a test that skips there fails it as well.
must_run() {
  local log status=0
  log=$(mktemp)
  run_tests "$@" 2>&1 | tee "$log" || status=$?
  if ((status == 0)) && grep -q '\*\*\*Skipped\|Not Run' "$log"; then
    echo "A test of this stage skipped"
    status=1
  fi
  rm -f "$log"
  return "$status"
}

stage setup "$root/scripts/setup.sh" --test

# Line tables are all that sanitizer reports need: full debug information would add a tenth to the builds.
debug_flags=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DPENDREL_UNITY=ON -DPENDREL_TEST_PCH=ON)
build="$root/build/debug"
stage "configure debug" cmake -S "$root" -B "$build" -G Ninja "${debug_flags[@]}" -DPENDREL_SANITIZE=ON -DPENDREL_BENCH=ON
stage "build debug" cmake --build "$build" -j "$jobs"
# Two more builds serve the stages after the tests. Address-space limits cannot
# hold a sanitized program, whose shadow memory alone passes them: the tests of
# those limits run again on an unsanitized PendrelCLI (a Release build of its
# own). And the core is built again under ThreadSanitizer for the thread stress
# test. Both build at the lowest priority while the tests run, whose waits for
# windows, programs and time-outs leave CPUs idle.
release="$root/build/test-release"
tsan="$root/build/tsan"
stage "configure release" cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENDREL_TESTS=OFF \
  -DPENDREL_UNITY=ON
stage "configure tsan" cmake -S "$root" -B "$tsan" -G Ninja "${debug_flags[@]}" -DPENDREL_TSAN=ON
behind_log="$root/build/builds-behind-tests.log"
(
  renice -n 19 "$BASHPID" >/dev/null
  cmake --build "$release" --target PendrelCLI -j "$jobs"
  cmake --build "$tsan" --target threads_test -j "$jobs"
) >"$behind_log" 2>&1 &
behind=$!
# builds_behind: waits for those builds, and shows their output when they fail.
builds_behind() {
  local status=0
  wait "$behind" || status=$?
  behind=
  ((status == 0)) || cat "$behind_log"
  return "$status"
}

# Ledger tests write and sync many small files: a memory-backed folder keeps them fast.
if [[ -d /dev/shm && -w /dev/shm ]]; then
  tests_tmp=$(mktemp -d /dev/shm/pendrel-tests.XXXXXX)
  export TMPDIR=$tests_tmp
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
stage "tests debug" run_tests "$build" -j "$jobs"
stage "builds behind the tests" builds_behind

# Here the address-space tests may not skip.
PENDREL_UNSANITIZED_CLI="$release/bin/PendrelCLI" PENDREL_TESTS_MUST_RUN=1 \
  stage "tests address space" must_run "$build" -R '^(AddressSpaceTest|SyncMemoryTest)\.'

# Modes do not stop root: tests of what a file's mode refuses run again as an
# unprivileged user.
stage "tests unprivileged" "$root/scripts/test-unprivileged.sh" "$build"

# The thread stress test alone under ThreadSanitizer, so that a data race
# between in-process commands fails the run.
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
stage "tests tsan" must_run "$tsan" -j "$jobs"
