#!/usr/bin/env python3
"""Other writers and readers of the ledger while `PendrelCLI sync` stores one large agent transcript.

Usage: import_beside_writers.py MESSAGES [BIN_DIR] [--against OTHER_BIN_DIR] [--writers N] [--rounds N]

Writes one pi session of MESSAGES replies (one usage row and a 2 KB tool
output each: reading the file takes longer than storing its rows, and its rows
reach the writer while it is read), then, for each build, syncs it into a new
ledger under an empty home while N
writer processes (default 2) each run `PendrelCLI time` one after another and
one reader runs `PendrelCLI entries`, until the sync ends. Every call is a
process started cold, as a person's command or the app's recorder is; its
wait is its wall time. BIN_DIR holds PendrelCLI and PendrelUnzstd (default:
build/release/bin); with --against, another build runs the same rounds
(alternating which goes first) and both must store the same agent rows.
Prints per build the sync's wall time, and for the writes and the reads the
calls made, the calls that failed ("database is locked" after the ledger's
busy time-out), the median and the longest wait. Run it on a Release build:
a timed script, not a test.
"""

import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import first_import
import script_arguments

def transcript(path, messages):
    """One pi session: a model, then replies of one usage row each, a second apart, each after a tool's output."""
    output = "line of a command's output\n" * 80
    start = 1735689600
    with open(path, "w", encoding="utf-8") as out:
        out.write(json.dumps({"type": "session", "cwd": "/home/dev/work/website"}) + "\n")
        out.write(json.dumps({"type": "model_change", "data": {"modelId": "claude-sonnet-4-5",
                                                               "provider": "Anthropic"}}) + "\n")
        for message in range(messages):
            stamp = time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(start + message))
            # Reading a tool's output is most of reading a session.
            out.write(json.dumps({"type": "message", "id": f"t{message}", "timestamp": stamp,
                                  "message": {"role": "toolResult", "content": [{"type": "text", "text": output}]}},
                                 separators=(",", ":")) + "\n")
            usage = {"input": 1 + message % 50, "cacheRead": message % 150000, "cacheWrite": message % 20000,
                     "output": 1 + message % 4000, "totalTokens": 0, "cost": {"total": 0.0123}}
            out.write(json.dumps({"type": "message", "id": f"r{message}", "timestamp": stamp,
                                  "message": {"role": "assistant", "usage": usage}}, separators=(",", ":")) + "\n")


def run(argv, environment):
    """Wall seconds and whether the call succeeded."""
    start = time.perf_counter()
    done = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                          env=environment)
    return time.perf_counter() - start, done.returncode == 0, done.stderr.decode(errors="replace").strip()


def one_round(cli, ledger, environment, writers):
    """The sync's wall time, and each call's (wait, succeeded) for the writes and the reads beside it."""
    first_import.removed(ledger)
    for setup in (["client", "save", "Acme"], ["project", "add", "Website", "--client", "Acme", "--kind", "billable"]):
        wait, succeeded, error = run([cli, "--db", ledger] + setup, environment)
        if not succeeded:
            sys.exit(f"{' '.join(setup)} failed: {error}")
    calls = {"writes": [], "reads": []}
    errors = set()
    lock = threading.Lock()
    started = time.perf_counter()
    sync = subprocess.Popen([cli, "--db", ledger, "sync", "--provider", "pi"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                            env=environment)

    def beside(kind, argv):
        while sync.poll() is None:
            wait, succeeded, error = run(argv, environment)
            with lock:
                calls[kind].append((wait, succeeded))
                if not succeeded:
                    errors.add(error)

    threads = [threading.Thread(target=beside, args=("writes", [cli, "--db", ledger, "time", "Website",
                                                                 "--minutes", "1", "--task", "beside"]))
               for _ in range(writers)]
    threads.append(threading.Thread(target=beside, args=("reads", [cli, "--db", ledger, "entries", "--start",
                                                                   "2025-01-01", "--end", "2025-01-02"])))
    for thread in threads:
        thread.start()
    sync.wait()
    wall = time.perf_counter() - started
    for thread in threads:
        thread.join()
    if sync.returncode != 0:
        sys.exit(f"sync failed: {sync.stderr.read().decode(errors='replace')}")
    sync.stderr.close()
    return wall, calls, errors


def main():
    arguments, options = script_arguments.split(__doc__, ("--against", "--rounds", "--writers"))
    messages = int(arguments[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    builds = {"PendrelCLI": arguments[1] if len(arguments) > 1 else os.path.join(root, "build", "release", "bin")}
    if "--against" in options:
        builds["other"] = options["--against"]
    rounds = int(options.get("--rounds", 1))
    writers = int(options.get("--writers", 2))
    scratch = tempfile.mkdtemp(prefix="pendrel-beside-writers-")
    try:
        home = os.path.join(scratch, "home")
        sessions = os.path.join(home, ".pi", "agent", "sessions", "website")
        os.makedirs(sessions)
        transcript(os.path.join(sessions, "session.jsonl"), messages)
        environment = dict(os.environ, HOME=home)
        environment.pop("PI_AGENT_DIR", None)
        environment.pop("PENDREL_DB", None)
        results = {name: {"walls": [], "writes": [], "reads": [], "errors": set()} for name in builds}
        digests = {}
        order = list(builds)
        for round_number in range(rounds):
            for name in order if round_number % 2 == 0 else reversed(order):
                ledger = os.path.join(scratch, f"{name}.sqlite3")
                wall, calls, errors = one_round(os.path.join(builds[name], "PendrelCLI"), ledger, environment,
                                                writers)
                results[name]["walls"].append(wall)
                results[name]["writes"] += calls["writes"]
                results[name]["reads"] += calls["reads"]
                results[name]["errors"] |= errors
                digests[name] = first_import.rows_digest(ledger, "provider IS NOT NULL")
        if len(set(digests.values())) > 1:
            sys.exit("the builds store different agent rows")
        print(f"one pi session of {messages} replies, {writers} writers and 1 reader beside the sync, "
              f"{rounds} round(s)")
        for name, result in results.items():
            line = f"{name:10} sync {statistics.median(result['walls']):7.2f} s"
            for kind in ("writes", "reads"):
                waits = [wait for wait, _ in result[kind]]
                failed = sum(1 for _, succeeded in result[kind] if not succeeded)
                if waits:
                    line += (f" | {kind} {len(waits):5d}, failed {failed:3d}, median {statistics.median(waits):6.3f} s, "
                             f"longest {max(waits):6.2f} s")
            print(line)
            for error in sorted(result["errors"]):
                print(f"{'':10} failure: {error}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
