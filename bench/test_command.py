#!/usr/bin/env python3
"""The README's test command on a fresh clone, pinned to N CPUs: each stage's wall and CPU time.

Usage: test_command.py --cpus N [--repo DIR] [--keep]

Clones DIR (the checkout this script is in, by default) at its HEAD into a
new folder, runs scripts/test.sh there under `taskset` on the first N CPUs of
this process's affinity, and prints the table of the stages that test.sh
reports (a line "== stage NAME: wall W s, cpu U user + S system" each), the
whole run's wall time, and the machine's load average before and after, since
other users of a shared machine change the figures. The clone is removed
unless --keep is given. A timed script, not a test.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

STAGE = re.compile(r"^== stage (?P<name>.+): wall (?P<wall>[\d.]+) s, cpu (?P<user>[\d.]+) user \+ (?P<system>[\d.]+) system$")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cpus", type=int, required=True)
    parser.add_argument("--repo", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--keep", action="store_true")
    args = parser.parse_args()
    allowed = sorted(os.sched_getaffinity(0))
    if not 1 <= args.cpus <= len(allowed):
        sys.exit(f"--cpus must be between 1 and {len(allowed)}")
    cpus = ",".join(str(cpu) for cpu in allowed[: args.cpus])

    parent = tempfile.mkdtemp(prefix="pendrel-test-command.")
    # Tests run programs of the build as another user, who must reach them.
    os.chmod(parent, 0o755)
    clone = os.path.join(parent, "clone")
    subprocess.run(["git", "clone", "--quiet", args.repo, clone], check=True)
    log_path = os.path.join(parent, "test.log")
    load_before = os.getloadavg()
    started = time.monotonic()
    stages = []
    with open(log_path, "w") as log:
        process = subprocess.Popen(["taskset", "-c", cpus, "scripts/test.sh"], cwd=clone, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, text=True, errors="replace")
        for line in process.stdout:
            log.write(line)
            match = STAGE.match(line.rstrip("\n"))
            if match:
                stages.append(match)
                print(line, end="", flush=True)
        status = process.wait()
    wall = time.monotonic() - started
    load_after = os.getloadavg()

    print(f"\nCPUs {cpus}; load average before {load_before[0]:.1f}, after {load_after[0]:.1f} (1 min)")
    print(f"{'stage':<34} {'wall s':>8} {'user s':>8} {'system s':>9} {'cpu/wall':>9}")
    for stage in stages:
        w, u, s = float(stage["wall"]), float(stage["user"]), float(stage["system"])
        print(f"{stage['name']:<34} {w:8.0f} {u:8.0f} {s:9.0f} {(u + s) / w if w else 0:9.2f}")
    user = sum(float(stage["user"]) for stage in stages)
    system = sum(float(stage["system"]) for stage in stages)
    print(f"{'whole command':<34} {wall:8.0f} {user:8.0f} {system:9.0f} {(user + system) / wall:9.2f}")
    print(f"exit status {status}; log {log_path}" if args.keep or status else f"exit status {status}")
    if not args.keep and status == 0:
        shutil.rmtree(parent, ignore_errors=True)
    sys.exit(status)


if __name__ == "__main__":
    main()
