#!/usr/bin/env bash
# Runs one GoogleTest suite in one process, as CTest does for each suite
# (cmake/GTestSuites.cmake). Usage: run-test-suite.sh PROGRAM SUITE.
# Tests were written to run each in a process of its own: one that fails or
# does not finish after others of its suite ran in that process runs again
# alone, and the suite passes only if each such test passes alone. Those
# tests are named, since a test that needs a fresh process hides state that
# outlives it.
set -uo pipefail
program=$1
suite=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$program" --gtest_filter="$suite.*" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
((status == 0)) && exit 0

# The suite's tests that did not pass or skip in the shared process.
mapfile -t tests < <("$program" --gtest_list_tests --gtest_filter="$suite.*" |
  awk '/^[^ ]/ { prefix = $1 } /^  / { print prefix $1 }')
((${#tests[@]})) || exit "$status"
finished=$(sed -nE 's/^\[ +(OK|SKIPPED) \] ([^ ]+) \([0-9]+ ms\)$/\2/p' "$log")
again=()
for test in "${tests[@]}"; do
  grep -qxF -- "$test" <<<"$finished" || again+=("$test")
done
((${#again[@]})) || exit "$status"
failed=0
for test in "${again[@]}"; do
  echo "== $test again, alone"
  "$program" --gtest_filter="$test" || failed=1
done
if ((failed == 0)); then
  echo "== These pass alone but not after the others of $suite in one process: ${again[*]}"
fi
exit "$failed"
