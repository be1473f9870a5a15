#!/usr/bin/env python3
"""Writes a seeded, repeatable agent history for the import benchmark.

The tree holds Codex rollouts (codex/sessions/YYYY/MM/DD/rollout-*.jsonl)
and Claude Code transcripts (claude/projects/<project>/<uuid>.jsonl) in the
shapes those agents write: most bytes in message text and tool output, token
events between them, repeated request records, sidechains, progress and
api-request records, forks, one file in ten compressed with zstd and a few
broken lines. File sizes are log-normal, from a few KB to a few hundred MB.

    gen_agent_history.py OUT --size-mb 3000      # until the tree holds ~3000 MB
    gen_agent_history.py OUT --files 10000       # exactly 10000 small files

OUT must lie outside the repository. A tree made with the same seed, size and
generator version is reused as it is; one made with others is replaced. A
folder that this script did not make is never touched.
"""

import argparse
import json
import math
import os
import random
import shutil
import subprocess
import sys

VERSION = 2
STAMP = ".agent-history.json"
REPOSITORY = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

WORDS = (
    "the of and to a in is that for it on with as was be by this are or from at an have not but can all "
    "function return const auto std::string value error result table column index import ledger sync "
    "batch worker thread signature transcript reader parser record line token usage model session turn "
    "cache output input reasoning branch folder path commit test build fix refactor review diff patch "
    "café naïve über — “quoted” ‘single’ → ✓ 日本語 🙂"
).split()
CODE = [
    'if (value == nullptr) { return "none"; }',
    "for (std::size_t i = 0; i < size; ++i) total += counts[i];",
    'raise ValueError(f"bad {name!r}")',
    "SELECT id, at FROM entries WHERE provider = ? ORDER BY at;",
    "\t$ ninja -C build/release agent_sync_bench",
    "{\"nested\": [1, 2, {\"deep\": \"json \\\"inside\\\" text\"}]}",
    "C:\\Users\\dev\\project\\src\\main.cpp:42: warning: unused variable",
]
MODELS_CODEX = ["gpt-5-codex", "gpt-5", "gpt-5-mini"]
MODELS_CLAUDE = ["claude-sonnet-4", "claude-opus-4", "claude-haiku-4"]


def text_pool(rng, size):
    """A block of prose, code, quotes, newlines and non-ASCII text to cut message texts from."""
    parts = []
    total = 0
    while total < size:
        if rng.random() < 0.15:
            piece = rng.choice(CODE) + "\n"
        else:
            piece = " ".join(rng.choice(WORDS) for _ in range(rng.randint(4, 30)))
            piece += rng.choice([". ", ".\n", ":\n\n", "? ", "; "])
        parts.append(piece)
        total += len(piece)
    return "".join(parts)


# Stands in each id of a repeated block; each repeat gets its own number.
REPEAT = "R0000"
# Records are made one by one up to this size; a larger file repeats that
# block with fresh ids, as Python could not write gigabytes otherwise.
BLOCK = 2 << 20


