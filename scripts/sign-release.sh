#!/usr/bin/env bash
# Signs a release archive for the update feed with an Ed25519 private key kept outside the repository.
# Usage: scripts/sign-release.sh PRIVATE_KEY.pem ARCHIVE VERSION ARCHITECTURE
#   ARCHITECTURE is the feed's key, "linux-x86_64" or "linux-aarch64".
# Prints the feed's "sha256" and "signatures" entries for the architecture, and
# the public key that belongs in QUILLFEN_UPDATE_PUBLIC_KEYS.
# A key is made once with: openssl genpkey -algorithm ed25519 -out release-key.pem
set -euo pipefail

if [ $# -ne 4 ]; then
  echo "usage: $0 PRIVATE_KEY.pem ARCHIVE VERSION ARCHITECTURE" >&2
  exit 2
fi
key=$1
archive=$2
version=$3
architecture=$4
case "$version$architecture" in
  *[[:space:]]*)
    echo "the version and the architecture hold no white space" >&2
    exit 2
    ;;
esac

digest=$(sha256sum "$archive" | cut -d' ' -f1)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The statement every copy rebuilds from its own identity and the archive it received.
printf 'com.velmorrow.pendrel\n%s\n%s\n%s\n' "$version" "$architecture" "$digest" > "$work/statement"
openssl pkeyutl -sign -rawin -inkey "$key" -in "$work/statement" -out "$work/signature"
openssl pkey -in "$key" -pubout -outform DER -out "$work/public.der"

echo "sha256: \"$architecture\": \"$digest\""
echo "signatures: \"$architecture\": \"$(base64 -w0 "$work/signature")\""
echo "public key: $(tail -c 32 "$work/public.der" | base64 -w0)"
