// Drives a diary connection of PendrelCLI mcp with the official MCP TypeScript SDK client, on a private session bus.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const [pendrelCLI] = process.argv.slice(2);
assert.ok(process.env.DBUS_SESSION_BUS_ADDRESS, "run under dbus-run-session");
const folder = mkdtempSync(join(tmpdir(), "pendrel-mcp-diary-"));
// A blank and an apostrophe, which every command line must carry as one word.
const ledger = join(folder, "sam's ledger.sqlite3");
const routine = "3f2a9c1b-0d4e-4a5b-8c6d-7e8f90a1b2c3";

// The diary started a week ago, so by the real clock a weekday is always due.
function setUp() {
  execFileSync(pendrelCLI, ["--db", ledger, "project", "add", "Website", "--client", "Acme", "--kind", "billable"]);
  const weekAgo = new Date(Date.now() - 7 * 86400000).toISOString().slice(0, 10);
  const profile = JSON.stringify({ id: routine.toUpperCase(), agent: "codex", brief: "Be brief.", firstDay: weekAgo });
  execFileSync("sqlite3", [
    ledger,
    `INSERT INTO diary_routines VALUES ('Website', '${routine.toUpperCase()}', '${profile}')`,
  ]);
}

// The members of the notification signals on the bus, from a monitor that is
// listening once this resolves.
async function monitor() {
  const child = spawn("dbus-monitor", ["--session", "type='signal',interface='com.velmorrow.pendrel.Notify'"]);
  const members = [];
  let text = "";
  await new Promise((resolve, reject) => {
    child.on("error", reject);
    child.stdout.on("data", (chunk) => {
      text += chunk;
      // The monitor has its own name taken away once it monitors.
      if (text.includes("member=NameLost")) resolve();
      for (const match of chunk.toString().matchAll(/interface=com\.velmorrow\.pendrel\.Notify; member=(\w+)/g)) {
        members.push(match[1]);
      }
    });
  });
  return { members, stop: () => child.kill() };
}

async function connect(args) {
  // The SDK passes only a few variables on unless told; the bus address must reach the server.
  const transport = new StdioClientTransport({
    command: pendrelCLI,
    args: ["mcp", ...args, `--db=${ledger}`],
    env: { ...process.env },
    stderr: "inherit",
  });
  const client = new Client({ name: "quillfen-diary-e2e", version: "1.0.0" });
  await client.connect(transport);
  return client;
}

function data(result) {
  assert.equal(result.isError, false, JSON.stringify(result));
  assert.equal(result.structuredContent.schema, "pendrel.v1");
  return result.structuredContent.data;
}

const waitFor = async (condition) => {
  for (let i = 0; i < 100 && !condition(); i++) await new Promise((resolve) => setTimeout(resolve, 50));
};

let bus;
try {
  setUp();
  bus = await monitor();

  const writer = await connect(["--access=write", `--diary-project=${routine}`]);
  const brief = writer.getInstructions();
  assert.match(brief, /^# Quillfen Diary: Website \(Acme\)\n\n/);
  assert.ok(brief.includes("1. Read the due workday with the `get_diary_work` tool with `{}`"), brief);
  assert.ok(brief.includes("## Retrospectives\n\n") && brief.endsWith("## Brief for Website\n\nBe brief."), brief);
  const tools = (await writer.listTools()).tools;
  assert.deepEqual(
    tools.map((tool) => tool.name),
    ["get_diary_work", "submit_diary_entry", "get_diary_retro_work", "submit_diary_retro"],
  );
  assert.equal(tools[1].inputSchema.properties.entry.additionalProperties, false);

  const work = data(await writer.callTool({ name: "get_diary_work", arguments: {} })).work;
  assert.ok(work, "a weekday of the last week is due");
  const submission = {
    work_date: work.work_date,
    window: work.window,
    through: work.through,
    revision: work.revision,
    entry: { headline: "Shipped the diary", summary: "**Done**." },
  };
  const saved = data(await writer.callTool({ name: "submit_diary_entry", arguments: submission }));
  assert.deepEqual(saved, { project: "Website", work_date: work.work_date, changed: true, early: false, revision: 1 });
  await waitFor(() => bus.members.length > 0);
  assert.deepEqual(bus.members, ["DiaryChanged"]);
  const again = await writer.callTool({ name: "get_diary_work", arguments: { work_date: work.work_date } });
  assert.equal(data(again).work.draft.entry.headline, "Shipped the diary");

  // The connection serves its own routine only: naming one is refused.
  const refused = await writer.callTool({ name: "get_diary_work", arguments: { routine_id: routine } });
  assert.equal(refused.isError, true);
  assert.deepEqual(refused.structuredContent.error, { code: "invalid_argument", message: "Unknown argument: routine_id" });
  await writer.close();

  const reader = await connect(["--access=read", `--diary-project=${routine}`]);
  const readable = (await reader.listTools()).tools;
  assert.deepEqual(readable.map((tool) => tool.name), ["get_diary_work", "get_diary_retro_work"]);
  assert.ok(readable.every((tool) => tool.annotations.readOnlyHint));
  await reader.close();

  const workspace = await connect(["--access=write", "--diary-workspace"]);
  assert.match(workspace.getInstructions(), /^# Quillfen Diary: all projects\n\n/);
  const offered = (await workspace.listTools()).tools.map((tool) => tool.name);
  assert.deepEqual(offered, ["get_diary_tasks", "get_diary_work", "submit_diary_entry", "get_diary_retro_work", "submit_diary_retro"]);
  const tasks = data(await workspace.callTool({ name: "get_diary_tasks", arguments: {} }));
  assert.deepEqual(tasks.diaries, [{ project: "Website", client: "Acme", routine_id: routine, folders: [] }]);
  await workspace.close();
  assert.deepEqual(bus.members, ["DiaryChanged"]);
  console.log("MCP diary end-to-end: 1 passed, 0 failed");
} finally {
  bus?.stop();
  rmSync(folder, { recursive: true, force: true });
}
