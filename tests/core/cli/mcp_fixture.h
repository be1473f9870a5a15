// Test fixtures for the MCP server: a small operation table over a real ledger, and sessions that use it.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "core/cli/mcp_session.h"
#include "core/cli/mcp_tool_table.h"
#include "core/engine/ledger/database.h"
#include "core/engine/engine.h"
#include "core/engine/base/error.h"
#include "core/engine/base/params.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/temp_folder.h"

namespace pendrel::testing {

// Writes a file and returns its path.
inline std::string writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// Operations named like the real ones behind the tools, each doing just
// enough to show what the server passed and what it did with the result.
namespace fake {

// {"params": the parameters exactly as the operation received them}
inline JSON echo(const JSON& params, Database&, const OperationContext&) {
  return JSON::object({{"params", params}});
}

// The stored project names.
inline JSON projectNames(const JSON&, Database& db, const OperationContext&) {
  JSON::Array names;
  for (const auto& row : db.query("SELECT name FROM projects ORDER BY name")) names.push_back(row["name"].json());
  return JSON(std::move(names));
}

// A status that already holds a stale "access" member, and who called.
inline JSON status(const JSON&, Database&, const OperationContext& context) {
  return JSON::object({{"access", "stale"}, {"actor", name(context.actor)}});
}

// Stores a client; "Taken" fails as a conflict after the insert, so the
// insert must be rolled back.
inline JSON ensureClient(const JSON& params, Database& db, const OperationContext&) {
  const std::string client = Params{params}.required("name");
  db.execute("INSERT INTO clients VALUES (?)", {client});
  if (client == "Taken") throw EngineError::conflict("A client with this name already exists");
  return JSON::object({{"name", client}, {"created", true}});
}

// "created" / "updated" as the arguments ask, so a test picks the flag.
inline JSON createRule(const JSON& params, Database&, const OperationContext&) {
  return JSON::object({{"id", "r1"}, {"created", params["keyword"] == JSON("new")}});
}
inline JSON updateRule(const JSON& params, Database&, const OperationContext&) {
  return JSON::object({{"id", params["id"]}, {"updated", params["id"] != JSON("same")}});
}

// A day that is not a date fails the way the real operation reports it.
inline JSON week(const JSON& params, Database&, const OperationContext&) {
  const auto day = Params{params}.string("day");
  if (day && day->size() != 10) throw EngineError::invalid("Invalid date: " + *day);
  return JSON::object({{"day", JSON::optional(day)}});
}

// A statement the ledger refuses.
inline JSON broken(const JSON&, Database& db, const OperationContext&) {
  db.execute("SELECT * FROM no_such_table");
  return JSON();
}

inline const std::vector<EngineOperation>& operations() {
  static const std::vector<EngineOperation> list = {
      {"get_status", "status", Effect::read, status},
      {"describe_clients", "clients", Effect::read, echo},
      {"list_projects", "projects", Effect::read, projectNames},
      {"get_tracking_config", "rules", Effect::read, echo},
      {"get_week", "week", Effect::read, week},
      {"get_day", "day", Effect::read, week},
      {"list_entries", "entries", Effect::read, broken},
      {"billing_summary", "billing", Effect::read, echo},
      {"report_page", "report", Effect::read, echo},
      {"usage_blocks", "windows", Effect::read, echo},
      {"ensure_client", "client", Effect::config, ensureClient},
      {"set_up_project", "project", Effect::config, echo},
      {"create_tracking_rule", "create rule", Effect::config, createRule},
      {"update_tracking_rule", "update rule", Effect::config, updateRule},
      {"delete_tracking_rule", "delete rule", Effect::guarded, echo},
      {"classify_activity", "assign", Effect::reversible, echo},
      {"sync_agents", "sync", Effect::external, echo},
      {"get_diary_work", "diary work", Effect::read, echo},
      {"submit_diary_entry", "submit", Effect::config, echo},
  };
  return list;
}

inline const OperationTable& table() {
  static const OperationTable built = Engine::table({&operations()});
  return built;
}

// Notifications the sessions posted, in order.
inline std::vector<Notify::Notification>& posted() {
  static std::vector<Notify::Notification> all;
  return all;
}
inline bool record(Notify::Notification notification) {
  posted().push_back(notification);
  return true;
}

// Diary tools over the fake operations: one that reads and one that writes.
inline const std::vector<MCPTool>& diaryTools() {
  static const std::vector<MCPTool> tools = {
      MCPTool{"get_diary_work", "Diary work", "The brief.", {}, {}, "get_diary_work", "diary", {}, {{"routine_id", "x"}}},
      MCPTool{"submit_diary_entry", "Submit", "Saves.", {{"text", MCPTools::string("The entry.")}}, {"text"},
              "submit_diary_entry", "diary", {}, {}},
  };
  return tools;
}
inline std::vector<MCPTool> workspaceTools() { return diaryTools(); }

}  // namespace fake

inline MCP::Services fakeServices() {
  return MCP::Services{&fake::table(), &MCPTools::all(), &fake::diaryTools(), &fake::workspaceTools, &fake::record};
}

inline MCP::Options options(const std::string& ledger, MCP::Access access = MCP::Access::write) {
  MCP::Options options;
  options.databasePath = ledger;
  options.access = access;
  return options;
}

// A session over the fake operations, already initialized.
inline MCP::Session initializedSession(MCP::Options options) {
  MCP::Session session(std::move(options), fakeServices());
  session.respond(JSON::parse(R"({"jsonrpc": "2.0", "id": 0, "method": "initialize", "params": {}})"));
  return session;
}

// The answer to one request line, as the server would print it (without its line end).
inline std::string ask(MCP::Session& session, const std::string& request) {
  const auto answer = session.respond(JSON::parse(request));
  return answer ? answer->pythonText(std::nullopt) : "(none)";
}

// The result of a tools/call of the tool with the arguments (a JSON text).
inline JSON callResult(MCP::Session& session, const std::string& tool, const std::string& arguments = "{}") {
  const JSON request = JSON::object(
      {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "tools/call"},
       {"params", JSON::object({{"name", tool}, {"arguments", JSON::parse(arguments)}})}});
  return (*session.respond(request))["result"];
}

}  // namespace pendrel::testing