class Writer:
    """One transcript being written: compact JSON lines, with the odd broken one."""

    def __init__(self, rng, pool, path, target):
        self.rng = rng
        self.pool = pool
        self.path = path
        self.target = target
        self.lines = []
        self.size = 0
        self.clock = 1735689600.0 + rng.random() * 300 * 86400

    def text(self, median):
        length = min(int(self.rng.lognormvariate(math.log(median), 1.2)) + 1, len(self.pool) - 1)
        start = self.rng.randrange(0, len(self.pool) - length)
        return self.pool[start:start + length]

    def stamp(self, step=3.0):
        self.clock += self.rng.random() * step
        seconds = int(self.clock)
        millis = int((self.clock - seconds) * 1000)
        return f"{format_time(seconds)}.{millis:03d}Z"

    def record(self, value):
        line = json.dumps(value, ensure_ascii=False, separators=(",", ":")) + "\n"
        if self.rng.random() < 0.0005:
            line = line[: len(line) // 2] + "\n"
        self.lines.append(line)
        self.size += len(line.encode("utf-8"))

    def full(self):
        return self.size >= min(self.target, BLOCK)

    def close(self):
        """Writes the block, then repeats it with fresh ids up to the target; returns the size."""
        block = "".join(self.lines)
        block_size = self.size
        with open(self.path, "w", encoding="utf-8") as out:
            out.write(block.replace(REPEAT, "R0001"))
            repeat = 1
            while self.size < self.target:
                repeat += 1
                out.write(block.replace(REPEAT, f"R{repeat:04d}"))
                self.size += block_size
        return self.size


def format_time(seconds):
    days, rest = divmod(seconds, 86400)
    hour, rest = divmod(rest, 3600)
    minute, second = divmod(rest, 60)
    year, month, day = civil(days)
    return f"{year:04d}-{month:02d}-{day:02d}T{hour:02d}:{minute:02d}:{second:02d}"


def civil(days):
    """Year, month, day of a day count since 1970-01-01 (proleptic Gregorian)."""
    days += 719468
    era = days // 146097
    doe = days - era * 146097
    yoe = (doe - doe // 1460 + doe // 36524 - doe // 146096) // 365
    doy = doe - (365 * yoe + yoe // 4 - yoe // 100)
    mp = (5 * doy + 2) // 153
    day = doy - (153 * mp + 2) // 5 + 1
    month = mp + 3 if mp < 10 else mp - 9
    return yoe + era * 400 + (1 if month <= 2 else 0), month, day


def uuid(rng):
    h = "%032x" % rng.getrandbits(128)
    return f"{h[:8]}-{h[8:12]}-{h[12:16]}-{h[16:20]}-{h[20:]}"


def codex_file(w, session, fork):
    rng = w.rng
    cwd = f"/home/dev/work/project-{rng.randint(1, 40)}"
    meta = {"id": session, "cwd": cwd, "git": {"branch": rng.choice(["main", f"feature/QF-{rng.randint(1, 900)}-x"])}}
    if fork:
        meta["forked_from_id"] = uuid(rng)
        meta["timestamp"] = w.stamp(0)
    w.record({"type": "session_meta", "timestamp": w.stamp(), "payload": meta})
    totals = {"input_tokens": 0, "cached_input_tokens": 0, "output_tokens": 0, "reasoning_output_tokens": 0}
    turn = 0
    while not w.full():
        turn += 1
        turn_id = f"{session}-t{turn}-{REPEAT}"
        model = rng.choice(MODELS_CODEX)
        w.record({"type": "turn_context", "timestamp": w.stamp(), "payload": {"turn_id": turn_id, "cwd": cwd, "model": model}})
        started = w.stamp()
        w.record({"type": "event_msg", "timestamp": started, "payload": {"type": "task_started", "turn_id": turn_id, "started_at": started}})
        w.record({"type": "response_item", "timestamp": w.stamp(), "payload": {"type": "message", "role": "user", "content": [{"type": "input_text", "text": w.text(400)}]}})
        for _ in range(rng.randint(1, 8)):
            if rng.random() < 0.6:
                call = f"call_{rng.getrandbits(48):012x}"
                w.record({"type": "response_item", "timestamp": w.stamp(), "payload": {"type": "function_call", "name": "shell", "arguments": json.dumps({"command": ["bash", "-lc", w.text(60)]}), "call_id": call}})
                w.record({"type": "response_item", "timestamp": w.stamp(10), "payload": {"type": "function_call_output", "call_id": call, "output": w.text(3000)}})
            w.record({"type": "response_item", "timestamp": w.stamp(), "payload": {"type": "message", "role": "assistant", "content": [{"type": "output_text", "text": w.text(900)}]}})
            last = {"input_tokens": rng.randint(2000, 90000), "cached_input_tokens": 0, "output_tokens": rng.randint(10, 3000), "reasoning_output_tokens": rng.randint(0, 800)}
            last["cached_input_tokens"] = rng.randint(0, last["input_tokens"])
            for key in totals:
                totals[key] += last[key]
            info = {"total_token_usage": dict(totals, total_tokens=totals["input_tokens"] + totals["output_tokens"]), "last_token_usage": last}
            w.record({"type": "event_msg", "timestamp": w.stamp(), "payload": {"type": "token_count", "info": info, "rate_limits": {"primary": {"used_percent": rng.random() * 100, "window_minutes": 300}, "secondary": {"used_percent": rng.random() * 100}}}})
            if rng.random() < 0.1:
                w.record({"type": "token_usage_record", "timestamp": w.stamp(), "payload": {"response_id": f"resp_{rng.getrandbits(40):010x}{REPEAT}", "turn_id": turn_id, "model": model, "usage": last}})
            w.record({"type": "event_msg", "timestamp": w.stamp(), "payload": {"type": "agent_message", "message": w.text(300)}})
            if w.full():
                break
        w.record({"type": "event_msg", "timestamp": w.stamp(), "payload": {"type": "task_complete", "turn_id": turn_id, "last_agent_message": w.text(200)}})


def claude_file(w, session):
    rng = w.rng
    cwd = f"/home/dev/work/project-{rng.randint(1, 40)}"
    branch = rng.choice(["main", f"feature/QF-{rng.randint(1, 900)}-rates"])
    api_requests = rng.random() < 0.2
    base = {"sessionId": session, "cwd": cwd, "gitBranch": branch, "version": "2.0.1", "userType": "external"}
    parent = None
    while not w.full():
        uid = uuid(rng)
        w.record(dict(base, type="user", uuid=uid, parentUuid=parent, timestamp=w.stamp(), message={"role": "user", "content": w.text(300)}))
        parent = uid
        for _ in range(rng.randint(1, 6)):
            sidechain = rng.random() < 0.15
            request = f"req_{rng.getrandbits(64):016x}{REPEAT}"
            message_id = f"msg_{rng.getrandbits(64):016x}{REPEAT}"
            ref = None
            if api_requests:
                ref = f"api_{rng.getrandbits(40):010x}{REPEAT}"
                w.record({"type": "api-request", "id": ref, "timestamp": w.stamp()})
            usage = {"input_tokens": rng.randint(1, 50), "cache_creation_input_tokens": rng.randint(0, 20000), "cache_read_input_tokens": rng.randint(0, 150000), "output_tokens": rng.randint(1, 4000), "service_tier": "standard", "cache_creation": {"ephemeral_5m_input_tokens": 0, "ephemeral_1h_input_tokens": rng.randint(0, 5000)}}
            model = rng.choice(MODELS_CLAUDE)
            blocks = [{"type": "text", "text": w.text(700)}]
            if rng.random() < 0.7:
                blocks.append({"type": "tool_use", "id": f"toolu_{rng.getrandbits(48):012x}", "name": "Bash", "input": {"command": w.text(80), "description": w.text(40)}})
            # Claude Code writes one record per content block, each with the request's usage.
            for block in blocks:
                record = dict(base, type="assistant", uuid=uuid(rng), parentUuid=parent, timestamp=w.stamp(), requestId=request, isSidechain=sidechain, message={"id": message_id, "type": "message", "role": "assistant", "model": model, "content": [block], "stop_reason": None, "usage": usage})
                if ref:
                    record["requestRef"] = ref
                w.record(record)
            if rng.random() < 0.1:
                w.record(dict(base, type="progress", timestamp=w.stamp(), data={"message": {"requestId": request, "message": {"role": "assistant", "id": message_id, "model": model, "usage": usage, "content": [{"type": "text", "text": w.text(200)}]}}}))
            if blocks[-1]["type"] == "tool_use":
                result = {"type": "tool_result", "tool_use_id": blocks[-1]["id"], "content": w.text(2500)}
                w.record(dict(base, type="user", uuid=uuid(rng), parentUuid=parent, timestamp=w.stamp(5), isSidechain=sidechain, message={"role": "user", "content": [result]}, toolUseResult={"stdout": w.text(400), "stderr": "", "interrupted": False}))
            if w.full():
                break


def compress(path):
    subprocess.run(["zstd", "-q", "-f", "--rm", path, "-o", path + ".zst"], check=True)


def one_file(rng, pool, root, index, target):
    """Writes transcript number `index` of about `target` bytes; returns its size on disk."""
    session = uuid(rng)
    if rng.random() < 0.55:
        day = rng.randrange(0, 365)
        year, month, dom = civil(20089 + day)
        folder = os.path.join(root, "codex", "sessions", f"{year:04d}", f"{month:02d}", f"{dom:02d}")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, f"rollout-{year:04d}-{month:02d}-{dom:02d}-{index:06d}-{session}.jsonl")
        w = Writer(rng, pool, path, target)
        codex_file(w, session, fork=rng.random() < 0.05)
    else:
        folder = os.path.join(root, "claude", "projects", f"-home-dev-work-project-{rng.randint(1, 40)}")
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, f"{session}.jsonl")
        w = Writer(rng, pool, path, target)
        claude_file(w, session)
    size = w.close()
    if rng.random() < 0.1:
        compress(path)
    return size


def prepare(out, wanted):
    """Whether a tree must be written; clears a stale tree this script made."""
    stamp = os.path.join(out, STAMP)
    if os.path.exists(stamp):
        with open(stamp, encoding="utf-8") as f:
            if json.load(f) == wanted:
                return False
        shutil.rmtree(out)
    elif os.path.exists(out) and os.listdir(out):
        sys.exit(f"{out} is not empty and was not made by this script; choose another folder")
    os.makedirs(out, exist_ok=True)
    # Marks the tree as this script's before anything else is written, so an
    # interrupted run is replaced next time rather than refused.
    with open(stamp, "w", encoding="utf-8") as f:
        json.dump({"incomplete": True}, f)
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out", help="folder to write the tree into (outside the repository)")
    parser.add_argument("--seed", type=int, default=1)
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--size-mb", type=int, help="write transcripts until they hold this many MB (decoded)")
    group.add_argument("--files", type=int, help="write exactly this many small transcripts")
    args = parser.parse_args()

    out = os.path.realpath(args.out)
    if out == REPOSITORY or out.startswith(REPOSITORY + os.sep):
        sys.exit(f"refusing to write inside the repository: {out}")
    wanted = {"version": VERSION, "seed": args.seed, "size_mb": args.size_mb, "files": args.files}
    if not prepare(out, wanted):
        print(f"{out}: up to date")
        return
    rng = random.Random(args.seed)
    pool = text_pool(rng, 4 << 20)
    written = 0
    index = 0
    if args.files is not None:
        for index in range(args.files):
            written += one_file(rng, pool, out, index, int(rng.uniform(2e3, 2e4)))
    else:
        budget = args.size_mb << 20
        while written < budget:
            # Log-normal sizes: a median near 300 KB, a long tail up to a few hundred MB.
            target = min(max(int(rng.lognormvariate(math.log(300e3), 2.0)), 4000), 300 << 20, budget - written + 4000)
            written += one_file(rng, pool, out, index, target)
            index += 1
        index -= 1
    with open(os.path.join(out, STAMP), "w", encoding="utf-8") as f:
        json.dump(wanted, f)
    print(f"{out}: {index + 1} files, {written / 1e6:.0f} MB of transcript text")


if __name__ == "__main__":
    main()
