#!/usr/bin/env python3
"""The sync's peak memory over agent histories of hostile shapes, one shape at a time.

Usage: agent_sync_memory.py [BIN_DIR] [--against OTHER_BIN_DIR] [--rounds N] [--shape NAME ...]

BIN_DIR holds PendrelCLI (default: build/release/bin); with --against, another
build's PendrelCLI (a build of the previous version) runs beside it in each
round, in alternating order. Makes, in a scratch folder under /dev/shm, one home
per shape, then runs `PendrelCLI sync --provider AGENT` on a fresh ledger in
that home and takes the process's peak resident size (its maximum RSS) and
time. Prints per build and shape the medians, the rows stored and their digest, the longest id,
model, session or folder stored, and the sync's source errors. Run it on a Release build: a timed script, not a test.

Shapes:
  antigravity-steps  one generation record of 30 MB of packed step indexes and
                     one call that names them
  antigravity-split  the same indexes over six records of 5 MB
  antigravity-bare   5,000,000 calls without identities or steps, 100,000 a record
  kilo-array         a Kilo message whose document holds a 100 MB array
  opencode-array     an OpenCode message whose data holds a 100 MB array
  claude-requests    a Claude Code transcript of 1,000,000 small requests (210 MB)
  claude-hostile     a Claude Code transcript of 1,000,000 requests, each with its
                     own folder, branch, model, request start and advisor call (580 MB)
  claude-hostile-spans  the same without request starts, so every record is a
                     moment of activity of its own context (490 MB)
  gemini-replies     a Gemini CLI history of 3,000,000 replies, each with its own id (250 MB)
  dsh-answers        a DeepSeek Harness log of 3,000,000 answers (270 MB)
  openclaw-array     an OpenClaw database event whose document is a 100 MB array
  kilo-folder        a Kilo session whose folder is 100 MB, named by 20 messages
  opencode-folder    the same of OpenCode
  kilo-session-id    a Kilo message whose session id is 100 MB
  hermes-models      ten Hermes sessions whose model names are 100 MB each
  goose-configs      ten Goose sessions whose model configurations are 100 MB each
  opencode-messages  an OpenCode database of 2,000,000 messages (1 GB)

The shapes of values no agent writes (a folder, an id, a model name of 100 MB)
should be left out with a source error each, and every peak stay under 1 GB.
"""

import hashlib
import json
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time


def varint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def field(number, payload):
    return varint(number << 3 | 2) + varint(len(payload)) + payload


# A usage message of one input token and nothing that names it.
BARE_USAGE = field(4, varint(2 << 3) + varint(1))


def antigravity_tables(path):
    db = sqlite3.connect(path)
    db.executescript(
        "CREATE TABLE trajectory_metadata_blob (data BLOB);"
        "CREATE TABLE steps (idx INTEGER, metadata BLOB);"
        "CREATE TABLE gen_metadata (idx INTEGER, data BLOB);"
    )
    return db


def antigravity_steps(home, records):
    folder = os.path.join(home, ".gemini/antigravity/conversations")
    os.makedirs(folder)
    db = antigravity_tables(os.path.join(folder, "c.db"))
    size = (30 << 20) // records
    for idx in range(records):
        # Step 1 over and over: one byte each.
        data = field(1, BARE_USAGE) + field(2, b"\x01" * size)
        db.execute("INSERT INTO gen_metadata VALUES (?, ?)", (idx, data))
    db.commit()
    db.close()
    return "antigravity"


def antigravity_bare(home):
    folder = os.path.join(home, ".gemini/antigravity/conversations")
    os.makedirs(folder)
    db = antigravity_tables(os.path.join(folder, "c.db"))
    generation = field(1, BARE_USAGE * 100000)
    for idx in range(50):
        db.execute("INSERT INTO gen_metadata VALUES (?, ?)", (idx, generation))
    db.commit()
    db.close()
    return "antigravity"


def agent_database(home, folder, name):
    """A new SQLite database of an agent, at its place under the home."""
    os.makedirs(os.path.join(home, folder))
    return sqlite3.connect(os.path.join(home, folder, name))


def large_array():
    return "[" + "1," * (50 << 20) + "1]"


