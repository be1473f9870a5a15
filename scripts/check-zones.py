#!/usr/bin/env python3
"""Time zones through date-tz as a built PendrelCLI reaches them.

Usage: check-zones.py PENDREL_CLI

Release programs carry their own libstdc++ while the shared date-tz library
loads one too: its errors must still reach the program as errors. An unknown
zone is refused with status 1 and its message; a real one is stored and
bounds the days of a week across a change of the clocks.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    cli = sys.argv[1]
    scratch = tempfile.mkdtemp(prefix="pendrel-zones-")
    try:
        ledger = ["--db", os.path.join(scratch, "ledger.sqlite3")]
        refused = subprocess.run([cli, *ledger, "init", "--timezone", "Mars/Olympus_Mons"], capture_output=True,
                                 text=True, stdin=subprocess.DEVNULL)
        if refused.returncode != 1 or refused.stderr != "pendrel: Unknown time zone: Mars/Olympus_Mons\n":
            fail(f"an unknown zone gave status {refused.returncode} and {refused.stderr!r}")
        subprocess.run([cli, *ledger, "init", "--timezone", "Europe/Berlin"], capture_output=True, check=True)
        week = json.loads(subprocess.run([cli, *ledger, "focus", "timeline", "--week", "--day", "2024-03-31"],
                                         capture_output=True, text=True, check=True).stdout)
        days = {day["day"]: day for day in week["days"]}
        monday, sunday = days["2024-03-25"], days["2024-03-31"]
        # Midnight in Berlin is 23:00 UTC the day before; the clocks go forward on that Sunday.
        if monday["day_start"] != 1711321200000 or sunday["day_end"] - sunday["day_start"] != 23 * 3600 * 1000:
            fail(f"the Berlin week is bounded wrongly: {monday} {sunday}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
