// Harnesses: Kimi wire logs: the session and data root from the path, the configured model, and the two kinds of usage line.
#include "core/agents/kimi_reader.h"

#include <algorithm>

#include "core/agents/harness_files.h"
#include "core/agents/harness_values.h"
#include "core/agents/log_files.h"
#include "core/agents/log_records.h"
#include "core/engine/base/error.h"

namespace pendrel::Harnesses {
namespace {

constexpr const char* defaultModel = "kimi-for-coding";

// The data root's configured model; the default when config.json cannot be read or names none.
std::string configuredModel(const std::string& root) {
  try {
    if (auto model = H::text(H::obj(H::readJSON(root + "/config.json"))["model"])) return *model;
  } catch (const Log::FileError&) {
  } catch (const EngineError&) {
  }
  return defaultModel;
}

}  // namespace

void kimiEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink) {
  const std::vector<std::string> components = H::parts(path);
  const auto last = std::find(components.rbegin(), components.rend(), "sessions");
  if (last == components.rend()) return;
  const auto at = static_cast<std::size_t>(components.rend() - last - 1);
  if (at + 2 >= components.size()) return;
  const std::string session = components[at + 2];
  const std::string root = join({components.begin(), components.begin() + static_cast<std::ptrdiff_t>(at)});

  // Read at most once, and only for this file: another file may lie under another root.
  std::optional<std::string> configured;
  auto records = Log::records(path, stats);
  while (const auto record = records.next()) {
    const JSON& line = *record;
    JSON tokens;
    std::string model;
    std::optional<std::int64_t> time;
    std::vector<std::pair<std::string, std::int64_t>> pairs;
    H::Counts counts;
    std::int64_t total = 0;
    if (line["type"] == JSON("usage.record")) {
      tokens = H::obj(line["usage"]);
      if (!(line["usageScope"] == JSON("turn")) || tokens.pairs()->empty()) continue;
      model = H::text(line["model"]).value_or(defaultModel);
      if (model.starts_with("kimi-code/")) model.erase(0, 10);
      time = H::millis(line["time"]);
      counts = {H::pick(tokens, {"inputOther"}), H::pick(tokens, {"inputCacheRead"}),
                H::pick(tokens, {"inputCacheCreation"}), H::pick(tokens, {"output"})};
      pairs = {{"input", counts.input}, {"output", counts.output}, {"cached", counts.cached},
               {"cache_write", counts.cacheWrite}};
    } else {
      const JSON message = H::obj(line["message"]);
      tokens = H::obj(H::obj(message["payload"])["token_usage"]);
      if (!(message["type"] == JSON("StatusUpdate")) || tokens.pairs()->empty()) continue;
      if (!configured) configured = configuredModel(root);
      model = *configured;
      time = H::millis(line["timestamp"]);
      counts = {H::pick(tokens, {"input_other"}), H::pick(tokens, {"input_cache_read"}),
                H::pick(tokens, {"input_cache_creation"}), H::pick(tokens, {"output"})};
      total = H::pick(tokens, {"total"});
      pairs = {{"input", counts.input},   {"output", counts.output}, {"cached", counts.cached},
               {"cache_write", counts.cacheWrite}, {"total", total}};
    }
    std::string key = H::digest({JSON(session), JSON::optional(time), JSON(model), H::countsJSON(pairs)});
    if (auto item = H::usage("kimi", {.key = std::move(key),
                                      .at = time,
                                      .model = model,
                                      .session = H::session(session),
                                      .counts = counts,
                                      .total = total})) {
      sink(std::move(*item));
    }
  }
}

std::vector<ImportItem> kimiEntries(const std::string& path, ImportStats& stats) {
  return collectItems([&](const ItemSink& sink) { kimiEntriesTo(path, stats, sink); });
}

}  // namespace pendrel::Harnesses