def kilo_tables(home):
    db = agent_database(home, ".local/share/kilo", "kilo.db")
    db.executescript(
        "CREATE TABLE session (id PRIMARY KEY, directory TEXT);"
        "CREATE TABLE message (id PRIMARY KEY, session_id, data);"
    )
    return db


def opencode_tables(home):
    db = agent_database(home, ".local/share/opencode", "opencode.db")
    db.executescript(
        "CREATE TABLE session (id TEXT PRIMARY KEY, directory TEXT, time_created INTEGER);"
        "CREATE TABLE message (id TEXT PRIMARY KEY, session_id TEXT, time_created INTEGER, data TEXT);"
    )
    return db


def kilo_array(home):
    db = kilo_tables(home)
    small = '{"role": "assistant", "time": {"created": 1748800000000}, "tokens": {"input": 1}}'
    db.execute("INSERT INTO message VALUES (1, 's', ?)", (small,))
    data = small[:-1] + ', "x": ' + large_array() + "}"
    db.execute("INSERT INTO message VALUES (2, 's', ?)", (data,))
    db.commit()
    db.close()
    return "kilo"


def opencode_array(home):
    db = opencode_tables(home)
    db.execute("INSERT INTO session VALUES ('s', '/tmp', 1000)")
    small = '{"role": "assistant", "modelID": "m", "tokens": {"input": 1, "output": 1}}'
    db.execute("INSERT INTO message VALUES ('a', 's', 2000, ?)", (small,))
    data = small[:-1] + ', "x": ' + large_array() + "}"
    db.execute("INSERT INTO message VALUES ('b', 's', 2000, ?)", (data,))
    db.commit()
    db.close()
    return "opencode"


def hundred_mb(letter):
    return letter * (100 << 20)


def hundred_mb_folder():
    return "/" + "d" * ((100 << 20) - 1)


def openclaw_array(home):
    db = agent_database(home, ".openclaw/agents/main", "openclaw-agent.sqlite")
    db.execute("CREATE TABLE transcript_events (session_id TEXT, seq INTEGER, event_json, created_at)")
    event = '{"type": "message", "id": "e%d", "message": {"role": "assistant", "usage": {"input": 40, "output": 4}}'
    db.execute("INSERT INTO transcript_events VALUES ('a', 1, ?, '2025-05-01T12:00:00Z')", (event % 1 + "}",))
    db.execute("INSERT INTO transcript_events VALUES ('a', 2, ?, '2025-05-01T12:01:00Z')",
               (event % 2 + ', "x": ' + large_array() + "}",))
    db.commit()
    db.close()
    return "openclaw"


def kilo_database(home, session_id, folder_of_session):
    db = kilo_tables(home)
    db.execute("INSERT INTO session VALUES ('s', ?)", (folder_of_session,))
    data = '{"role": "assistant", "time": {"created": 1748800000000}, "tokens": {"input": %d}}'
    for n in range(20):
        db.execute("INSERT INTO message VALUES (?, ?, ?)", (n, session_id if n == 0 else "s", data % (n + 1)))
    db.commit()
    db.close()
    return "kilo"


def opencode_database(home, directory, messages):
    db = opencode_tables(home)
    db.execute("INSERT INTO session VALUES ('ses_1', ?, 1000)", (directory,))
    data = ('{"role": "assistant", "modelID": "claude-sonnet-4-5", "providerID": "anthropic", '
            '"tokens": {"input": %d, "output": 7, "reasoning": 0, "cache": {"read": 120, "write": 0}}, '
            '"time": {"created": %d, "completed": %d}}')
    db.executemany("INSERT INTO message VALUES (?, 'ses_1', ?, ?)",
                   (("msg_%012d" % n, 1748800000000 + n, data % (n % 50 + 1, 1748800000000 + n, 1748800000900 + n))
                    for n in range(messages)))
    db.commit()
    db.close()
    return "opencode"


def hermes_models(home):
    db = agent_database(home, ".hermes", "state.db")
    db.execute("CREATE TABLE sessions (id TEXT PRIMARY KEY, model TEXT, started_at REAL, input_tokens INTEGER)")
    db.execute("INSERT INTO sessions VALUES ('ok', 'gpt-5', 1748800000, 5)")
    for n in range(10):
        db.execute("INSERT INTO sessions VALUES (?, ?, 1748800000, 5)", ("s%d" % n, hundred_mb("m")))
    db.commit()
    db.close()
    return "hermes"


