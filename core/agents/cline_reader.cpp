// Harnesses: Cline's two history shapes: task requests inside shown messages, and command-line session messages.
#include "core/agents/cline_reader.h"

#include "core/agents/harness_files.h"
#include "core/agents/harness_json.h"
#include "core/agents/harness_values.h"
#include "core/engine/base/error.h"
#include "core/platform/unicode.h"

namespace pendrel::Harnesses {
namespace {

constexpr const char* harness = "cline";

bool isString(const JSON& value, std::string_view expected) {
  const std::string* text = value.string();
  return text != nullptr && *text == expected;
}

bool allIntegers(const JSON& object, std::initializer_list<const char*> keys) {
  for (const char* key : keys) {
    if (object[key].kind() != JSON::Kind::integer) return false;
  }
  return true;
}

std::optional<std::string> firstText(std::initializer_list<const JSON*> values) {
  for (const JSON* value : values) {
    if (auto text = H::text(*value)) return text;
  }
  return std::nullopt;
}

// The row of one request, kept when it has a token count. Without an id of
// its own the request is named by its time.
void keepRequest(const std::string& session, std::optional<std::string> id, std::optional<std::int64_t> at,
                 std::optional<std::string> model, const H::Counts& counts, std::optional<std::string> recorded,
                 std::vector<ImportItem>& items) {
  H::Call call;
  call.key = session + ":" + (id ? *id : at ? std::to_string(*at) : "None");
  call.at = at;
  call.model = std::move(model);
  call.session = session;
  call.counts = counts;
  call.recorded = std::move(recorded);
  auto item = H::usage(harness, call);
  if (item && H::hasTokens(*item)) items.push_back(std::move(*item));
}

std::vector<ImportItem> taskEntries(const JSON& doc, const std::string& session) {
  const JSON::Array* messages = doc.arrayValue();
  if (messages == nullptr) return {};
  std::vector<ImportItem> items;
  for (const JSON& element : *messages) {
    const JSON m = H::obj(element);
    if (!isString(m["type"], "say") || !isString(m["say"], "api_req_started")) continue;
    if (m["partial"] == JSON(true)) continue;
    const std::string* text = m["text"].string();
    if (text == nullptr) continue;
    JSON info;
    try {
      info = H::obj(JSON::parse(*text));
    } catch (const EngineError&) {
      continue;
    }
    const auto model = clineModel(m["modelInfo"], "modelId");
    if (!model) continue;
    if (!allIntegers(info, {"tokensIn", "tokensOut", "cacheReads", "cacheWrites"})) continue;
    const JSON& ts = m["ts"];
    std::optional<std::int64_t> at;
    if (ts.kind() == JSON::Kind::integer) at = ts.intValue();
    keepRequest(session, firstText({&info["requestId"], &info["id"], &m["id"]}), at, model,
                {H::count(info["tokensIn"]), H::count(info["cacheReads"]), H::count(info["cacheWrites"]),
                 H::count(info["tokensOut"])},
                H::cost(info["cost"]), items);
  }
  return items;
}

std::vector<ImportItem> sessionEntries(const JSON& doc, const std::string& session) {
  const JSON root = H::obj(doc);
  const JSON::Array* messages = root["messages"].arrayValue();
  if (messages == nullptr) return {};
  std::vector<ImportItem> items;
  for (const JSON& element : *messages) {
    const JSON m = H::obj(element);
    const JSON metrics = H::obj(m["metrics"]);
    if (!isString(m["role"], "assistant")) continue;
    const auto model = clineModel(m["modelInfo"], "id");
    if (!model) continue;
    if (!allIntegers(metrics, {"inputTokens", "outputTokens", "cacheReadTokens", "cacheWriteTokens"})) continue;
    const std::int64_t read = H::count(metrics["cacheReadTokens"]);
    const std::int64_t write = H::count(metrics["cacheWriteTokens"]);
    const std::int64_t prompt = H::count(metrics["inputTokens"]);
    // The prompt figure includes the cache figures; one smaller than them is not a figure to trust.
    if (prompt < read + write) continue;
    const JSON& ts = m["ts"];
    std::optional<std::int64_t> at = ts.kind() == JSON::Kind::integer ? ts.intValue() : H::millis(m["timestamp"]);
    keepRequest(session, firstText({&m["requestId"], &m["id"], &m["messageId"]}), at, model,
                {prompt - read - write, read, write, H::count(metrics["outputTokens"])}, H::cost(metrics["cost"]),
                items);
  }
  return items;
}

}  // namespace

std::optional<std::string> clineModel(const JSON& modelInfo, const char* member) {
  auto model = H::text(H::obj(modelInfo)[member]);
  if (model && unicode::lowercased(*model) == "unknown") return std::nullopt;
  return model;
}

std::vector<ImportItem> clineEntries(const std::string& path, ImportStats&) {
  const JSON doc = json(path);
  const std::string folder = H::name(H::parent(path));
  if (H::name(path) == "ui_messages.json") return taskEntries(doc, "task:" + folder);
  return sessionEntries(doc, "cli:" + folder);
}

}  // namespace pendrel::Harnesses
