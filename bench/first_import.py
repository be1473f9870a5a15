#!/usr/bin/env python3
"""A first import as a person runs it: `PendrelCLI sync` of a generated history into a new ledger, against SQLite's floor.

Usage: first_import.py TREE [BIN_DIR] [--against OTHER_BIN_DIR] [--rounds N]

TREE is a folder that bench/gen_agent_history.py wrote (its codex/sessions and
claude/projects are read, under an empty home). BIN_DIR holds PendrelCLI and
PendrelUnzstd (default: build/release/bin); with --against, another build's
PendrelCLI runs beside it in each round and both must store the same rows.
The floor is the sqlite3 shell copying the synced ledger's entries into a new
ledger in one transaction, with the import's page cache: what storing the rows
costs SQLite alone, each a process started cold, as the sync is. Rounds
alternate their order; prints the medians of wall time, CPU time (user and
system, children included), system time, peak resident memory and minor page
faults, and each build's ratio to the floor. Then each build syncs the same
tree again into a copy of the synced ledger, where every file is unchanged,
in pairs of alternating order: the re-sync a person runs every day, which
must not pay for a restart the first import needs (with --against, each
build's median ratio to the other's, pair by pair). Run it on a Release
build: a timed script, not a test.
"""

import hashlib
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

import script_arguments

# The import's page cache, in KiB (the sync's own setting).
CACHE_KIB = 48 << 10


def measured(argv, environment):
    """Wall, CPU and system seconds, peak resident MB and minor faults of one run."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                             env=environment)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    error = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    if status != 0:
        sys.exit(f"{' '.join(argv)} failed with status {status}: {error}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_stime, usage.ru_maxrss / 1024, usage.ru_minflt


def removed(ledger):
    for path in (ledger, ledger + "-journal", ledger + "-wal", ledger + "-shm"):
        if os.path.exists(path):
            os.remove(path)


def rows_digest(ledger, where="1"):
    """A digest of the entries stored (those the condition picks), in id order."""
    digest = hashlib.sha256()
    with sqlite3.connect(ledger) as db:
        for row in db.execute(f"SELECT * FROM entries WHERE {where} ORDER BY id"):
            digest.update(repr(row).encode())
    return digest.hexdigest()


def main():
    arguments, options = script_arguments.split(__doc__)
    tree = os.path.abspath(arguments[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    builds = {"PendrelCLI": arguments[1] if len(arguments) > 1 else os.path.join(root, "build", "release", "bin")}
    if "--against" in options:
        builds["other"] = options["--against"]
    rounds = int(options.get("--rounds", 7))
    scratch = tempfile.mkdtemp(prefix="pendrel-first-import-", dir=os.path.dirname(tree))
    try:
        home = os.path.join(scratch, "home")
        os.makedirs(home)
        environment = dict(os.environ, HOME=home)
        environment.pop("PENDREL_DB", None)

        def sync(build, ledger=os.path.join(scratch, "ledger.sqlite3")):
            removed(ledger)
            return resync(build, ledger)

        def resync(build, ledger):
            return [os.path.join(builds[build], "PendrelCLI"), "--db", ledger, "sync",
                    "--codex-dir", os.path.join(tree, "codex", "sessions"),
                    "--claude-dir", os.path.join(tree, "claude", "projects"), "--opencode-db", ":memory:"]

        # The synced ledger the floor copies, and the rows every build must store.
        synced = os.path.join(scratch, "synced.sqlite3")
        digests = {}
        for build in builds:
            measured(sync(build), environment)
            digests[build] = rows_digest(os.path.join(scratch, "ledger.sqlite3"))
            shutil.move(os.path.join(scratch, "ledger.sqlite3"), synced)
        if len(set(digests.values())) > 1:
            sys.exit("the builds store different rows")

        copy = os.path.join(scratch, "copy.sqlite3")

        def floor():
            # A new ledger with its schema, made before the floor's clock starts.
            removed(copy)
            measured([os.path.join(builds["PendrelCLI"], "PendrelCLI"), "--db", copy, "client", "list"], environment)
            return ["sqlite3", copy, f"PRAGMA cache_size = -{CACHE_KIB}; ATTACH '{synced}' AS synced; "
                    "BEGIN IMMEDIATE; INSERT OR IGNORE INTO projects SELECT * FROM synced.projects; "
                    "INSERT INTO entries SELECT * FROM synced.entries WHERE 1; COMMIT;"]

        runs = {name: [] for name in list(builds) + ["floor"]}
        order = list(runs)
        for round_number in range(rounds):
            for name in order if round_number % 2 == 0 else reversed(order):
                argv = floor() if name == "floor" else sync(name)
                runs[name].append(measured(argv, environment))
        floor_wall = statistics.median(run[0] for run in runs["floor"])
        for name, figures in runs.items():
            wall, cpu, system, peak, faults = (statistics.median(values) for values in zip(*figures))
            ratio = f"{wall / floor_wall:5.2f}x the floor" if name != "floor" else ""
            print(f"{name:10} median {wall:7.3f} s {cpu:7.2f} s CPU {system:6.2f} s system {peak:7.1f} MB peak "
                  f"{faults:8.0f} minor faults {ratio}")

        # The unchanged re-sync: each run on a fresh copy of the synced ledger.
        again = {name: [] for name in builds}
        for round_number in range(rounds):
            for name in list(builds) if round_number % 2 == 0 else reversed(list(builds)):
                ledger = os.path.join(scratch, "again.sqlite3")
                removed(ledger)
                shutil.copyfile(synced, ledger)
                again[name].append(measured(resync(name, ledger), environment))
        for name, figures in again.items():
            wall, cpu, system, peak, faults = (statistics.median(values) for values in zip(*figures))
            ratio = ""
            if len(builds) > 1:
                other = next(build for build in builds if build != name)
                pairs = [mine[0] / theirs[0] for mine, theirs in zip(figures, again[other])]
                ratio = f"{statistics.median(pairs):5.2f}x {other}'s, pair by pair"
            print(f"{name:10} unchanged re-sync median {wall * 1000:7.1f} ms {cpu * 1000:7.1f} ms CPU "
                  f"{peak:7.1f} MB peak {faults:8.0f} minor faults {ratio}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
