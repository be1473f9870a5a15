#!/usr/bin/env python3
"""Other writers and readers of the ledger while `PendrelCLI sync` stores one large agent transcript.

Usage: import_beside_writers.py REQUESTS [BIN_DIR] [--against OTHER_BIN_DIR] [--writers N] [--rounds N]

Writes one Claude Code transcript of REQUESTS requests (one usage row each),
then, for each build, syncs it into a new ledger under an empty home while N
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

MODELS = ["claude-sonnet-4-5-20250929", "claude-opus-4-1-20250805", "claude-haiku-4-5-20251001"]


def transcript(path, requests):
    """One session: a user prompt, then requests of one assistant record each, a second apart."""
    session = "5d7e9f10-2b3c-4d5e-9f60-718293a4b5c6"
    base = {"sessionId": session, "cwd": "/home/dev/work/website", "gitBranch": "main", "version": "2.0.1",
            "userType": "external"}
    start = 1735689600
    with open(path, "w", encoding="utf-8") as out:
        out.write(json.dumps(dict(base, type="user", uuid="u0", timestamp="2025-01-01T00:00:00.000Z",
                                  message={"role": "user", "content": "Build the landing page"})) + "\n")
        for request in range(requests):
            seconds = start + request
            stamp = time.strftime("%Y-%m-%dT%H:%M:%S.000Z", time.gmtime(seconds))
            usage = {"input_tokens": 1 + request % 50, "cache_creation_input_tokens": request % 20000,
                     "cache_read_input_tokens": request % 150000, "output_tokens": 1 + request % 4000,
                     "service_tier": "standard"}
            record = dict(base, type="assistant", uuid=f"a{request}", parentUuid="u0", timestamp=stamp,
                          requestId=f"req_{request:012d}",
                          message={"id": f"msg_{request:012d}", "type": "message", "role": "assistant",
                                   "model": MODELS[request % len(MODELS)],
                                   "content": [{"type": "text", "text": "Done."}], "usage": usage})
            out.write(json.dumps(record, separators=(",", ":")) + "\n")


def run(argv, environment):
    """Wall seconds and whether the call succeeded."""
    start = time.perf_counter()
    done = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                          env=environment)
    return time.perf_counter() - start, done.returncode == 0, done.stderr.decode(errors="replace").strip()


def one_round(cli, ledger, claude, environment, writers):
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
    sync = subprocess.Popen([cli, "--db", ledger, "sync", "--claude-dir", claude, "--codex-dir", claude + "-none",
                             "--opencode-db", ":memory:", "--provider", "claude"],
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
    requests = int(arguments[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    builds = {"PendrelCLI": arguments[1] if len(arguments) > 1 else os.path.join(root, "build", "release", "bin")}
    if "--against" in options:
        builds["other"] = options["--against"]
    rounds = int(options.get("--rounds", 1))
    writers = int(options.get("--writers", 2))
    scratch = tempfile.mkdtemp(prefix="pendrel-beside-writers-")
    try:
        home = os.path.join(scratch, "home")
        claude = os.path.join(scratch, "claude", "projects")
        os.makedirs(home)
        os.makedirs(os.path.join(claude, "-home-dev-work-website"))
        transcript(os.path.join(claude, "-home-dev-work-website", "session.jsonl"), requests)
        environment = dict(os.environ, HOME=home)
        environment.pop("PENDREL_DB", None)
        results = {name: {"walls": [], "writes": [], "reads": [], "errors": set()} for name in builds}
        digests = {}
        order = list(builds)
        for round_number in range(rounds):
            for name in order if round_number % 2 == 0 else reversed(order):
                ledger = os.path.join(scratch, f"{name}.sqlite3")
                wall, calls, errors = one_round(os.path.join(builds[name], "PendrelCLI"), ledger, claude,
                                                environment, writers)
                results[name]["walls"].append(wall)
                results[name]["writes"] += calls["writes"]
                results[name]["reads"] += calls["reads"]
                results[name]["errors"] |= errors
                digests[name] = first_import.rows_digest(ledger, "provider IS NOT NULL")
        if len(set(digests.values())) > 1:
            sys.exit("the builds store different agent rows")
        print(f"one transcript of {requests} requests, {writers} writers and 1 reader beside the sync, "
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
