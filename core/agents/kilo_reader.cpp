// Harnesses: Kilo's message documents, with session folders matched across the numeric forms of an id.
#include "core/agents/kilo_reader.h"

#include <cmath>
#include <map>

#include "core/agents/column_bounds.h"
#include "core/agents/harness_rows.h"
#include "core/agents/harness_sqlite.h"
#include "core/agents/harness_values.h"
#include "core/agents/read_budget.h"
#include "core/engine/base/error.h"

namespace pendrel::Harnesses {
namespace {

// Reals at or above this magnitude are not taken as integers.
constexpr double integralLimit = 9e15;

std::map<std::string, SQLValue> sessionFolders(const std::string& path,
                                               const std::map<std::string, std::set<std::string>>& tables,
                                               ImportStats& stats) {
  std::map<std::string, SQLValue> folders;
  if (!H::hasColumns(tables, "session", {"id", "directory"})) return folders;
  const std::string sql = "SELECT rowid, " + H::boundedColumn("session", "id", H::nameBound) + ", " +
                          H::boundedColumn("session", "directory", H::folderBound) + " FROM session";
  H::sqliteEach(path, sql, {}, [&](Row&& row) {
    if (!H::withinBounds(row, stats, path, H::rowName(row, "session"),
                         {{"id", H::nameBound}, {"directory", H::folderBound}})) {
      return;
    }
    folders.insert_or_assign(sqlKey(row["id"]), row["directory"]);
  });
  return folders;
}

}  // namespace

std::string sqlKey(const SQLValue& value) {
  if (const auto integer = value.kind() == SQLValue::Kind::integer ? value.intValue() : std::nullopt) {
    return "n:" + std::to_string(*integer);
  }
  if (const double* real = value.real(); real && std::trunc(*real) == *real && std::fabs(*real) < integralLimit) {
    return "n:" + std::to_string(static_cast<std::int64_t>(*real));
  }
  return "v:" + AgentLogs::valueText(value);
}

std::vector<ImportItem> kiloEntries(const std::string& path, ImportStats& stats) {
  const auto tables = H::sqliteTables(path);
  if (!H::hasColumns(tables, "message", {"id", "session_id", "data"})) {
    throw EngineError::invalid("Unrecognized Kilo database schema");
  }
  const auto folders = sessionFolders(path, tables, stats);
  std::vector<ImportItem> items;
  // A message's document is checked by its length before it is read, and then by its parse.
  const std::string sql = "SELECT rowid, " + H::boundedColumn("message", "id", H::nameBound) + ", " +
                          H::boundedColumn("message", "session_id", H::nameBound) + ", " +
                          H::sizedColumn("message", "data", ReadBudget::budget) + " FROM message";
  H::sqliteEach(path, sql, {}, [&](Row&& row) {
    const std::string name = H::rowName(row, "message");
    if (!H::withinBounds(row, stats, path, name, {{"id", H::nameBound}, {"session_id", H::nameBound}})) return;
    const auto size = static_cast<std::uint64_t>(row["data_bytes"].intValue().value_or(0));
    ReadBudget::checkValue(name, size, size);
    const auto document = H::parsedJSON(row["data"]);
    if (!document) return;
    const JSON message = H::obj(*document);
    const JSON tokens = H::obj(message["tokens"]);
    const std::string* role = message["role"].string();
    if (role == nullptr || *role != "assistant" || tokens.pairs()->empty()) return;
    const JSON cache = H::obj(tokens["cache"]);
    const std::int64_t reasoning = H::pick(tokens, {"reasoning"});
    const JSON& id = message["id"];
    std::optional<std::string> folder = H::text(H::obj(message["path"])["cwd"]);
    if (!folder) {
      if (const auto found = folders.find(sqlKey(row["session_id"])); found != folders.end()) {
        folder = found->second.stringValue();
      }
    }
    H::Call call;
    call.key = id.isTruthy() ? H::stringText(id) : AgentLogs::valueText(row["id"]);
    call.at = H::millis(H::obj(message["time"])["created"]);
    call.model = H::prefixed(H::text(message["providerID"]), H::text(message["modelID"]), {"kilo", "unknown"});
    call.session = row["session_id"];
    call.folder = folder;
    call.counts = {H::pick(tokens, {"input"}), H::pick(cache, {"read"}), H::pick(cache, {"write"}),
                   H::pick(tokens, {"output"})};
    call.reasoning = reasoning;
    call.recorded = H::cost(message["cost"]);
    call.extra = reasoning;
    call.total = H::pick(tokens, {"total"});
    if (auto item = H::usage("kilo", call)) items.push_back(std::move(*item));
  });
  return items;
}

}  // namespace pendrel::Harnesses
