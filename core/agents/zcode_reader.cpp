// Harnesses: ZCode's model calls: the query with stand-ins for columns older databases lack, the cache split and the z-ai/ prefix.
#include "core/agents/zcode_reader.h"

#include <algorithm>

#include "core/agents/column_bounds.h"
#include "core/agents/harness_rows.h"
#include "core/agents/harness_sqlite.h"
#include "core/agents/harness_values.h"
#include "core/engine/base/error.h"
#include "core/platform/unicode.h"

namespace pendrel::Harnesses {
namespace {

// The texts by their length first: ids and names within H::nameBound, the folder within H::folderBound.
std::string query(const std::set<std::string>& columns) {
  const auto column = [&columns](const std::string& name, const char* standIn) {
    return columns.contains(name) ? "m." + name : std::string(standIn);
  };
  const auto name = [](const char* text) { return H::boundedColumn("model_usage", text, H::nameBound, "m"); };
  return "SELECT m.rowid, " + name("id") + ", " + name("session_id") + ", " + name("started_at") + ", " +
         name("model_id") + ", m.input_tokens, m.output_tokens,\n       " +
         column("cache_creation_input_tokens", "0") + " AS writes, " + column("cache_read_input_tokens", "0") +
         " AS reads,\n       " + column("computed_total_tokens", "m.input_tokens + m.output_tokens") +
         " AS total,\n       " + (columns.contains("provider_id") ? name("provider_id") : "NULL AS provider_id") +
         ", " + H::boundedColumn("session", "directory", H::folderBound, "s") +
         "\nFROM model_usage m LEFT JOIN session s ON s.id = m.session_id WHERE m.status = 'completed'";
}

// GLM models of Z.ai come without their provider's prefix.
std::optional<std::string> zaiModel(std::optional<std::string> model, const std::string& provider) {
  if (!model || model->find('/') != std::string::npos) return model;
  const std::string lower = unicode::lowercased(*model);
  if (provider.find("zai") != std::string::npos || (provider.empty() && lower.starts_with("glm"))) {
    return "z-ai/" + lower;
  }
  return model;
}

}  // namespace

std::vector<ImportItem> zcodeEntries(const std::string& path, ImportStats& stats) {
  const auto tables = H::sqliteTables(path);
  if (!H::hasColumns(tables, "model_usage",
                     {"id", "session_id", "started_at", "model_id", "status", "input_tokens", "output_tokens"}) ||
      !H::hasColumns(tables, "session", {"id", "directory"})) {
    throw EngineError::invalid("Unrecognized ZCode database schema");
  }
  std::vector<ImportItem> items;
  H::sqliteEach(path, query(tables.at("model_usage")), {}, [&](Row&& row) {
    const std::string name = H::rowName(row, "model_usage");
    if (!H::withinBounds(row, stats, path, name,
                         {{"id", H::nameBound}, {"session_id", H::nameBound}, {"model_id", H::nameBound}},
                         {{"started_at", H::nameBound}, {"provider_id", H::nameBound}, {"directory", H::folderBound}})) {
      return;
    }
    const auto model = H::text(row["model_id"]);
    if (!model) return;
    const std::int64_t input = H::count(row["input_tokens"]);
    const std::int64_t cached = std::min(input, H::count(row["reads"]));
    const std::int64_t written = std::min(input - cached, H::count(row["writes"]));
    const auto provider = H::text(row["provider_id"]);
    H::Call call;
    call.key = AgentLogs::valueText(row["id"]);
    call.at = H::millis(row["started_at"]);
    call.model = zaiModel(model, provider ? unicode::lowercased(*provider) : "");
    call.session = AgentLogs::valueText(row["session_id"]);
    call.folder = H::nonEmptyText(row["directory"]);
    call.counts = {input - cached - written, cached, written, H::count(row["output_tokens"])};
    call.total = H::count(row["total"]);
    if (auto item = H::usage("zcode", call)) items.push_back(std::move(*item));
  });
  return items;
}

}  // namespace pendrel::Harnesses
