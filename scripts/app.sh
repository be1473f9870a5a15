#!/usr/bin/env bash
# Sets up, builds Release and starts the Quillfen desktop application with the arguments given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" >&2
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENDREL_TESTS=OFF >&2
cmake --build "$root/build/release" --target Quillfen >&2
exec "$root/build/release/bin/Quillfen" "$@"
