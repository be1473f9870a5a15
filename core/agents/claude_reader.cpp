// AgentLogs: the Claude Code reader's record walk, request merging, advisor rows and estimates.
#include "core/agents/claude_reader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>

#include "core/agents/active_spans.h"
#include "core/engine/base/values.h"

namespace pendrel::AgentLogs {
namespace {

const std::string provider = "claude";

// One request's usage row while its copies are merged, held field by field:
// a long transcript keeps tens of thousands of these until its end.
struct Request {
  std::shared_ptr<const Log::Columns> base;
  Log::TokenCounts counts{};
  std::int64_t cacheWrite1h = 0;
  std::int64_t reasoning = 0;
  std::int64_t webSearches = 0;
  SQLValue tier;
  SQLValue recordedUSD;
  std::int64_t at = 0;
  std::optional<std::string> model;
  SQLValue dedupeKey;
  bool replica = false;
  std::optional<std::int64_t> start;
  std::int64_t end = 0;
};

std::int64_t stored(const Log::Columns& row, const char* column) {
  const auto found = row.find(column);
  return found == row.end() ? 0 : found->second.intValue().value_or(0);
}

SQLValue recordedUSD(const JSON& cost) {
  if (cost.kind() == JSON::Kind::integer && *cost.intValue() >= 0) return SQLValue(std::to_string(*cost.intValue()));
  if (cost.kind() == JSON::Kind::real) {
    const double value = *cost.doubleValue();
    if (!std::isnan(value) && value >= 0) return SQLValue(JSON::pythonFloat(value));
  }
  return SQLValue();
}

std::int64_t promptOf(const Log::TokenCounts& counts) { return counts[0] + counts[1] + counts[2]; }

bool allZero(const Log::TokenCounts& counts) {
  return std::all_of(counts.begin(), counts.end(), [](std::int64_t c) { return c == 0; });
}

const Log::Columns zeroTokens = Log::tokens({0, 0, 0, 0});

void takeDetail(Request& request, const Log::Columns& detail) {
  request.cacheWrite1h = stored(detail, "cache_write_1h");
  request.reasoning = stored(detail, "reasoning");
  request.webSearches = stored(detail, "web_searches");
  request.tier = detail.at("tier");
  request.recordedUSD = detail.at("recorded_usd");
}

// Folds a repeated record of a known request into it.
void mergeRequest(Request& request, const Log::TokenCounts& counts, const Log::Columns& detail,
                  std::optional<std::int64_t> start, std::int64_t at, bool replica) {
  if (start) request.start = start;
  request.end = std::max(request.end, at);
  for (std::size_t i = 0; i < counts.size(); ++i) request.counts[i] = std::max(request.counts[i], counts[i]);
  request.cacheWrite1h = std::max(request.cacheWrite1h, stored(detail, "cache_write_1h"));
  request.reasoning = std::max(request.reasoning, stored(detail, "reasoning"));
  request.webSearches = std::max(request.webSearches, stored(detail, "web_searches"));
  if (request.tier.isNull()) request.tier = detail.at("tier");
  if (request.recordedUSD.isNull() || request.recordedUSD.stringValue() == "") {
    request.recordedUSD = detail.at("recorded_usd");
  }
  request.replica = request.replica && replica;
}

// The usage row of a request under its key.
Log::Columns usageRow(const Request& request, const std::string& key) {
  Log::Columns row = Log::merged({Log::tokens(request.counts), *request.base});
  row["cache_write_1h"] = request.cacheWrite1h;
  row["reasoning"] = request.reasoning;
  row["web_searches"] = request.webSearches;
  row["tier"] = request.tier;
  row["recorded_usd"] = request.recordedUSD;
  row["id"] = "claude:" + key + ":usage";
  row["kind"] = "usage";
  row["at"] = request.at;
  row["model"] = SQLValue(request.model);
  row["prompt_tokens"] = promptOf(request.counts);
  row["dedupe_key"] = request.dedupeKey;
  row["replica"] = request.replica ? 1 : 0;
  return row;
}

// The metadata and activity context of the record before, reused while the
// records repeat them (as a session's records do), so a long transcript does
// not build the same columns once per record.
class Contexts {
 public:
  const std::shared_ptr<const Log::Columns>& base(const std::string& session,
                                                  const std::optional<std::string>& folder,
                                                  const std::optional<std::string>& branch) {
    if (!base_ || session != session_ || folder != folder_ || branch != branch_) {
      base_ = std::make_shared<const Log::Columns>(Log::metadata(provider, session, folder, branch));
      session_ = session;
      folder_ = folder;
      branch_ = branch;
      context_.reset();
    }
    return base_;
  }

