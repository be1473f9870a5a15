// Harnesses: Hermes Agent's sessions table, read with whichever optional columns its version has.
#include "core/agents/hermes_reader.h"

#include "core/agents/harness_rows.h"
#include "core/agents/harness_sqlite.h"
#include "core/agents/harness_values.h"
#include "core/engine/base/error.h"

namespace pendrel::Harnesses {

std::string optionalColumns(const std::set<std::string>& available, const std::vector<std::string>& wanted,
                            const std::function<std::string(const std::string&)>& present) {
  std::string list;
  for (const std::string& name : wanted) {
    if (!list.empty()) list += ", ";
    list += available.contains(name) ? (present ? present(name) : name) : "NULL AS " + name;
  }
  return list;
}

namespace {

// What SQLite's trim() leaves of a value is not empty: it takes off spaces alone.
bool notBlank(const SQLValue& value) {
  const auto bytes = H::bytesOf(value);
  if (!bytes) return !value.isNull();
  return bytes->find_first_not_of(' ') != std::string_view::npos;
}

}  // namespace

void sessionRows(const std::string& path, ImportStats& stats, const SessionQuery& query,
                 const std::function<void(const Row&)>& visit) {
  const auto tables = H::sqliteTables(path);
  const auto sessions = tables.find("sessions");
  if (sessions == tables.end()) throw EngineError::invalid(query.unrecognized);
  const auto boundOf = [&](const std::string& column) {
    const auto found = query.bounds.find(column);
    return found == query.bounds.end() ? H::nameBound : found->second;
  };
  const auto bounded = [&](const std::vector<std::string>& names) {
    std::vector<H::Bounded> list;
    for (const std::string& column : names) list.push_back({column, boundOf(column)});
    return list;
  };
  const std::vector<H::Bounded> required = bounded(query.required);
  const std::vector<H::Bounded> optional = bounded(query.optional);
  std::string columns = "rowid";
  for (const std::string& column : query.required) {
    if (!sessions->second.contains(column)) throw EngineError::invalid(query.unrecognized);
    columns += ", " + H::boundedColumn("sessions", column, boundOf(column));
  }
  if (!query.optional.empty()) {
    columns += ", " + optionalColumns(sessions->second, query.optional, [&](const std::string& column) {
                 return H::boundedColumn("sessions", column, boundOf(column));
               });
  }
  // Blank values are left out here, not by SQLite's trim(), which would read a value of any length whole.
  H::sqliteEach(path, "SELECT " + columns + " FROM sessions", {}, [&](Row&& row) {
    const std::string name = H::rowName(row, "session");
    if (!H::pastBound(row, query.nonBlank, boundOf(query.nonBlank)) && !notBlank(row[query.nonBlank])) return;
    if (H::withinBounds(row, stats, path, name, required, optional)) visit(row);
  });
}

std::vector<ImportItem> hermesEntries(const std::string& path, ImportStats& stats) {
  const SessionQuery query{{"id", "model", "started_at"},
                           {"input_tokens", "output_tokens", "cache_read_tokens", "cache_write_tokens",
                            "reasoning_tokens", "estimated_cost_usd", "actual_cost_usd", "billing_provider", "cwd"},
                           "model",
                           {{"cwd", H::folderBound}},
                           "Unrecognized Hermes database schema"};
  std::vector<ImportItem> items;
  sessionRows(path, stats, query, [&](const Row& row) {
    const SQLValue& id = row["id"];
    const auto session = id.isNull() ? std::nullopt : H::text(SQLValue(AgentLogs::valueText(id)));
    if (!session) return;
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
  });
  return items;
}

}  // namespace pendrel::Harnesses
