// Harnesses: DeepSeek Harness event logs: the session header, the model configuration in force, usage of answers and compactions, and the seed's end.
#include "core/agents/dsh_reader.h"

#include <variant>

#include "core/agents/harness_files.h"
#include "core/agents/harness_values.h"
#include "core/agents/kept_rows.h"
#include "core/agents/log_records.h"

namespace pendrel::Harnesses {
namespace {

// The usage of an answer: its own, else that of the last usage chunk of its stream.
JSON answerUsage(const JSON& data) {
  JSON usage = H::obj(data["usage"]);
  if (!usage.pairs()->empty()) return usage;
  const JSON::Array* stream = data["stream"].arrayValue();
  if (stream == nullptr) return usage;
  for (auto element = stream->rbegin(); element != stream->rend(); ++element) {
    const JSON e = H::obj(*element);
    const JSON chunk = H::obj(e["chunk"]);
    if (!(e["type"] == JSON("chunk")) || !(chunk["type"] == JSON("usage"))) continue;
    JSON found = H::obj(chunk["usage"]);
    if (!found.pairs()->empty()) return found;
  }
  return usage;
}

}  // namespace

void dshEntriesWithin(const std::string& path, ImportStats& stats, const ItemSink& sink, std::size_t heldBytes) {
  auto records = Log::records(path, stats);
  const auto header = records.next();
  if (!header || !((*header)["type"] == JSON("session"))) return;
  bool seeded = (*header)["isSeeded"].isTruthy();
  const std::string session = H::text((*header)["id"]).value_or(H::name(H::parent(path)));
  const auto created = H::millis((*header)["createdAt"]);
  const auto folder = H::text((*header)["cwd"]);

  std::optional<std::string> provider, model;
  // The rows, held until the log shows that they are this session's own: a
  // later inherited end of the seed takes back every row before it. Each is
  // kept under its place among them.
  AgentLogs::SpillDatabase spill;
  AgentLogs::KeptRows pending(spill, heldBytes);
  const auto hold = [&](const JSON& record, const JSON& usage, const std::optional<std::string>& by,
                        const std::optional<std::string>& named) {
    std::optional<std::string> entryModel = named.value_or("unknown");
    if (by && !by->starts_with("deepseek")) entryModel = H::prefixed(by, entryModel, {});
    const JSON& seq = record["seq"];
    auto at = H::millis(record["time"]);
    if (!at || *at == 0) at = created;
    const auto item = H::usage("dsh", {.key = seq.kind() == JSON::Kind::integer
                                                  ? session + ":" + std::to_string(*seq.intValue())
                                                  : H::digest({JSON(session), record}),
                                       .at = at,
                                       .model = std::move(entryModel),
                                       .session = H::session(session),
                                       .folder = folder,
                                       .counts = {H::pick(usage, {"inputTokens"}), H::pick(usage, {"cacheReadTokens"}),
                                                  H::pick(usage, {"cacheWriteTokens"}), H::pick(usage, {"outputTokens"})},
                                       .total = H::pick(usage, {"totalTokens"})});
    if (item) pending.put(std::to_string(pending.size()), std::get<ImportItem::Entry>(item->value).row.bytes());
  };

  while (const auto record = records.next()) {
    const std::string* type = (*record)["type"].string();
    if (type == nullptr) continue;
    const JSON data = H::obj((*record)["data"]);
    if (*type == "request/header" || *type == "request/context") {
      const JSON config = *type == "request/header" ? H::obj(H::obj(data["header"])["config"]) : data;
      if (auto named = H::text(config["model"])) {
        provider = H::text(config["provider"]);
        model = std::move(named);
      }
    } else if (*type == "session/end-seed") {
      if (data["inherited"].isTruthy()) {
        pending.clear();
        seeded = false;
      }
    } else if (*type == "assistant/message" || *type == "assistant/attempt") {
      if (const JSON usage = answerUsage(data); !usage.pairs()->empty()) hold(*record, usage, provider, model);
    } else if (*type == "compaction/summary") {
      if (const JSON usage = H::obj(data["usage"]); !usage.pairs()->empty()) {
        hold(*record, usage, H::text(data["provider"]), H::text(data["model"]));
      }
    }
  }
  if (seeded) return;
  sink.expect(pending.size());
  pending.forEach([&](std::string_view, std::string_view row) { sink(ImportItem::entry(ImportRow::fromBytes(row))); });
}

void dshEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink) {
  dshEntriesWithin(path, stats, sink, AgentLogs::heldBytes);
}

std::vector<ImportItem> dshEntries(const std::string& path, ImportStats& stats) {
  return collectItems([&](const ItemSink& sink) { dshEntriesTo(path, stats, sink); });
}

}  // namespace pendrel::Harnesses
