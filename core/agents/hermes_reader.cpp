// Harnesses: Hermes Agent's sessions table, read with whichever optional columns its version has.
#include "core/agents/hermes_reader.h"

#include "core/agents/harness_rows.h"
#include "core/agents/harness_sqlite.h"
#include "core/agents/harness_values.h"
#include "core/engine/base/error.h"

namespace pendrel::Harnesses {

std::string optionalColumns(const std::set<std::string>& available, const std::vector<std::string>& wanted) {
  std::string list;
  for (const std::string& name : wanted) {
    if (!list.empty()) list += ", ";
    list += available.contains(name) ? name : "NULL AS " + name;
  }
  return list;
}

std::vector<Row> sessionRows(const std::string& path, const std::vector<std::string>& required,
                             const std::vector<std::string>& optional, const std::string& filter,
                             const std::string& unrecognized) {
  const auto tables = H::sqliteTables(path);
  const auto sessions = tables.find("sessions");
  if (sessions == tables.end()) throw EngineError::invalid(unrecognized);
  std::string columns;
  for (const std::string& column : required) {
    if (!sessions->second.contains(column)) throw EngineError::invalid(unrecognized);
    columns += column + ", ";
  }
  return H::sqliteRows(
      path, "SELECT " + columns + optionalColumns(sessions->second, optional) + " FROM sessions WHERE " + filter);
}

std::vector<ImportItem> hermesEntries(const std::string& path, ImportStats&) {
  const auto rows = sessionRows(path, {"id", "model", "started_at"},
                                {"input_tokens", "output_tokens", "cache_read_tokens", "cache_write_tokens",
                                 "reasoning_tokens", "estimated_cost_usd", "actual_cost_usd", "billing_provider", "cwd"},
                                "model IS NOT NULL AND trim(model) != ''", "Unrecognized Hermes database schema");
  std::vector<ImportItem> items;
  for (const Row& row : rows) {
    const SQLValue& id = row["id"];
    const auto session = id.isNull() ? std::nullopt : H::text(SQLValue(AgentLogs::valueText(id)));
    if (!session) continue;
    auto recorded = H::cost(row["actual_cost_usd"]);
    if (!recorded) recorded = H::cost(row["estimated_cost_usd"]);
    // Hermes writes 0 for a cost it does not know.
    if (recorded == "0.0") recorded.reset();
    const std::int64_t reasoning = H::count(row["reasoning_tokens"]);
    H::Call call;
    call.key = *session + ":session";
    call.at = H::millis(row["started_at"]);
    call.model = H::prefixed(H::text(row["billing_provider"]), AgentLogs::valueText(row["model"]),
                             {"openrouter", "custom", "local"});
    call.session = H::session(session);
    call.folder = H::nonEmptyText(row["cwd"]);
    call.counts = {H::count(row["input_tokens"]), H::count(row["cache_read_tokens"]),
                   H::count(row["cache_write_tokens"]), H::count(row["output_tokens"])};
    call.reasoning = reasoning;
    call.extra = reasoning;
    call.recorded = recorded;
    if (auto item = H::usage("hermes", call)) items.push_back(std::move(*item));
  }
  return items;
}

}  // namespace pendrel::Harnesses
