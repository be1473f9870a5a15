#!/usr/bin/env bash
# Builds the JSON fuzz target with clang's libFuzzer and runs it for the given number of seconds.
# Usage: fuzz/run.sh [seconds] [extra libFuzzer flags...]
set -euo pipefail

seconds=${1:-60}
shift || true
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
mkdir -p "$build" "$root/fuzz/corpus" "$root/fuzz/artifacts"

clang++ -std=c++20 -g -O1 -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" \
  "$root/fuzz/json_fuzz.cpp" "$root"/core/engine/json*.cpp "$root/core/engine/error.cpp" \
  "$root/core/platform/unicode.cpp" $(pkg-config --cflags --libs icu-uc icu-i18n) \
  -o "$build/json_fuzz"

"$build/json_fuzz" "$root/fuzz/corpus" "$root/fuzz/seeds" \
  -dict="$root/fuzz/json.dict" \
  -artifact_prefix="$root/fuzz/artifacts/" \
  -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 "$@"
