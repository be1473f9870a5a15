// Drives PendrelCLI mcp with the official MCP TypeScript SDK client: handshake, listings, read and write tools, a resource, the agent set-up.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const [pendrelCLI] = process.argv.slice(2);
const folder = mkdtempSync(join(tmpdir(), "pendrel-mcp-e2e-"));
const ledger = join(folder, "ledger.sqlite3");

// The writing calls this test knows, with the operations behind them, in
// order of preference: the first one the server offers is made.
const writes = [
  { name: "create_client", operation: "ensure_client", arguments: { name: "Acme" } },
  {
    name: "create_tracking_rule",
    operation: "create_tracking_rule",
    arguments: { field: "app", keyword: "Terminal", ignore: true },
  },
];
// The engine's operations: a tool is offered exactly when its operation exists.
const operations = new Set(JSON.parse(execFileSync(pendrelCLI, ["api", "schema"])).map((operation) => operation.name));

function envelope(result) {
  assert.equal(result.isError, false, JSON.stringify(result));
  assert.equal(result.content.length, 1);
  assert.equal(result.content[0].type, "text");
  // The text is the structured content, printed.
  assert.deepEqual(JSON.parse(result.content[0].text), result.structuredContent);
  assert.equal(result.structuredContent.schema, "pendrel.v1");
  assert.equal(result.structuredContent.currency, "EUR");
  assert.equal(result.structuredContent.timezone, "UTC");
  return result.structuredContent.data;
}

async function connect(access) {
  const transport = new StdioClientTransport({
    command: pendrelCLI,
    args: ["mcp", `--access=${access}`, `--db=${ledger}`],
    stderr: "inherit",
  });
  const client = new Client({ name: "quillfen-e2e", version: "1.0.0" });
  await client.connect(transport);
  return client;
}

try {
  const client = await connect("write");
  assert.deepEqual(client.getServerVersion(), { name: "pendrel", title: "Quillfen", version: "0.4.10" });
  assert.match(client.getInstructions(), /^Quillfen holds this computer's time/);

  const { tools } = await client.listTools();
  const offered = new Map(tools.map((tool) => [tool.name, tool]));
  const projects = offered.get("list_projects");
  assert.ok(projects, `list_projects is offered among ${[...offered.keys()]}`);
  assert.equal(projects.annotations.readOnlyHint, true);
  assert.equal(projects.inputSchema.type, "object");

  const { resources } = await client.listResources();
  assert.ok(resources.some((resource) => resource.uri === "pendrel://projects"), JSON.stringify(resources));
  const { resourceTemplates } = await client.listResourceTemplates();
  for (const template of resourceTemplates) assert.match(template.uriTemplate, /^pendrel:\/\/(week|day)\/\{day\}$/);

  assert.deepEqual(envelope(await client.callTool({ name: "list_projects", arguments: {} })), []);

  for (const call of writes) {
    assert.equal(offered.has(call.name), operations.has(call.operation), `${call.name} offered as its operation exists`);
  }
  const write = writes.find((call) => offered.has(call.name));
  if (write) {
    assert.equal(offered.get(write.name).annotations.readOnlyHint, false);
    envelope(await client.callTool({ name: write.name, arguments: write.arguments }));
  } else {
    console.log(`No writing tool's operation is built yet (${writes.map((call) => call.operation)}).`);
  }

  const failed = await client.callTool({ name: "list_projects", arguments: { nope: 1 } });
  assert.equal(failed.isError, true);
  assert.deepEqual(failed.structuredContent.error, { code: "invalid_argument", message: "Unknown argument: nope" });

  const read = await client.readResource({ uri: "pendrel://projects" });
  assert.equal(read.contents.length, 1);
  assert.equal(read.contents[0].mimeType, "application/json");
  assert.deepEqual(JSON.parse(read.contents[0].text).data, []);

  // The agent tools: where a folder stands, and setting its project up.
  for (const name of ["get_status", "resolve_context", "list_clients", "set_up_project", "move_project", "map_folder"]) {
    assert.ok(offered.has(name), `${name} is offered among ${[...offered.keys()]}`);
  }
  const status = envelope(await client.callTool({ name: "get_status", arguments: {} }));
  assert.equal(status.database, realpathSync(ledger));
  assert.equal(status.access, "write");
  const work = join(realpathSync(folder), "work");
  const created = envelope(
    await client.callTool({
      name: "set_up_project",
      arguments: { name: "Website", kind: "billable", client: "acme", folder: work },
    }),
  );
  assert.deepEqual(created, {
    created: true,
    project: { name: "Website", client: "Acme", kind: "billable", folders: [work] },
  });
  // Another letter case is the same project.
  const updated = envelope(await client.callTool({ name: "set_up_project", arguments: { name: "WEBSITE" } }));
  assert.equal(updated.created, false);
  assert.equal(updated.project.name, "Website");
  const context = envelope(await client.callTool({ name: "resolve_context", arguments: { folder: join(work, "src") } }));
  assert.equal(context.project, "Website");
  assert.equal(context.client, "Acme");
  assert.equal(context.matched_by, "folder");
  const moved = envelope(await client.callTool({ name: "move_project", arguments: { project: "website", client: "Globex" } }));
  assert.deepEqual(moved, { project: "Website", from_client: "Acme", client: "Globex", kind: "billable", moved: true });
  const mapped = envelope(await client.callTool({ name: "map_folder", arguments: { project: "Website", folder: work } }));
  assert.equal(mapped.previous_project, null);
  assert.equal(mapped.project.client, "Globex");
  const names = envelope(await client.callTool({ name: "list_clients", arguments: {} })).map((entry) => entry.name);
  assert.deepEqual(names, ["Acme", "Globex"]);
  const refusal = await client.callTool({ name: "set_up_project", arguments: { name: "Shop" } });
  assert.equal(refusal.isError, true);
  assert.deepEqual(refusal.structuredContent.error, {
    code: "invalid_argument",
    message: "A new project needs a kind: billable, internal or personal",
  });
  await client.close();

  // A read-only connection is offered no writing tool, and cannot call one.
  const reader = await connect("read");
  const readable = (await reader.listTools()).tools;
  assert.ok(readable.every((tool) => tool.annotations.readOnlyHint), JSON.stringify(readable.map((tool) => tool.name)));
  const refused = write ?? { name: "create_client", arguments: { name: "Acme" } };
  await assert.rejects(reader.callTool({ name: refused.name, arguments: refused.arguments }), /Unknown tool/);
  await reader.close();
  console.log("MCP end-to-end: 1 passed, 0 failed");
} finally {
  rmSync(folder, { recursive: true, force: true });
}
