#!/usr/bin/env bash
# Packs a build's programs into the release archive Quillfen-<version>-<arch>.tar.gz, whose one folder Quillfen/ is an install.
# Usage: scripts/package.sh [--version VERSION] BUILD_DIR OUTPUT_DIR
#   --version repacks the same programs under another version (for trying an update).
# Prints the archive's path.
set -euo pipefail

version=""
if [ "${1:-}" = "--version" ]; then
  version=$2
  shift 2
fi
if [ $# -ne 2 ]; then
  echo "usage: $0 [--version VERSION] BUILD_DIR OUTPUT_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
mkdir -p "$2"
output=$(cd "$2" && pwd)

release="$build/release/release.json"
if [ ! -f "$release" ]; then
  echo "$release is missing: configure and build the project first" >&2
  exit 1
fi
for program in Quillfen PendrelCLI PendrelChromeHost PendrelUnzstd; do
  if [ ! -x "$build/bin/$program" ]; then
    echo "$build/bin/$program is missing: build it first" >&2
    exit 1
  fi
done

read_field() {
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$release" "$1"
}
architecture=$(read_field architecture)
identifier=$(read_field identifier)
[ -n "$version" ] || version=$(read_field version)

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/Quillfen/bin" "$stage/Quillfen/share/quillfen"
for program in Quillfen PendrelCLI PendrelChromeHost PendrelUnzstd; do
  install -m 0755 "$build/bin/$program" "$stage/Quillfen/bin/$program"
done
python3 -c 'import json, sys; json.dump({"identifier": sys.argv[1], "version": sys.argv[2], "architecture": sys.argv[3]}, open(sys.argv[4], "w")); open(sys.argv[4], "a").write("\n")' \
  "$identifier" "$version" "$architecture" "$stage/Quillfen/share/quillfen/release.json"
chmod 0644 "$stage/Quillfen/share/quillfen/release.json"

archive="$output/Quillfen-$version-$architecture.tar.gz"
tar -c -z -f "$archive" -C "$stage" --owner=0 --group=0 --numeric-owner Quillfen
echo "$archive"
