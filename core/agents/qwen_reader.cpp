// Harnesses: Qwen Code chat logs: prompt, cached, output and thought tokens of assistant lines.
#include "core/agents/qwen_reader.h"

#include <algorithm>

#include "core/agents/harness_files.h"
#include "core/agents/harness_values.h"
#include "core/agents/log_records.h"

namespace pendrel::Harnesses {

std::string qwenProject(const std::string& path) {
  std::string chats = H::parent(path);
  if (H::name(chats) != "chats") chats = H::parent(chats);
  return H::name(H::parent(chats));
}

void qwenEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink) {
  const std::string project = qwenProject(path);
  auto records = Log::records(path, stats);
  while (const auto record = records.next()) {
    const JSON& line = *record;
    const JSON meta = H::obj(line["usageMetadata"]);
    if (!(line["type"] == JSON("assistant")) || meta.pairs()->empty()) continue;
    const std::int64_t prompt = H::pick(meta, {"promptTokenCount"});
    const std::int64_t cached = std::min(prompt, H::pick(meta, {"cachedContentTokenCount"}));
    const H::Counts counts{prompt - cached, cached, 0, H::pick(meta, {"candidatesTokenCount"})};
    const std::int64_t thoughts = H::pick(meta, {"thoughtsTokenCount"});
    const std::string session = H::text(line["sessionId"]).value_or(project + "-" + H::stem(path));
    const auto model = H::text(line["model"]);
    const JSON countsObject =
        H::countsJSON({{"input", counts.input}, {"cached", counts.cached}, {"output", counts.output}});
    auto key = H::text(line["uuid"]);
    if (!key) key = H::digest({JSON(session), line["timestamp"], JSON::optional(model), countsObject, JSON(thoughts)});
    if (auto item = H::usage("qwen", {.key = std::move(*key),
                                      .at = H::millis(line["timestamp"]),
                                      .model = model,
                                      .session = H::session(session),
                                      .folder = H::text(line["cwd"]),
                                      .counts = counts,
                                      .reasoning = thoughts,
                                      .extra = thoughts,
                                      .total = H::pick(meta, {"totalTokenCount"})})) {
      sink(std::move(*item));
    }
  }
}

std::vector<ImportItem> qwenEntries(const std::string& path, ImportStats& stats) {
  return collectItems([&](const ItemSink& sink) { qwenEntriesTo(path, stats, sink); });
}

}  // namespace pendrel::Harnesses
