#!/usr/bin/env bash
# Builds one fuzz target with clang's libFuzzer and runs it for the given number of seconds.
# Usage: fuzz/run.sh <target> [seconds] [extra libFuzzer flags...]   (targets: the fuzz/*_fuzz.cpp names)
set -euo pipefail

if (($# < 1)); then
  echo "usage: fuzz/run.sh <target> [seconds] [libFuzzer flags...]" >&2
  exit 2
fi
target=$1
seconds=${2:-60}
shift $(($# < 2 ? 1 : 2))
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
mkdir -p "$root/fuzz/corpus/$target" "$root/fuzz/artifacts"

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPENDREL_FUZZ=ON -DPENDREL_TESTS=OFF >/dev/null
cmake --build "$build" --target "$target"

dictionary=()
[[ -f "$root/fuzz/$target.dict" ]] && dictionary=(-dict="$root/fuzz/$target.dict")
"$build/bin/$target" "$root/fuzz/corpus/$target" "$root/fuzz/seeds/$target" "${dictionary[@]}" \
  -artifact_prefix="$root/fuzz/artifacts/" \
  -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 "$@"