  // The context of the last base() with this model.
  std::shared_ptr<const Activity::Context> context(const std::string& session, const std::optional<std::string>& model) {
    if (!context_ || context_->model != model) {
      context_ = std::make_shared<const Activity::Context>(Activity::Context{session, model, *base_});
    }
    return context_;
  }

 private:
  std::shared_ptr<const Log::Columns> base_;
  std::string session_;
  std::optional<std::string> folder_;
  std::optional<std::string> branch_;
  std::shared_ptr<const Activity::Context> context_;
};

}  // namespace

const Log::Columns& noDetail() {
  static const Log::Columns columns = {
      {"cache_write_1h", 0}, {"reasoning", 0},      {"web_searches", 0},     {"tier", SQLValue()},
      {"recorded_usd", SQLValue()}, {"dedupe_key", SQLValue()}, {"replica", 0}, {"prompt_tokens", SQLValue()},
  };
  return columns;
}

Log::Columns claudeDetail(const JSON& usage, const JSON& record) {
  const auto count = [](const JSON& value) { return Log::number(value); };
  return {
      {"cache_write_1h", std::min(count(usage["cache_creation_input_tokens"]),
                                  count(Log::obj(usage["cache_creation"])["ephemeral_1h_input_tokens"]))},
      {"reasoning", count(Log::obj(usage["output_tokens_details"])["thinking_tokens"])},
      {"web_searches", count(Log::obj(usage["server_tool_use"])["web_search_requests"])},
      {"tier", usage["speed"].stringValue() == "fast" ? SQLValue("fast") : SQLValue()},
      {"recorded_usd", recordedUSD(record["costUSD"])},
  };
}

const JSONFilter& claudeKeys() {
  // Of a content or tool result only the kind counts (and a block's type), never its text.
  static const JSONFilter nothing{{}, true};
  static const JSONFilter blockType{{{"type", nullptr}}, true};
  static const JSONFilter message{
      {{"model", nullptr}, {"usage", nullptr}, {"id", nullptr}, {"role", nullptr}, {"content", &blockType}}};
  static const JSONFilter holder{{{"requestId", nullptr}, {"message", &message}}};
  static const JSONFilter data{{{"message", &holder}}};
  static const JSONFilter record{{{"type", nullptr},
                                  {"timestamp", nullptr},
                                  {"isSidechain", nullptr},
                                  {"id", nullptr},
                                  {"message", &message},
                                  {"requestId", nullptr},
                                  {"uuid", nullptr},
                                  {"sessionId", nullptr},
                                  {"cwd", nullptr},
                                  {"gitBranch", nullptr},
                                  {"requestRef", nullptr},
                                  {"costUSD", nullptr},
                                  {"advisorModel", nullptr},
                                  {"isMeta", nullptr},
                                  {"isCompactSummary", nullptr},
                                  {"toolUseResult", &nothing},
                                  {"data", &data}}};
  return record;
}

bool humanPrompt(const JSON& record) {
  if (record["isMeta"].isTruthy() || record["isCompactSummary"].isTruthy() || !record["toolUseResult"].isNull()) {
    return false;
  }
  const JSON& content = record["message"]["content"];
  if (content.kind() == JSON::Kind::string) return true;
  const JSON::Array* blocks = content.arrayValue();
  if (blocks == nullptr) return false;
  return std::none_of(blocks->begin(), blocks->end(), [](const JSON& block) {
    return block.kind() == JSON::Kind::object && block["type"].stringValue() == "tool_result";
  });
}

std::vector<ImportItem> claudeEntries(Log::Records& records, const std::string& fileID) {
  std::vector<Activity> activities;
  Contexts contexts;
  std::unordered_map<std::string, std::int64_t> requestStarts;
  std::vector<std::string> requestOrder;
  std::unordered_map<std::string, Request> requests;
  std::vector<std::string> advisorOrder;
  std::unordered_map<std::string, ImportRow> advisors;

  while (const auto found = records.next()) {
    const JSON& record = *found;
    const auto type = record["type"].stringValue();
    const auto at = Values::parseAt(record["timestamp"]);
    if (!type || !at) continue;
    if (*type == "user") {
      if (!record["isSidechain"].isTruthy()) activities.push_back({*at, humanPrompt(record), nullptr});
      continue;
    }
    if (*type == "api-request") {
      if (const auto id = Log::text(record["id"])) requestStarts[*id] = *at;
      continue;
    }
    const JSON* message = nullptr;
    const JSON* holder = nullptr;
    if (*type == "assistant") {
      message = &Log::obj(record["message"]);
      holder = &record;
    } else if (*type == "progress") {
      holder = &Log::obj(Log::obj(record["data"])["message"]);
      message = &Log::obj((*holder)["message"]);
      if ((*message)["role"].stringValue() != "assistant") continue;
    } else {
      continue;
    }

    const auto model = Log::text((*message)["model"]);
    const JSON& usage = Log::obj((*message)["usage"]);
    const auto messageID = Log::text((*message)["id"]);
    std::optional<std::string> key = Log::text((*holder)["requestId"]);
    if (!key) key = Log::text(record["requestId"]);
    if (!key) key = messageID;
    if (!key) key = Log::text(record["uuid"]);
    if (usage.pairs()->empty() || !key) continue;
    if (model && model->starts_with("<")) continue;
    const Log::TokenCounts counts = Log::normalizedUsage(usage, provider);
    if (allZero(counts)) continue;

    const std::string session = Log::text(record["sessionId"]).value_or(fileID);
    const auto& base = contexts.base(session, Log::text(record["cwd"]), Log::text(record["gitBranch"]));
    const bool replica = record["isSidechain"].isTruthy() || *type == "progress";
    if (!replica) activities.push_back({*at, false, contexts.context(session, model)});
    std::optional<std::int64_t> start;
    if (const auto ref = Log::text(record["requestRef"])) {
      if (const auto seen = requestStarts.find(*ref); seen != requestStarts.end()) start = seen->second;
    }
    const Log::Columns detail = claudeDetail(usage, record);

    if (const auto known = requests.find(*key); known != requests.end()) {
      mergeRequest(known->second, counts, detail, start, *at, replica);
    } else {
      const bool dedupe = messageID && (messageID->starts_with("msg_") || messageID->starts_with("resp_"));
      Request request;
      request.base = base;
      request.counts = counts;
      takeDetail(request, detail);
      request.at = *at;
      request.model = model;
      request.dedupeKey = dedupe ? SQLValue(*messageID) : SQLValue();
      request.replica = replica;
      request.start = start;
      request.end = *at;
      requestOrder.push_back(*key);
      requests.emplace(*key, std::move(request));
    }

    if (const JSON::Array* iterations = usage["iterations"].arrayValue()) {
      for (std::size_t i = 0; i < iterations->size(); ++i) {
        const JSON& element = Log::obj((*iterations)[i]);
        if (element["type"].stringValue() != "advisor_message") continue;
        const Log::TokenCounts advisorCounts = Log::normalizedUsage(element, provider);
        if (allZero(advisorCounts)) continue;
        const std::string id = "claude:" + *key + ":advisor:" + std::to_string(i) + ":usage";
        std::optional<std::string> advisorModel = Log::text(element["model"]);
        if (!advisorModel) advisorModel = Log::text(record["advisorModel"]);
        if (!advisorModel) advisorModel = model;
        Log::Columns row = Log::merged({Log::tokens(advisorCounts), *base, claudeDetail(element, JSON::object())});
        row["id"] = id;
        row["kind"] = "usage";
        row["at"] = *at;
        row["model"] = SQLValue(advisorModel);
        row["prompt_tokens"] = promptOf(advisorCounts);
        row["replica"] = replica ? 1 : 0;
        if (!advisors.contains(id)) advisorOrder.push_back(id);
        advisors[id] = ImportRow(row);
      }
    }
  }

  std::vector<ImportItem> items;
  if (requestStarts.empty()) {
    for (const Span& span : activeSpans(std::move(activities))) {
      if (!span.activity.context) continue;
      const Activity::Context& context = *span.activity.context;
      Log::Columns row = Log::merged({context.fields, zeroTokens});
      row["id"] = "claude:" + context.session + ":" + std::to_string(span.start) + ":runtime";
      row["kind"] = "runtime";
      row["at"] = span.start;
      row["millis"] = span.end - span.start;
      row["model"] = SQLValue(context.model);
      row["label"] = "active session estimate";
      items.push_back(ImportItem::entry(std::move(row)));
    }
  }
  for (const std::string& key : requestOrder) {
    const Request& request = requests.at(key);
    const Log::Columns usage = usageRow(request, key);
    if (request.start && *request.start < request.end) {
      Log::Columns runtime = Log::merged({usage, zeroTokens, noDetail()});
      runtime["id"] = "claude:" + key + ":runtime";
      runtime["kind"] = "runtime";
      runtime["at"] = *request.start;
      runtime["millis"] = request.end - *request.start;
      runtime["label"] = "request window estimate";
      items.push_back(ImportItem::entry(runtime));
    }
    items.push_back(ImportItem::entry(usage));
  }
  for (const std::string& id : advisorOrder) items.push_back({ImportItem::Entry{std::move(advisors.at(id)), {}}});
  return items;
}

}  // namespace pendrel::AgentLogs
