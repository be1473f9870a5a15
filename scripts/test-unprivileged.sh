#!/usr/bin/env bash
# Runs, as an unprivileged user, the tests that only such a user can fail (a
# folder or ledger its mode makes read-only, a program started as another
# user); as root they would pass or skip whatever the code does. Usage:
# test-unprivileged.sh BUILD. Run by scripts/test.sh; as a user other than
# root, those tests already ran as that user and this does nothing. It leaves
# the system user pendrel-test, made when missing, and nothing else.
set -euo pipefail
build=$(cd "$1" && pwd)
if [[ $(id -u) -ne 0 ]]; then
  exit 0
fi
user=pendrel-test
id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"

# The run happens in a mount namespace of its own, so that what it opens to
# the user (the folders on the way to the checkout, a tmpfs of its own, the
# screenshots folder) is seen by this run only and is gone with it, even when
# it is killed: no folder of the machine changes mode or owner.
if [[ -z "${PENDREL_UNPRIVILEGED_VIEW:-}" ]]; then
  exec env PENDREL_UNPRIVILEGED_VIEW=1 unshare --mount --propagation private "$0" "$build"
fi
root=$(cd "$(dirname "$0")/.." && pwd)
as_user() { setpriv --reuid="$user" --regid="$user" --clear-groups "$@"; }

# A tmpfs of the run's own, over a folder that holds neither the checkout
# nor the build.
private=
for candidate in /tmp /mnt; do
  if [[ "$root/" != "$candidate"/* && "$build/" != "$candidate"/* ]]; then
    private=$candidate
    break
  fi
done
[[ -n "$private" ]] || { echo "no folder for the run's own tmpfs"; exit 1; }
mount -t tmpfs -o mode=1777 pendrel-unprivileged "$private"
mkdir -m 1777 "$private/.X11-unix"
# The user reaches the checkout through folders it may not pass through (a
# root home is closed to others): the closed folder nearest the root is
# covered, here only, by a view of open folders that holds the checkout alone.
closed=
folder=$root
while [[ "$folder" != / ]]; do
  folder=$(dirname "$folder")
  as_user test -x "$folder" || closed=$folder
done
if [[ -n "$closed" ]]; then
  view=$private/view
  inside=$view${root#"$closed"}
  mkdir -p "$inside"
  chmod -R a+rx "$view"
  mount --bind "$root" "$inside"
  mount --rbind "$view" "$closed"
fi
# A build outside the checkout must be open to the user already.
as_user test -x "$build/bin" || { echo "$user cannot reach $build/bin"; exit 1; }

# Screen tests keep their screenshots in the build's test-artefacts folder:
# here the user's own, copied into the build's after the run.
artefacts="$build/test-artefacts"
mkdir -p "$artefacts" "$private/artefacts"
chown "$user:" "$private/artefacts"
mount --bind "$private/artefacts" "$artefacts"
scratch=$private/homes
mkdir -m 0700 "$scratch"
chown "$user:" "$scratch"

# Test program and the tests of it that run as the user, where every test must run.
tests=(
  "app_platform_test:LoginItemTest.*"
  "program_test:RecoveryEndToEndTest.RecordingStartsWhenTheWindowIsShownAgainAfterTheLedgerCouldNotBeWritten"
  "update_screen_test:UpdateNoticeScreenTest.*"
)
failed=0
for entry in "${tests[@]}"; do
  program=${entry%%:*}
  filter=${entry#*:}
  echo "== as $user: $program --gtest_filter=$filter"
  home="$scratch/$program"
  as_user mkdir -p "$home/tmp"
  log="$home/output.log"
  status=0
  (cd "$home" && as_user env -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS HOME="$home" TMPDIR="$home/tmp" \
     USER="$user" LOGNAME="$user" PENDREL_TESTS_MUST_RUN=1 "$build/bin/$program" --gtest_filter="$filter") >"$log" 2>&1 ||
    status=$?
  cat "$log"
  # A filter that selects nothing, or a test that skips, proves nothing.
  if ((status != 0)) || ! grep -Eq '^\[==========\] [1-9][0-9]* tests? from' "$log" || grep -q '^\[  SKIPPED \]' "$log"; then
    failed=$((failed + 1))
  fi
done
umount "$artefacts"
cp -r --no-preserve=ownership "$private/artefacts/." "$artefacts/"
if ((failed)); then
  echo "$failed unprivileged test program(s) failed"
  exit 1
fi
