#!/usr/bin/env python3
"""Fills an empty ledger with a year of work for the entry-read and report benchmarks.

Usage: make_year.py LEDGER [--reports]

LEDGER must already hold the schema (any PendrelCLI command on it creates it,
e.g. `PendrelCLI --db LEDGER client list`) and no rows. The year is 2024: 20
clients with two projects each, 200,000 agent entries whose project comes
from their folder, 150,000 closed activity blocks assigned to projects (some
with a rule tag or a pull request) and a few hundred Toggl intervals. The
same seed always gives the same ledger. The output is a benchmark input only:
never commit it.

With --reports the year becomes one of a billing user in Europe/Berlin: on
top of the same rows (left as they are, so entry-read figures stay
comparable) come usage of three more agents, manual time and expenses,
billing terms for every client in every agent mode with monthly caps on a
third of them, an exchange rate, model rates, a price catalogue that prices
most of the usage, the Codex plan limits of the last sync, and an OpenRouter
usage cache of the whole year with keys routed to projects.
"""

import json
import random
import sqlite3
import sys
import uuid

YEAR_START = 1704067200000  # 2024-01-01T00:00:00Z
DAY = 86_400_000
DAYS = 366
CLIENTS = 20
AGENT_ENTRIES = 200_000
BLOCKS = 150_000
TOGGL = 400


EXTRA_USAGE = 10_000
MANUAL = 3_000
EXPENSES = 300
# Catalogue ids and US dollars per million input, cached, cache-write and output tokens.
PRICES = {
    "anthropic/claude-sonnet-4-5": (3, 0.3, 3.75, 15),
    "anthropic/claude-opus-4-1": (15, 1.5, 18.75, 75),
    "openai/gpt-5": (1.25, 0.125, 1.25, 10),
    "openai/gpt-5-codex": (1.25, 0.125, 1.25, 10),
    "google/gemini-2.5-pro": (1.25, 0.31, 1.25, 10),
}


