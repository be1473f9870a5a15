#!/usr/bin/env bash
# Sets up, builds the Debug build with sanitizers (benchmarks included, so they cannot rot) and runs every test,
# then the thread stress test in a ThreadSanitizer build of the core.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --test
build="$root/build/debug"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPENDREL_SANITIZE=ON -DPENDREL_BENCH=ON
cmake --build "$build"
# Ledger tests write and sync many small files: a memory-backed folder keeps them fast.
if [[ -d /dev/shm && -w /dev/shm ]]; then
  TMPDIR=$(mktemp -d /dev/shm/pendrel-tests.XXXXXX)
  export TMPDIR
  trap 'rm -rf "$TMPDIR"' EXIT
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

# Address-space limits cannot hold a sanitized program, whose shadow memory
# alone passes them: the tests of those limits run again on an unsanitized
# PendrelCLI (the run command's Release build), and here they may not skip.
release="$root/build/release"
cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENDREL_TESTS=OFF
cmake --build "$release" --target PendrelCLI
PENDREL_UNSANITIZED_CLI="$release/bin/PendrelCLI" PENDREL_TESTS_MUST_RUN=1 \
  ctest --test-dir "$build" --output-on-failure -R '^(AddressSpaceTest|SyncMemoryTest)\.'

# Modes do not stop root: tests of what a file's mode refuses run again as an
# unprivileged user.
"$root/scripts/test-unprivileged.sh" "$build"
# The core again under ThreadSanitizer, with the thread stress test alone, so
# that a data race between in-process commands fails the run.
tsan="$root/build/tsan"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPENDREL_TSAN=ON
cmake --build "$tsan" --target threads_test
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --test-dir "$tsan" --output-on-failure -j "$(nproc)"
