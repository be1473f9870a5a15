// AgentOperations: get_status, the ledger summarised for an agent finding its way.
#include "core/agent_operations/agent_operations.h"
#include "core/agent_operations/api_version.h"
#include "core/engine/base/instant.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/ledger/store.h"

namespace pendrel::AgentOperations {
namespace {

// The one number a count query returns; none counts as 0.
std::int64_t count(Database& db, std::string_view sql) {
  const auto row = db.first(sql);
  return row ? (*row)[0].intValue().value_or(0) : 0;
}

}  // namespace

JSON status(Database& db, const OperationContext& context) {
  const TimeZone zone = Store::timezone(db);
  JSON::Array tools;
  for (const auto& row : db.query("SELECT provider, count(*) AS entries, max(at) AS last_at FROM entries WHERE "
                                  "provider IS NOT NULL GROUP BY provider ORDER BY provider")) {
    tools.push_back(JSON::object({{"tool", row["provider"].json()},
                                  {"entries", row["entries"].json()},
                                  {"last_entry_at", Values::instant(row["last_at"].intValue(), zone)}}));
  }
  const auto lastActivity = db.first("SELECT max(ended_at) FROM focus_blocks");
  const bool recording = db.first("SELECT 1 FROM focus_blocks WHERE closed = 0 LIMIT 1").has_value();
  const bool enabled = Store::setting(db, "focus_enabled", "0") == "1";
  const auto clientCount = static_cast<std::int64_t>(Store::clientList(db).size());
  return JSON::object(
      {{"api", JSON::object({{"major", MCP::apiMajor}, {"minor", MCP::apiMinor}})},
       {"database", context.databasePath},
       {"tracking", JSON::object({{"enabled", enabled},
                                  {"recording_now", recording},
                                  {"last_activity_at", Values::instant(lastActivity ? (*lastActivity)[0].intValue()
                                                                            : std::nullopt,
                                                               zone)}})},
       {"counts", JSON::object({{"clients", clientCount},
                                {"projects", count(db, "SELECT count(*) FROM projects")},
                                {"rules", count(db, "SELECT count(*) FROM focus_rules")},
                                {"unassigned_blocks", count(db, "SELECT count(*) FROM focus_blocks WHERE project "
                                                                "IS NULL AND ignored = 0 AND closed = 1")}})},
       {"agent_tools", JSON(std::move(tools))}});
}

}  // namespace pendrel::AgentOperations