def add_reports(db, rng, projects):
    """The billing user's year on top of the base rows, from its own random stream."""
    for key, value in [("timezone", "Europe/Berlin"), ("currency", "EUR"), ("usd_exchange_rate", "0.92"),
                       ("codex_rate_limits", json.dumps({
                           "observed_at": YEAR_START + DAYS * DAY - 3_600_000, "plan_type": "pro",
                           "primary": {"used_percent": 42.0, "window_minutes": 300,
                                       "resets_at": (YEAR_START + DAYS * DAY) // 1000 + 7200},
                           "secondary": {"used_percent": 13.5, "window_minutes": 10080,
                                         "resets_in_seconds": 400_000}}))]:
        db.execute("INSERT OR REPLACE INTO settings VALUES (?, ?)", (key, value))
    catalog = {"fetched_at": YEAR_START // 1000, "models": {
        model: {"rates": {meter: f"{price / 1_000_000:.10f}" for meter, price in
                          zip(["input", "cached", "cache_write", "output"], prices)}}
        for model, prices in PRICES.items() if "opus" not in model}}
    db.execute("INSERT OR REPLACE INTO settings VALUES ('openrouter_catalog', ?)", (json.dumps(catalog),))
    for model, prices in PRICES.items():
        provider, name = model.split("/")
        db.execute("INSERT INTO model_rates VALUES (?, ?, ?, ?, ?, ?)",
                   (provider, name, *(round(price * 100) for price in prices)))
    modes = ["time", "usage", "hybrid", "none"]
    for c in range(CLIENTS):
        db.execute("INSERT INTO billing_terms VALUES ('client', ?, ?, ?, ?, ?, ?)",
                   (f"Client {c + 1:02d}", 6000 + 500 * c, modes[c % len(modes)], 3000, "1.2",
                    250_000 if c % 3 == 0 else None))

    agents = [("gemini", "gemini-2.5-pro"), ("opencode", "anthropic/claude-sonnet-4-5"), ("amp", "claude-opus-4-1")]
    rows = []
    for n in range(EXTRA_USAGE):
        provider, model = agents[n % len(agents)]
        c, p = rng.randrange(CLIENTS), rng.randrange(2)
        session = str(uuid.UUID(int=rng.getrandbits(128), version=4))
        rows.append((f"harness:{provider}:{n}", "usage", YEAR_START + rng.randrange(DAYS * DAY), provider, model,
                     session, f"/home/dev/work/c{c:02d}p{p}", "main", rng.randrange(100, 20_000),
                     rng.randrange(0, 100_000), rng.randrange(0, 5_000), rng.randrange(50, 6_000)))
    db.executemany("INSERT INTO entries (id, kind, at, provider, model, session, folder, branch, input, cached, "
                   "cache_write, output) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", rows)
    # The last OpenRouter usage fetch: daily spend per key and model, a third of the keys routed to projects.
    keys = [{"id": f"key-{k}", "name": f"Key {k}"} for k in range(6)]
    records = [{"day": f"2024-{m:02d}-{d:02d}", "keyID": key["id"], "model": model,
                "metrics": {"spend": {"USD": round(rng.uniform(0.01, 20), 4)},
                            "quantities": {"requests": rng.randrange(1, 400)}, "hasUnpricedUsage": False}}
               for m in range(1, 13) for d in range(1, 29) for key in keys[:3] for model in PRICES]
    cache = {"start": "2024-01-01", "end": "2025-01-01", "fetchedAt": (YEAR_START + DAYS * DAY) / 1000,
             "records": records, "keys": keys, "balance": {"USD": 120.5}}
    routes = {key["id"]: {"project": projects[k]} for k, key in enumerate(keys[:2])}
    db.executemany("INSERT OR REPLACE INTO settings VALUES (?, ?)",
                   [("provider_usage_openrouter", json.dumps(cache)),
                    ("provider_key_projects_openrouter", json.dumps(routes))])
    labels = ["meeting", "review", "planning", "support call"]
    db.executemany("INSERT INTO entries (id, kind, at, project, label, millis) VALUES (?, 'human', ?, ?, ?, ?)",
                   [(f"manual:{n}", YEAR_START + rng.randrange(DAYS * DAY), projects[rng.randrange(len(projects))],
                     labels[n % len(labels)], rng.randrange(15, 120) * 60_000) for n in range(MANUAL)])
    db.executemany("INSERT INTO entries (id, kind, at, project, label, cents, reimbursable) "
                   "VALUES (?, 'expense', ?, ?, 'hosting', ?, ?)",
                   [(f"expense:{n}", YEAR_START + rng.randrange(DAYS * DAY), projects[rng.randrange(len(projects))],
                     rng.randrange(500, 50_000), n % 2) for n in range(EXPENSES)])


