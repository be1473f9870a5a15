#!/usr/bin/env python3
"""A read command as a whole process: `PendrelCLI project list` beside the sqlite3 shell.

Usage: startup.py [PENDREL_CLI] [--rounds N]

Makes a ledger of 200 projects in a scratch folder, then times, in pairs and
in alternating order, `PendrelCLI --db LEDGER project list` and the sqlite3
shell printing the same projects with their folders as JSON. Prints the
median wall time of each and the median of the per-pair ratios; the goal is
a ratio of at most 2. Run it on a Release build (scripts/run.sh builds one):
a timed script, not a test.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PROJECTS = 200
SHELL_QUERY = (
    "SELECT name, client, kind, (SELECT json_group_array(path) FROM "
    "(SELECT path FROM folders WHERE folders.project = projects.name ORDER BY path)) AS folders "
    "FROM projects ORDER BY name"
)


def wall_millis(argv):
    start = time.perf_counter_ns()
    subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, check=True)
    return (time.perf_counter_ns() - start) / 1e6


def main():
    arguments = sys.argv[1:]
    rounds = 60
    if "--rounds" in arguments:
        at = arguments.index("--rounds")
        rounds = int(arguments[at + 1])
        del arguments[at:at + 2]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    cli = arguments[0] if arguments else os.path.join(root, "build", "release", "bin", "PendrelCLI")
    sqlite = shutil.which("sqlite3")
    if not sqlite:
        sys.exit("sqlite3 is not installed (scripts/setup.sh --test installs it)")
    scratch = tempfile.mkdtemp(prefix="pendrel-startup-")
    try:
        ledger = os.path.join(scratch, "ledger.sqlite3")
        subprocess.run([cli, "--db", ledger, "project", "list"], stdout=subprocess.DEVNULL, check=True)
        rows = ["BEGIN;"]
        for c in range(20):
            rows.append(f"INSERT INTO clients VALUES ('Client {c:02d}');")
        for p in range(PROJECTS):
            rows.append(f"INSERT INTO projects VALUES ('Project {p:03d}', 'Client {p % 20:02d}', 'billable');")
            rows.append(f"INSERT INTO folders VALUES ('/home/dev/work/p{p:03d}', 'Project {p:03d}');")
        rows.append("COMMIT;")
        subprocess.run([sqlite, ledger], input="\n".join(rows), text=True, check=True)

        pendrel = [cli, "--db", ledger, "project", "list"]
        shell = [sqlite, "-json", "-readonly", ledger, SHELL_QUERY]
        for argv in (pendrel, shell):
            wall_millis(argv)
        pendrel_times, shell_times, ratios = [], [], []
        for round_number in range(rounds):
            if round_number % 2:
                shell_ms, pendrel_ms = wall_millis(shell), wall_millis(pendrel)
            else:
                pendrel_ms, shell_ms = wall_millis(pendrel), wall_millis(shell)
            pendrel_times.append(pendrel_ms)
            shell_times.append(shell_ms)
            ratios.append(pendrel_ms / shell_ms)
        ratio = statistics.median(ratios)
        print(f"{rounds} pairs, project list on {PROJECTS} projects")
        print(f"PendrelCLI  median {statistics.median(pendrel_times):7.2f} ms")
        print(f"sqlite3     median {statistics.median(shell_times):7.2f} ms")
        print(f"ratio       median {ratio:7.2f} (goal: at most 2)")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
