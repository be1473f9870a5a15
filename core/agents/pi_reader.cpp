// Harnesses: pi session logs: headers, model changes and assistant messages to usage rows.
#include "core/agents/pi_reader.h"

#include "core/agents/harness_files.h"
#include "core/agents/harness_values.h"
#include "core/agents/log_records.h"

namespace pendrel::Harnesses {

std::string beforeJSONL(const std::string& path) {
  const std::string name = H::name(path);
  return name.substr(0, name.find(".jsonl"));
}

std::optional<ModelChange> modelChange(const JSON& record) {
  const std::string* type = record["type"].string();
  if (type == nullptr) return std::nullopt;
  const std::string* custom = record["customType"].string();
  if (*type != "model_change" && !(*type == "custom" && custom != nullptr && *custom == "model-snapshot")) {
    return std::nullopt;
  }
  const JSON data = H::obj(record["data"]);
  const JSON& source = data.pairs()->empty() ? record : data;
  auto model = H::text(source["modelId"]);
  if (!model) model = H::text(source["model"]);
  return ModelChange{std::move(model), H::text(source["provider"])};
}

std::optional<ImportItem> piRecord(const std::string& agent, const JSON& record, const std::string& session,
                                   const std::optional<std::string>& folder, const std::optional<std::string>& model,
                                   const std::optional<std::string>& modelProvider,
                                   std::optional<std::int64_t> fallback) {
  const JSON message = H::obj(record["message"]);
  const JSON usage = H::obj(message["usage"]);
  const JSON& type = record["type"];
  if (!type.isNull() && (type.string() == nullptr || *type.string() != "message")) return std::nullopt;
  if (const std::string* role = message["role"].string(); role == nullptr || *role != "assistant") return std::nullopt;
  if (usage.pairs()->empty()) return std::nullopt;

  std::optional<std::int64_t> at = H::millis(message["timestamp"]);
  if (!at || *at == 0) at = H::millis(record["timestamp"]);
  if (!at || *at == 0) at = fallback;
  if (at && *at == 0) at.reset();

  auto named = H::text(message["modelId"]);
  if (!named) named = H::text(message["model"]);
  if (!named) named = model;
  auto provider = H::text(message["provider"]);
  if (!provider) provider = modelProvider;
  const auto entryModel = H::prefixed(provider, named, {});

  const H::Counts counts{H::pick(usage, {"input"}), H::pick(usage, {"cacheRead"}), H::pick(usage, {"cacheWrite"}),
                         H::pick(usage, {"output"})};
  const JSON countsObject = H::countsJSON({{"input", counts.input},
                                           {"output", counts.output},
                                           {"cached", counts.cached},
                                           {"cache_write", counts.cacheWrite}});
  const auto cost = H::cost(H::obj(usage["cost"])["total"]);

  std::string key;
  if (agent == "pi") {
    key = H::digest({JSON::optional(at), JSON::optional(entryModel), countsObject, JSON::optional(cost)});
  } else {
    const auto id = H::text(record["id"]);
    key = session + ":" + (id ? *id : H::digest({JSON::optional(at), JSON::optional(entryModel), countsObject}));
  }
  return H::usage(agent, {.key = std::move(key),
                          .at = at,
                          .model = entryModel,
                          .session = H::session(session),
                          .folder = folder,
                          .counts = counts,
                          .recorded = cost,
                          .total = H::pick(usage, {"totalTokens"})});
}

void piEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink) {
  const std::string session = beforeJSONL(path);
  std::optional<std::string> folder, model, provider;
  auto records = Log::records(path, stats);
  while (const auto record = records.next()) {
    if (const std::string* type = (*record)["type"].string(); type != nullptr && *type == "session") {
      folder = H::text((*record)["cwd"]);
      continue;
    }
    if (const auto change = modelChange(*record)) {
      if (change->model) model = change->model;
      if (change->provider) provider = change->provider;
      continue;
    }
    if (auto item = piRecord("pi", *record, session, folder, model, provider, std::nullopt)) {
      sink(std::move(*item));
    }
  }
}

std::vector<ImportItem> piEntries(const std::string& path, ImportStats& stats) {
  return collectItems([&](const ItemSink& sink) { piEntriesTo(path, stats, sink); });
}

}  // namespace pendrel::Harnesses
