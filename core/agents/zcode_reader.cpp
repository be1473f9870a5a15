// Harnesses: ZCode's model calls: the query with stand-ins for columns older databases lack, the cache split and the z-ai/ prefix.
#include "core/agents/zcode_reader.h"

#include <algorithm>

#include "core/agents/harness_rows.h"
#include "core/agents/harness_sqlite.h"
#include "core/agents/harness_values.h"
#include "core/engine/base/error.h"
#include "core/platform/unicode.h"

namespace pendrel::Harnesses {
namespace {

std::string query(const std::set<std::string>& columns) {
  const auto column = [&columns](const std::string& name, const char* standIn) {
    return columns.contains(name) ? "m." + name : std::string(standIn);
  };
  return "SELECT m.id, m.session_id, m.started_at, m.model_id, m.input_tokens, m.output_tokens,\n       " +
         column("cache_creation_input_tokens", "0") + " AS writes, " + column("cache_read_input_tokens", "0") +
         " AS reads,\n       " + column("computed_total_tokens", "m.input_tokens + m.output_tokens") +
         " AS total,\n       " + column("provider_id", "NULL") +
         " AS provider, s.directory\nFROM model_usage m LEFT JOIN session s ON s.id = m.session_id WHERE m.status = "
         "'completed'";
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

std::vector<ImportItem> zcodeEntries(const std::string& path, ImportStats&) {
  const auto tables = H::sqliteTables(path);
  if (!H::hasColumns(tables, "model_usage",
                     {"id", "session_id", "started_at", "model_id", "status", "input_tokens", "output_tokens"}) ||
      !H::hasColumns(tables, "session", {"id", "directory"})) {
    throw EngineError::invalid("Unrecognized ZCode database schema");
  }
  std::vector<ImportItem> items;
  for (const Row& row : H::sqliteRows(path, query(tables.at("model_usage")))) {
    const auto model = H::text(row["model_id"]);
    if (!model) continue;
    const std::int64_t input = H::count(row["input_tokens"]);
    const std::int64_t cached = std::min(input, H::count(row["reads"]));
    const std::int64_t written = std::min(input - cached, H::count(row["writes"]));
    const auto provider = H::text(row["provider"]);
    H::Call call;
    call.key = AgentLogs::valueText(row["id"]);
    call.at = H::millis(row["started_at"]);
    call.model = zaiModel(model, provider ? unicode::lowercased(*provider) : "");
    call.session = AgentLogs::valueText(row["session_id"]);
    call.folder = H::nonEmptyText(row["directory"]);
    call.counts = {input - cached - written, cached, written, H::count(row["output_tokens"])};
    call.total = H::count(row["total"]);
    if (auto item = H::usage("zcode", call)) items.push_back(std::move(*item));
  }
  return items;
}

}  // namespace pendrel::Harnesses
