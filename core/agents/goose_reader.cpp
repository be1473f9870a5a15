// Harnesses: Goose's sessions table: accumulated totals before the plain ones, a model name required.
#include "core/agents/goose_reader.h"

#include "core/agents/harness_rows.h"
#include "core/agents/harness_sqlite.h"
#include "core/agents/harness_values.h"
#include "core/agents/hermes_reader.h"
#include "core/agents/read_budget.h"

namespace pendrel::Harnesses {
namespace {

// A model configuration is a document: read within the read budget.
constexpr H::Bound documentBound{ReadBudget::budget, "document"};

// The count of the first of the columns that is not null; 0 when all are.
std::int64_t first(const Row& row, std::initializer_list<const char*> columns) {
  for (const char* column : columns) {
    if (!row[column].isNull()) return H::count(row[column]);
  }
  return 0;
}

}  // namespace

std::vector<ImportItem> gooseEntries(const std::string& path, ImportStats& stats) {
  const SessionQuery query{{"id", "model_config_json", "created_at"},
                           {"provider_name", "total_tokens", "input_tokens", "output_tokens", "accumulated_total_tokens",
                            "accumulated_input_tokens", "accumulated_output_tokens", "working_dir"},
                           "model_config_json",
                           {{"model_config_json", documentBound}, {"working_dir", H::folderBound}},
                           "Unrecognized Goose database schema"};
  std::vector<ImportItem> items;
  sessionRows(path, stats, query, [&](const Row& row) {
    const std::string name = H::rowName(row, "session");
    const auto size = static_cast<std::uint64_t>(row[H::bytesColumn("model_config_json")].intValue().value_or(0));
    ReadBudget::checkValue(name, size, size);
    const auto config = H::parsedJSON(row["model_config_json"]);
    if (!config) return;
    const auto modelName = H::text(H::obj(*config)["model_name"]);
    // A session whose configuration names no model is left out, not stored as "unknown".
    if (!modelName) return;
    if (modelName->size() > H::nameBound.limit) {
      return H::warnRow(stats, path, name,
                        H::pastLimit("model_name", modelName->size(), H::nameBound.limit, H::nameBound.kind));
    }
    const std::string id = AgentLogs::valueText(row["id"]);
    H::Call call;
    call.key = id + ":session";
    call.at = H::millis(row["created_at"]);
    call.model = H::prefixed(H::text(row["provider_name"]), modelName);
    call.session = id;
    call.folder = H::nonEmptyText(row["working_dir"]);
    call.counts = {first(row, {"accumulated_input_tokens", "input_tokens"}), 0, 0,
                   first(row, {"accumulated_output_tokens", "output_tokens"})};
    call.total = first(row, {"accumulated_total_tokens", "total_tokens"});
    if (auto item = H::usage("goose", call)) items.push_back(std::move(*item));
  });
  return items;
}

}  // namespace pendrel::Harnesses
