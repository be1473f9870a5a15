#!/usr/bin/env bash
# Runs, as an unprivileged user, the tests that only such a user can fail (a
# folder or ledger its mode makes read-only, a program started as another
# user); as root they would pass or skip whatever the code does. Usage:
# test-unprivileged.sh BUILD. Run by scripts/test.sh; as a user other than
# root, those tests already ran as that user and this does nothing.
set -euo pipefail
build=$(cd "$1" && pwd)
if [[ $(id -u) -ne 0 ]]; then
  exit 0
fi
user=pendrel-test
id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"

# Test program and the tests of it that run as the user, where every test must run.
tests=(
  "app_platform_test:LoginItemTest.*"
  "program_test:RecoveryEndToEndTest.RecordingStartsWhenTheWindowIsShownAgainAfterTheLedgerCouldNotBeWritten"
  "update_screen_test:UpdateNoticeScreenTest.*"
)

# The user reaches the build and the sources through folders it may only
# pass through (a root home is closed to others); that permission is given
# for the run and taken back after it.
opened=()
scratch=$(mktemp -d /tmp/pendrel-unprivileged.XXXXXX)
# Screen tests keep their screenshots in the build's test-artefacts folder:
# the user's for the run.
artefacts="$build/test-artefacts"
mkdir -p "$artefacts"
owner=$(stat -c %u:%g "$artefacts")
restore() {
  local folder
  for folder in "${opened[@]}"; do chmod o-x "$folder"; done
  chown -R "$owner" "$artefacts"
  rm -rf "$scratch"
}
trap restore EXIT
folder=$build
while [[ "$folder" != / ]]; do
  folder=$(dirname "$folder")
  if ! setpriv --reuid="$user" --regid="$user" --clear-groups test -x "$folder"; then
    chmod o+x "$folder"
    opened+=("$folder")
  fi
done
chown "$user:" "$scratch"
chown -R "$user:" "$artefacts"
chmod 0700 "$scratch"

failed=0
for entry in "${tests[@]}"; do
  program=${entry%%:*}
  filter=${entry#*:}
  echo "== as $user: $program --gtest_filter=$filter"
  home="$scratch/$program"
  setpriv --reuid="$user" --regid="$user" --clear-groups mkdir -p "$home/tmp"
  log="$home/output.log"
  status=0
  (cd "$home" && setpriv --reuid="$user" --regid="$user" --clear-groups \
     env -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS HOME="$home" TMPDIR="$home/tmp" USER="$user" LOGNAME="$user" \
     PENDREL_TESTS_MUST_RUN=1 "$build/bin/$program" --gtest_filter="$filter") >"$log" 2>&1 || status=$?
  cat "$log"
  # A filter that selects nothing, or a test that skips, proves nothing.
  if ((status != 0)) || ! grep -Eq '^\[==========\] [1-9][0-9]* tests? from' "$log" || grep -q '^\[  SKIPPED \]' "$log"; then
    failed=$((failed + 1))
  fi
done
if ((failed)); then
  echo "$failed unprivileged test program(s) failed"
  exit 1
fi