def goose_configs(home):
    db = agent_database(home, ".local/share/goose/sessions", "sessions.db")
    db.execute("CREATE TABLE sessions (id TEXT PRIMARY KEY, working_dir TEXT, created_at TEXT, "
               "model_config_json TEXT, input_tokens INTEGER)")
    db.execute("INSERT INTO sessions VALUES ('ok', '/srv', '2025-06-01T09:00:00Z', '{\"model_name\": \"qwen3\"}', 5)")
    for n in range(10):
        config = '{"model_name": "qwen3", "x": "%s"}' % hundred_mb("c")
        db.execute("INSERT INTO sessions VALUES (?, '/srv', '2025-06-01T09:00:00Z', ?, 5)", ("s%d" % n, config))
    db.commit()
    db.close()
    return "goose"


def claude_requests(home):
    folder = os.path.join(home, ".claude/projects/-srv-app")
    os.makedirs(folder)
    with open(os.path.join(folder, "0b4f4d7e-2a53-4d47-9a1c-3f6e4c1d2b10.jsonl"), "w") as out:
        for n in range(1000000):
            second = n % 86400
            out.write(
                '{"type": "assistant", "timestamp": "2025-06-01T%02d:%02d:%02d.000Z", "requestId": "req_%012d", '
                '"sessionId": "0b4f4d7e-2a53-4d47-9a1c-3f6e4c1d2b10", "message": {"id": "msg_%012d", '
                '"model": "claude-sonnet-4-5", "usage": {"input_tokens": 3, "output_tokens": 7}}}\n'
                % (second // 3600, second // 60 % 60, second % 60, n, n)
            )
    return "claude"


def claude_hostile(home, starts):
    folder = os.path.join(home, ".claude/projects/-srv-app")
    os.makedirs(folder)
    with open(os.path.join(folder, "5d0c2f1e-7b3a-4c8e-9f21-8a6b4d3c2e10.jsonl"), "w") as out:
        for n in range(1000000):
            second = n % 86400
            moment = "2025-06-01T%02d:%02d:%02d.000Z" % (second // 3600, second // 60 % 60, second % 60)
            if starts:
                out.write('{"type": "api-request", "id": "start_%d", "timestamp": "%s"}\n' % (n, moment))
            out.write(
                '{"type": "assistant", "timestamp": "%s", "requestId": "req_%012d", "requestRef": "start_%d", '
                '"sessionId": "s%d", "cwd": "/srv/app/%d", "gitBranch": "qf-%d", "message": {"id": "msg_%012d", '
                '"model": "model-%d", "usage": {"input_tokens": 3, "output_tokens": 7, '
                '"iterations": [{"type": "advisor_message", "input_tokens": 2}]}}}\n'
                % (moment, n, n, n % 7, n, n, n, n)
            )
    return "claude"


def gemini_replies(home):
    folder = os.path.join(home, ".gemini/tmp/5f0e3c2a/chats")
    os.makedirs(folder)
    with open(os.path.join(folder, "session-2025-06-01.jsonl"), "w") as out:
        for n in range(3000000):
            out.write('{"type": "gemini", "timestamp": %d, "id": "r%d", "model": "gemini-2.5-pro", '
                      '"tokens": {"output": 1}}\n' % (1748736000 + n % 86400, n))
    return "gemini"


def dsh_answers(home):
    folder = os.path.join(home, ".dsh/sessions/p/s1")
    os.makedirs(folder)
    with open(os.path.join(folder, "session.jsonl"), "w") as out:
        out.write('{"type": "session", "id": "s1", "createdAt": 1751328000}\n')
        for n in range(3000000):
            out.write('{"type": "assistant/message", "seq": %d, "time": %d, "data": {"usage": {"outputTokens": 1}}}\n'
                      % (n, 1751328000 + n % 86400))
    return "dsh"


SHAPES = {
    "antigravity-steps": lambda home: antigravity_steps(home, 1),
    "antigravity-split": lambda home: antigravity_steps(home, 6),
    "antigravity-bare": antigravity_bare,
    "kilo-array": kilo_array,
    "opencode-array": opencode_array,
    "claude-requests": claude_requests,
    "claude-hostile": lambda home: claude_hostile(home, True),
    "claude-hostile-spans": lambda home: claude_hostile(home, False),
    "gemini-replies": gemini_replies,
    "dsh-answers": dsh_answers,
    "openclaw-array": openclaw_array,
    "kilo-folder": lambda home: kilo_database(home, "s", hundred_mb_folder()),
    "opencode-folder": lambda home: opencode_database(home, hundred_mb_folder(), 20),
    "kilo-session-id": lambda home: kilo_database(home, hundred_mb("s"), "/srv/app"),
    "hermes-models": hermes_models,
    "goose-configs": goose_configs,
    "opencode-messages": lambda home: opencode_database(home, "/srv/app", 2000000),
}


def measure(cli, home, provider):
    # The peak of this child alone: a fresh Python helper waits for it.
    script = (
        "import os, resource, subprocess, sys, time\n"
        "started = time.monotonic()\n"
        "done = subprocess.run(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)\n"
        "took = time.monotonic() - started\n"
        "peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss\n"
        "print(peak, took, done.returncode)\n"
        "sys.stdout.write(done.stdout)\n"
        "sys.stderr.write(done.stderr)\n"
    )
    ledger = os.path.join(home, "ledger.sqlite3")
    for suffix in ("", "-wal", "-shm", "-journal"):
        if os.path.exists(ledger + suffix):
            os.remove(ledger + suffix)
    environment = {"HOME": home, "PATH": os.environ.get("PATH", "/usr/bin:/bin"), "PENDREL_DB": ledger}
    done = subprocess.run([sys.executable, "-c", script, cli, "sync", "--provider", provider], env=environment,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    first, _, rest = done.stdout.partition("\n")
    peak, took, code = first.split()
    rows = None
    longest = 0
    digest = hashlib.sha1()
    if os.path.exists(ledger):
        db = sqlite3.connect(ledger)
        rows = db.execute("SELECT count(*) FROM entries").fetchone()[0]
        # The stored rows, to compare between builds.
        for row in db.execute("SELECT * FROM entries ORDER BY id"):
            digest.update(repr(row).encode())
        # Nothing of megabytes may be stored in an entry.
        longest = max(db.execute("SELECT max(length(CAST(%s AS BLOB))) FROM entries" % column).fetchone()[0] or 0
                      for column in ("id", "model", "session", "folder"))
        db.close()
    errors = []
    try:
        errors = json.loads(rest).get("source_errors", [])
    except ValueError:
        errors = [(rest + done.stderr).strip()[:300]]
    return int(peak) / 1024, float(took), int(code), rows, digest.hexdigest()[:12], longest, errors


def main():
    arguments = sys.argv[1:]
    builds = []
    rounds = 3
    chosen = []
    while arguments:
        argument = arguments.pop(0)
        if argument == "--against":
            builds.append(("against", arguments.pop(0)))
        elif argument == "--rounds":
            rounds = int(arguments.pop(0))
        elif argument == "--shape":
            chosen.append(arguments.pop(0))
        else:
            builds.insert(0, ("this", argument))
    if not builds or builds[0][0] != "this":
        builds.insert(0, ("this", "build/release/bin"))
    chosen = chosen or list(SHAPES)
    scratch = tempfile.mkdtemp(prefix="agent-sync-memory.", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    try:
        for shape in chosen:
            home = os.path.join(scratch, shape)
            os.makedirs(home)
            provider = SHAPES[shape](home)
            results = {name: [] for name, _ in builds}
            for round_ in range(rounds):
                order = builds if round_ % 2 == 0 else list(reversed(builds))
                for name, folder in order:
                    results[name].append(measure(os.path.join(folder, "PendrelCLI"), home, provider))
            for name, _ in builds:
                runs = results[name]
                peak = statistics.median(run[0] for run in runs)
                took = statistics.median(run[1] for run in runs)
                code, rows, digest, longest, errors = runs[-1][2:]
                print(f"{shape:18} {name:8} peak {peak:8.0f} MiB  {took:7.2f} s  exit {code}  rows {rows} "
                      f"({digest})  longest text {longest} bytes  errors {json.dumps(errors)[:200]}", flush=True)
            shutil.rmtree(home)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