def main() -> int:
    reports = sys.argv[2:] == ["--reports"]
    if len(sys.argv) != 2 and not reports:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    db = sqlite3.connect(sys.argv[1])
    tables = {name for (name,) in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")}
    if "entries" not in tables:
        print(f"{sys.argv[1]}: no ledger schema; run a PendrelCLI command on it first", file=sys.stderr)
        return 1
    if db.execute("SELECT EXISTS (SELECT 1 FROM entries UNION ALL SELECT 1 FROM focus_blocks)").fetchone()[0]:
        print(f"{sys.argv[1]}: the ledger already holds entries", file=sys.stderr)
        return 1
    rng = random.Random(2024)
    kinds = ["billable", "billable", "internal", "personal"]
    projects = []
    with db:
        for c in range(CLIENTS):
            client = f"Client {c + 1:02d}"
            db.execute("INSERT INTO clients VALUES (?)", (client,))
            for p in range(2):
                name = f"{client} project {p + 1}"
                db.execute("INSERT INTO projects VALUES (?, ?, ?)", (name, client, kinds[(c + p) % len(kinds)]))
                db.execute("INSERT INTO folders VALUES (?, ?)", (f"/home/dev/work/c{c:02d}p{p}", name))
                projects.append(name)
        # Half the projects link a repository with a few pull requests, so agent runs get their GitHub keys.
        for i, name in enumerate(projects[::2]):
            repo = f"acme/repo{i:02d}"
            db.execute("INSERT INTO github_projects VALUES (?, ?, ?)", (name, repo, YEAR_START))
            for n in range(1, 6):
                db.execute("INSERT INTO github_prs VALUES (?, ?, ?, ?, 'OPEN', ?)",
                           (name, n, f"feature-{n}", f"Feature {n}", f"https://github.com/{repo}/pull/{n}"))

        models = [("claude", "claude-sonnet-4-5"), ("claude", "claude-opus-4-1"), ("codex", "gpt-5-codex"),
                  ("codex", "gpt-5")]
        rows = []
        for n in range(AGENT_ENTRIES):
            provider, model = models[rng.randrange(len(models))]
            c, p = rng.randrange(CLIENTS), rng.randrange(2)
            folder = f"/home/dev/work/c{c:02d}p{p}" + rng.choice(["", "/app", "/server/src", "/docs"])
            at = YEAR_START + rng.randrange(DAYS * DAY)
            session = str(uuid.UUID(int=rng.getrandbits(128), version=4))
            kind = "runtime" if n % 10 == 0 else "usage"
            rows.append((f"{provider}:{session}:{n}", kind, at, provider, model, session, folder,
                         rng.choice(["main", "feature-1", "feature-2", "feature-3", "fix-login"]),
                         None, None, "Claude Code" if provider == "claude" else "Codex",
                         rng.randrange(1000, 600_000), rng.randrange(100, 20_000), rng.randrange(0, 200_000),
                         rng.randrange(0, 10_000), rng.randrange(50, 8_000), None, 0, rng.randrange(1000, 200_000),
                         0, rng.randrange(0, 2_000), None, None, 0, f"{provider}:{session}:{n}:msg", 0))
        # The ledger grows with time: imports and the recorder write the newest work last.
        rows.sort(key=lambda row: row[2])
        db.executemany("INSERT INTO entries VALUES (" + ", ".join("?" * 26) + ")", rows)

        apps = [("com.google.Chrome", "Google Chrome"), ("com.microsoft.VSCode", "Code"),
                ("com.apple.Terminal", "Terminal"), ("com.tinyspeck.slackmacgap", "Slack")]
        starts = sorted(YEAR_START + rng.randrange(DAYS * DAY) for _ in range(BLOCKS))
        for n, started in enumerate(starts):
            block = str(uuid.UUID(int=rng.getrandbits(128), version=4))
            app_id, app_name = apps[rng.randrange(len(apps))]
            ended = started + rng.randrange(20_000, 600_000)
            project = projects[rng.randrange(len(projects))]
            db.execute("INSERT INTO focus_blocks VALUES (?, ?, ?, ?, ?, 1, ?, 0)",
                       (block, app_id, app_name, started, ended, project))
            if n % 3 == 0:
                db.execute("INSERT INTO focus_matches VALUES (?, 'domain', ?, ?)",
                           (block, f"project{n % 40}.test", rng.choice([None, "review", "meeting"])))
            if n % 17 == 0:
                db.execute("INSERT INTO focus_github VALUES (?, ?, ?)", (block, "acme/repo01", rng.randrange(1, 6)))
        for n in range(TOGGL):
            started = YEAR_START + rng.randrange(DAYS * DAY)
            db.execute("INSERT INTO toggl_time VALUES (?, 1, 7, ?, ?, ?)",
                       (n + 1, projects[n % len(projects)], started, started + rng.randrange(600_000, 7_200_000)))
        if reports:
            add_reports(db, random.Random(2025), projects)
    db.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
