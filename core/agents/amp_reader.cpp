// Harnesses: Amp threads: the events form with cache counts taken from the linked message, and the messages form.
#include "core/agents/amp_reader.h"

#include <cstdint>
#include <map>
#include <utility>

#include "core/agents/harness_json.h"
#include "core/agents/harness_values.h"

namespace pendrel::Harnesses {
namespace {

constexpr const char* harness = "amp";

// The message an event points to: an integer, or an integral number below 9e15.
std::optional<std::int64_t> messageLink(const JSON& value) {
  if (value.kind() != JSON::Kind::integer && value.kind() != JSON::Kind::real) return std::nullopt;
  return value.intValue();
}

std::vector<ImportItem> fromEvents(const std::string& thread, const JSON::Array& messages, const JSON::Array& events) {
  // Message id -> (cache write, cached); a later message with the same id wins.
  std::map<std::int64_t, std::pair<std::int64_t, std::int64_t>> cacheCounts;
  for (const JSON& element : messages) {
    const JSON message = H::obj(element);
    const JSON& id = message["messageId"];
    if (id.kind() != JSON::Kind::integer) continue;
    const JSON usage = H::obj(message["usage"]);
    cacheCounts[*id.intValue()] = {H::pick(usage, {"cacheCreationInputTokens"}),
                                   H::pick(usage, {"cacheReadInputTokens"})};
  }
  std::vector<ImportItem> items;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const JSON event = H::obj(events[i]);
    const JSON tokens = H::obj(event["tokens"]);
    std::pair<std::int64_t, std::int64_t> cache{0, 0};
    if (const auto link = messageLink(event["toMessageId"])) {
      if (const auto found = cacheCounts.find(*link); found != cacheCounts.end()) cache = found->second;
    }
    H::Call call;
    call.key = thread + ":" + H::text(event["id"]).value_or(std::to_string(i));
    call.at = H::millis(event["timestamp"]);
    call.model = H::text(event["model"]);
    call.session = thread;
    call.counts = {H::pick(tokens, {"input"}), cache.second, cache.first, H::pick(tokens, {"output"})};
    call.total = H::pick(tokens, {"total"});
    if (auto item = H::usage(harness, call)) items.push_back(std::move(*item));
  }
  return items;
}

std::vector<ImportItem> fromMessages(const std::string& thread, const JSON::Array& messages) {
  std::vector<ImportItem> items;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const JSON message = H::obj(messages[i]);
    const std::string* role = message["role"].string();
    if (role == nullptr || *role != "assistant") continue;
    const JSON usage = H::obj(message["usage"]);
    if (usage.pairs()->empty()) continue;
    const JSON& id = message["messageId"];
    H::Call call;
    call.key = thread + ":" + (id.isNull() ? std::to_string(i) : H::stringText(id));
    call.at = H::millis(usage["timestamp"]);
    if (!call.at) call.at = H::millis(message["timestamp"]);
    call.model = H::text(usage["model"]);
    if (!call.model) call.model = H::text(message["model"]);
    call.session = thread;
    call.counts = {H::pick(usage, {"inputTokens"}), H::pick(usage, {"cacheReadInputTokens"}),
                   H::pick(usage, {"cacheCreationInputTokens"}), H::pick(usage, {"outputTokens"})};
    call.total = H::pick(usage, {"totalTokens"});
    if (auto item = H::usage(harness, call)) items.push_back(std::move(*item));
  }
  return items;
}

}  // namespace

std::vector<ImportItem> ampEntries(const std::string& path, ImportStats&) {
  const JSON doc = H::obj(json(path));
  const auto thread = H::text(doc["id"]);
  if (!thread) return {};
  const JSON::Array none;
  const JSON::Array* messages = doc["messages"].arrayValue();
  const JSON ledger = H::obj(doc["usageLedger"]);
  if (const JSON::Array* events = ledger["events"].arrayValue()) {
    return fromEvents(*thread, messages ? *messages : none, *events);
  }
  return fromMessages(*thread, messages ? *messages : none);
}

}  // namespace pendrel::Harnesses
