#!/usr/bin/env python3
"""Quillfen's resident memory 30 seconds after its start, over a busy ledger and an empty one.

Usage: app_memory.py [BIN_DIR] [--against OTHER_BIN_DIR] [--rounds N] [--wait SECONDS] [--reports] [--ledger LEDGER]

BIN_DIR holds Quillfen and PendrelCLI (default: build/release/bin); with
--against, another build's Quillfen (a build of the previous version) starts
beside it in each round. Makes, in
a scratch folder under /dev/shm, the year of bench/make_year.py (with
--reports, the billing user's year) moved forward in time so that it ends
now: the current week and month are as busy as any. With --ledger, a copy of
that ledger stands in for the generated year (moved forward the same way when
its newest entry lies in the past). Then, in alternating order, starts Quillfen on
a virtual X display of its own, in a fresh home whose ledger is a copy of the
busy year or an empty ledger, waits, and reads VmRSS (resident now) and VmHWM
(its peak) from /proc/<pid>/status, with the resident size every 5 seconds.
Prints the medians of each build and ledger. Run it on a Release build: a timed
script, not a test.
"""

import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

# Columns that hold Unix milliseconds, moved by the same amount.
INSTANTS = {
    "entries": ["at"],
    "focus_blocks": ["started_at", "ended_at"],
    "toggl_time": ["started_at", "ended_at"],
    "github_projects": ["refreshed_at"],
}


def run(argv, **options):
    done = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, **options)
    if done.returncode != 0:
        sys.exit(f"{' '.join(argv)} failed with status {done.returncode}: {done.stderr}")
    return done.stdout


def move_to_now(ledger):
    """Moves every instant so that the newest entry is an hour old; the days' shapes stay as they were."""
    db = sqlite3.connect(ledger)
    (newest,) = db.execute("SELECT max(at) FROM entries").fetchone()
    if newest is None:
        sys.exit(f"{ledger}: no entries to make the current period busy")
    shift = int(time.time() * 1000) - 3_600_000 - newest
    if shift > 0:
        with db:
            for table, columns in INSTANTS.items():
                assignments = ", ".join(f"{column} = {column} + ?" for column in columns)
                db.execute(f"UPDATE {table} SET {assignments}", [shift] * len(columns))
    db.close()


def make_busy_ledger(folder, cli, reports, given):
    ledger = os.path.join(folder, "busy.sqlite3")
    if given:
        # A copy: the original belongs to someone else and stays as it is.
        run(["sqlite3", given, f".backup '{ledger}'"])
    else:
        run([cli, "--db", ledger, "client", "list"])
        maker = os.path.join(os.path.dirname(os.path.abspath(__file__)), "make_year.py")
        run([sys.executable, maker, ledger] + (["--reports"] if reports else []))
    move_to_now(ledger)
    return ledger


def start_display():
    """An Xvfb display of the script's own; returns the process and its DISPLAY value."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1000x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as answer:
        number = answer.readline().strip()
    if not number:
        server.kill()
        sys.exit("Xvfb did not start")
    return server, ":" + number


def status_mb(pid):
    """VmRSS and VmHWM of the process, in MB."""
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            name, _, value = line.partition(":")
            if name in ("VmRSS", "VmHWM"):
                fields[name] = int(value.split()[0]) / 1024
    return fields["VmRSS"], fields["VmHWM"]


def one_start(quillfen, ledger, display, folder, wait):
    """Quillfen in a fresh home over a copy of the ledger (a new one when None): its resident size every 5 s, and
    its resident size and peak after `wait` seconds."""
    home = tempfile.mkdtemp(dir=folder, prefix="home.")
    os.makedirs(os.path.join(home, ".config", "velmorrow"))
    with open(os.path.join(home, ".config", "velmorrow", "Quillfen.conf"), "w") as settings:
        settings.write("[General]\nhasSeenWelcome=true\n")
    database = os.path.join(home, "ledger.sqlite3")
    if ledger:
        shutil.copyfile(ledger, database)
    environment = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                       XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                       PENDREL_DB=database, DISPLAY=display, QT_QPA_PLATFORM="xcb", TZ="UTC")
    environment.pop("QUILLFEN_DEMO", None)
    app = subprocess.Popen([quillfen], env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                           stdin=subprocess.DEVNULL)
    started = time.monotonic()
    trace = []
    try:
        for mark in range(5, int(wait) + 1, 5):
            time.sleep(max(0.0, started + mark - time.monotonic()))
            if app.poll() is not None:
                sys.exit(f"Quillfen ended with status {app.returncode} after {mark} s")
            trace.append(status_mb(app.pid)[0])
        time.sleep(max(0.0, started + wait - time.monotonic()))
        resident, peak = status_mb(app.pid)
    finally:
        app.kill()
        app.wait()
        shutil.rmtree(home, ignore_errors=True)
    return resident, peak, trace


def main():
    arguments = sys.argv[1:]
    options = {"--rounds": "5", "--wait": "30", "--ledger": None, "--against": None}
    for flag in list(options):
        if flag in arguments:
            at = arguments.index(flag)
            options[flag] = arguments[at + 1]
            del arguments[at:at + 2]
    reports = "--reports" in arguments
    if reports:
        arguments.remove("--reports")
    if len(arguments) > 1 or any(word.startswith("-") for word in arguments):
        sys.exit(__doc__)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    bin_dir = arguments[0] if arguments else os.path.join(root, "build", "release", "bin")
    cli = os.path.join(bin_dir, "PendrelCLI")
    builds = {"this": os.path.join(bin_dir, "Quillfen")}
    if options["--against"]:
        builds["other"] = os.path.join(options["--against"], "Quillfen")
    rounds, wait = int(options["--rounds"]), float(options["--wait"])

    folder = tempfile.mkdtemp(dir="/dev/shm" if os.path.isdir("/dev/shm") else None, prefix="app_memory.")
    server = None
    try:
        busy = make_busy_ledger(folder, cli, reports, options["--ledger"])
        server, display = start_display()
        starts = [(build, ledger) for build in builds for ledger in ("busy", "empty")]
        figures = {start: [] for start in starts}
        for n in range(rounds):
            for build, ledger in (starts if n % 2 == 0 else starts[::-1]):
                resident, peak, trace = one_start(builds[build], busy if ledger == "busy" else None, display,
                                                  folder, wait)
                figures[(build, ledger)].append((resident, peak))
                print(f"{build:5} {ledger:5} round {n + 1}: resident {resident:6.1f} MB, peak {peak:6.1f} MB; "
                      "every 5 s: " + " ".join(f"{mb:.0f}" for mb in trace), flush=True)
        print(f"after {wait:g} s, medians of {rounds} starts:")
        for (build, ledger), runs in figures.items():
            print(f"  {build:5} build, {ledger:5} ledger: resident {statistics.median(r for r, _ in runs):6.1f} MB, "
                  f"peak {statistics.median(p for _, p in runs):6.1f} MB")
    finally:
        if server:
            server.kill()
            server.wait()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
