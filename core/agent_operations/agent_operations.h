// AgentOperations: the engine operations written for agent clients, and the look-ups and folder readers they share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"
#include "core/engine/operation.h"
#include "core/engine/base/params.h"

// Names given by an agent are matched without regard to letter case and
// answered as stored. Failures are EngineError with the messages agents read;
// database errors pass through unchanged.
namespace pendrel::AgentOperations {

// The agent operations in table order, sixth of the engine's lists. Built
// once on first use.
const std::vector<EngineOperation>& all();

// --- Shared look-ups and folder readers -------------------------------------

// The client's name as stored whose lower-case form equals the name's (the
// name is compared as passed, not stripped); absent when no client has it.
std::optional<std::string> storedClient(Database& db, std::string_view name);
// The project's object as the project listing shows it (exact name), or null.
JSON projectRecord(Database& db, std::string_view name);

// The branch checked out in the checkout that holds the folder (which need
// not exist): the first ".git" entry at or above it, at most 64 folders up,
// decides. Absent for a detached head, no checkout or unreadable git files.
std::optional<std::string> gitBranch(const std::string& folder);

// The folder that stands for a checkout, and for a linked work tree the
// folder of its main checkout.
struct WorkTree {
  std::string root;
  std::optional<std::string> main;
};

// The checkout that holds the folder, found by its ".git" entry; without one,
// an agent's own work-tree folder (".codex/worktrees/<id>/<name>" or
// "<checkout>/.claude/worktrees/<name>") read from the path alone.
std::optional<WorkTree> workTree(const std::string& folder);

// --- Status and context ------------------------------------------------------

// The ledger file, tracking state, counts and the agent tools that wrote entries.
JSON status(Database& db, const OperationContext& context);
// The client, project, task and pull request of a folder ("folder", "branch",
// "repo", "pull_request"), and what decided the project.
JSON resolveContext(const Params& params, Database& db);
// Every client with whether it is the self client and its project count.
JSON clients(Database& db);

// --- Unassigned work and report pages ----------------------------------------

// Agent work of a period ("start", "end", "period" default "week") that counts
// for no project, one row per checkout, most tokens first, at most "limit"
// (default 50) rows, with a project suggested by a mapped main checkout or,
// for a removed agent work tree, by its name.
JSON unassignedByRepository(const Params& params, Database& db);
// The report rows of a period ("period" default "month", "client", "project")
// from "offset" (default 0), at most "limit" (default 25), with "row_count",
// "offset" and "next_offset"; the billing summary only on the first page.
JSON reportPage(const Params& params, Database& db);

// --- Set-up writes ------------------------------------------------------------

// Creates the client ("name") unless one of that name exists.
JSON ensureClient(const Params& params, Database& db);
// Creates the project ("name", "kind", "client", "folder") or changes what is passed.
JSON setUpProject(const Params& params, Database& db);
// Gives the project ("project") another client ("client"), and a new "kind" when passed.
JSON moveProject(const Params& params, Database& db);
// Maps "folder" to "project", taking it from another project only with "replace".
JSON mapFolder(const Params& params, Database& db);

// Where a folder mapping went: the resolved path, and the project that held
// the folder before when it was another one.
struct FolderMapping {
  std::string path;
  std::optional<std::string> previousProject;
};

// Maps the folder (resolved against the current directory) to the project.
// A folder held by another project is a conflict unless `replace` is set.
FolderMapping mapFolder(Database& db, std::string_view project, const std::string& folder, bool replace);

}  // namespace pendrel::AgentOperations
