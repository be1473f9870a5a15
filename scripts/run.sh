#!/usr/bin/env bash
# Sets up, builds Release (PendrelCLI and the Quillfen application) and runs PendrelCLI with the arguments given.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" >&2
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPENDREL_TESTS=OFF >&2
cmake --build "$root/build/release" --target PendrelCLI Quillfen >&2
exec "$root/build/release/bin/PendrelCLI" "$@"
