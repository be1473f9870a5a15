#!/usr/bin/env python3
"""Read commands over a year of data as whole PendrelCLI processes: wall time, peak memory, page faults.

Usage: whole_commands.py LEDGER [PENDREL_CLI] [--against OTHER_CLI] [--rounds N]

LEDGER is a ledger that bench/make_year.py filled (with --reports for the
report rows). Times, in alternating order, `report-rows` for the year,
`snapshot --with-human-time` for a month and `project list`; with --against,
each beside another build's PendrelCLI (a build of the previous version), and
checks that both print the same bytes. Each also beside the sqlite3 shell
reading the rows the command stands on. Prints the medians of wall time, CPU
time (user and system, which a busy machine changes less), peak resident
memory, minor page faults and the time until the first byte printed reaches a
reader (in runs of their own, ended there). Run it on a Release build: a timed script, not
a test.
"""

import hashlib
import os
import statistics
import subprocess
import sys
import time

import script_arguments

COMMANDS = {
    "report-rows year": ["report-rows", "--start", "2024-01-01", "--end", "2025-01-01"],
    "snapshot month": ["snapshot", "--with-human-time", "--start", "2024-06-01", "--end", "2024-07-01"],
    "project list": ["project", "list"],
}

# The rows each command stands on: its entries and activity blocks, read in
# time order (UTC bounds of the make_year.py ledger's range).
def span_rows(start, end):
    return (f"SELECT * FROM entries WHERE at >= {start} AND at < {end} ORDER BY at, rowid;"
            f"SELECT * FROM focus_blocks WHERE ended_at > {start} AND started_at < {end};"
            f"SELECT * FROM toggl_time WHERE ended_at > {start} AND started_at < {end};")


SELECTS = {
    "report-rows year": span_rows(1704067200000, 1735689600000),
    "snapshot month": span_rows(1717200000000, 1719792000000),
    "project list": "SELECT * FROM projects ORDER BY name;",
}


def measured(argv):
    """Wall and CPU milliseconds, peak resident MB and minor faults of one run, its output thrown away."""
    start = time.perf_counter_ns()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = (time.perf_counter_ns() - start) / 1e6
    if status != 0:
        sys.exit(f"{' '.join(argv)} failed with status {status}")
    return wall, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024, usage.ru_minflt


def first_byte(argv):
    """Milliseconds until the first byte printed reaches a reader; the process is then ended."""
    start = time.perf_counter_ns()
    child = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    first = os.read(child.stdout.fileno(), 1)
    wall = (time.perf_counter_ns() - start) / 1e6
    child.kill()
    child.wait()
    child.stdout.close()
    if not first:
        sys.exit(f"{' '.join(argv)} printed nothing")
    return wall


def output(argv):
    """A digest of the bytes printed, read in pieces: a child forked from this
    script counts the script's own peak memory as its own."""
    digest = hashlib.sha256()
    with subprocess.Popen(argv, stdout=subprocess.PIPE) as child:
        for piece in iter(lambda: child.stdout.read(1 << 20), b""):
            digest.update(piece)
    if child.returncode != 0:
        sys.exit(f"{' '.join(argv)} failed with status {child.returncode}")
    return digest.digest()


def main():
    arguments, options = script_arguments.split(__doc__)
    ledger = arguments[0]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    builds = {"PendrelCLI": arguments[1] if len(arguments) > 1 else os.path.join(root, "build", "release", "bin", "PendrelCLI")}
    if "--against" in options:
        builds["other"] = options["--against"]
    rounds = int(options.get("--rounds", 7))
    for title, command in COMMANDS.items():
        argvs = {name: [cli, "--db", ledger] + command for name, cli in builds.items()}
        if len(argvs) > 1 and output(argvs["PendrelCLI"]) != output(argvs["other"]):
            sys.exit(f"{title}: the two builds print different bytes")
        argvs["sqlite3"] = ["sqlite3", ledger, SELECTS[title]]
        figures = {name: [] for name in argvs}
        order = list(argvs)
        for round_number in range(rounds):
            for name in order if round_number % 2 == 0 else reversed(order):
                figures[name].append(measured(argvs[name]) + (first_byte(argvs[name]),))
        for name, runs in figures.items():
            wall, cpu, peak, faults, first = (statistics.median(values) for values in zip(*runs))
            print(f"{title:18} {name:10} median {wall:9.1f} ms {cpu:9.1f} ms CPU {peak:8.1f} MB peak "
                  f"{faults:9.0f} minor faults {first:8.1f} ms to the first byte")


if __name__ == "__main__":
    main()
