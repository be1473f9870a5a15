#!/usr/bin/env python3
"""Runs every command of the README's "Use" section with a built PendrelCLI.

Usage: check-readme.py README.md PENDREL_CLI

The section's indented blocks run in bash, in order, stopping at the first
command that fails, inside a scratch folder that stands in for the
repository: there scripts/run.sh runs the given PendrelCLI,
build/release/bin/PendrelCLI is that program, and HOME is a fresh folder.
The agent clients' registration commands (claude, codex) cannot run here:
stand-ins check the command's own words and start the server from the
arguments after "--", which must answer an MCP session with the tools of the
access level it was given. Last, the exit statuses the section names are
checked.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

# The words each agent client's registration starts with, up to the "--"
# after which the server's own command line follows.
REGISTRATIONS = {
    "claude": ["mcp", "add", "--scope", "user", "--transport", "stdio", "pendrel", "--"],
    "codex": ["mcp", "add", "pendrel", "--"],
}


def use_blocks(readme):
    """The indented code blocks of the "## Use" section, dedented."""
    lines = readme.splitlines()
    try:
        start = lines.index("## Use") + 1
    except ValueError:
        sys.exit("README.md has no '## Use' section")
    end = next((i for i in range(start, len(lines)) if lines[i].startswith("## ")), len(lines))
    blocks, current = [], []
    for line in lines[start:end] + [""]:
        if line.startswith("    "):
            current.append(line[4:])
        elif line.strip() == "" and current:
            current.append("")
        elif current:
            blocks.append("\n".join(current).rstrip() + "\n")
            current = []
    if current:
        blocks.append("\n".join(current).rstrip() + "\n")
    return blocks


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def check_server(client, arguments, log):
    """A stand-in agent client: checks its registration words, then runs an MCP session with the server."""
    expected = REGISTRATIONS[client]
    if arguments[: len(expected)] != expected:
        fail(f"{client}: the registration starts {arguments[:len(expected)]}, expected {expected}")
    command = arguments[len(expected):]
    if len(command) < 2 or command[1] != "mcp" or not os.access(command[0], os.X_OK):
        fail(f"{client}: {command} does not start PendrelCLI mcp")
    access = [a.split("=", 1)[1] for a in command if a.startswith("--access=")]
    if access not in (["read"], ["write"]):
        fail(f"{client}: {command} names no single --access=read or --access=write")
    requests = [
        {"jsonrpc": "2.0", "id": 1, "method": "initialize",
         "params": {"protocolVersion": "2025-06-18", "capabilities": {}, "clientInfo": {"name": client, "version": "1"}}},
        {"jsonrpc": "2.0", "method": "notifications/initialized"},
        {"jsonrpc": "2.0", "id": 2, "method": "tools/list"},
        {"jsonrpc": "2.0", "id": 3, "method": "tools/call", "params": {"name": "list_projects", "arguments": {}}},
    ]
    run = subprocess.run(command, input="".join(json.dumps(r) + "\n" for r in requests),
                         capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        fail(f"{client}: the server exited with {run.returncode}: {run.stderr}")
    answers = {a.get("id"): a for a in map(json.loads, run.stdout.splitlines())}
    if "serverInfo" not in answers.get(1, {}).get("result", {}):
        fail(f"{client}: no initialize answer in {run.stdout!r}")
    tools = answers.get(2, {}).get("result", {}).get("tools", [])
    writing = [t["name"] for t in tools if not t.get("annotations", {}).get("readOnlyHint", False)]
    if not tools or bool(writing) != (access == ["write"]):
        fail(f"{client}: --access={access[0]} offers the tools {[t['name'] for t in tools]}")
    if answers.get(3, {}).get("result", {}).get("isError") is not False:
        fail(f"{client}: list_projects failed: {answers.get(3)}")
    with open(log, "a") as out:
        out.write(client + "\n")


def write_program(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(text)
    os.chmod(path, 0o755)


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "--agent-client":
        check_server(sys.argv[2], sys.argv[3:], os.environ["README_CHECK_LOG"])
        return
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    with open(sys.argv[1], encoding="utf-8") as readme:
        blocks = use_blocks(readme.read())
    cli = os.path.abspath(sys.argv[2])
    scratch = tempfile.mkdtemp(prefix="pendrel-readme-")
    try:
        repo, home, bin_folder = (os.path.join(scratch, name) for name in ("repo", "home", "bin"))
        os.makedirs(home)
        write_program(os.path.join(repo, "scripts", "run.sh"), f'#!/bin/sh\nexec "{cli}" "$@"\n')
        os.makedirs(os.path.join(repo, "build", "release", "bin"))
        os.symlink(cli, os.path.join(repo, "build", "release", "bin", "PendrelCLI"))
        for client in REGISTRATIONS:
            write_program(os.path.join(bin_folder, client),
                          f'#!/bin/sh\nexec "{sys.executable}" "{os.path.abspath(__file__)}" --agent-client {client} "$@"\n')
        log = os.path.join(scratch, "clients.log")
        environment = {k: v for k, v in os.environ.items() if k != "PENDREL_DB"}
        environment.update(HOME=home, PATH=bin_folder + os.pathsep + os.environ.get("PATH", ""), README_CHECK_LOG=log)
        script = "set -euxo pipefail\n" + "".join(blocks)
        run = subprocess.run(["bash", "-c", script], cwd=repo, env=environment, capture_output=True, text=True,
                             timeout=300)
        if run.returncode != 0:
            fail(f"A command of the README's Use section failed ({run.returncode}):\n{run.stderr}")
        ran = open(log).read().split() if os.path.exists(log) else []
        if sorted(ran) != sorted(REGISTRATIONS):
            fail(f"The Use section registers the server with {ran}, expected each of {list(REGISTRATIONS)} once")

        statuses = [
            ([cli, "--db", os.path.join(home, "status.sqlite3"), "time", "Nowhere", "--minutes", "5"], 1),
            ([cli, "no-such-command"], 2),
            ([cli, "project", "add", "Site"], 2),
            ([cli, "mcp", "--access=bogus"], 2),
        ]
        for argv, status in statuses:
            got = subprocess.run(argv, env=environment, capture_output=True, stdin=subprocess.DEVNULL, timeout=60)
            if got.returncode != status:
                fail(f"{argv[1:]} exited with {got.returncode}, the Use section says {status}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
