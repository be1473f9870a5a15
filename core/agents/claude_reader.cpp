// AgentLogs: the Claude Code reader's record walk, request merging, advisor rows and estimates.
#include "core/agents/claude_reader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>

#include "core/agents/active_spans.h"
#include "core/engine/base/hash_slots.h"

namespace pendrel::AgentLogs {
namespace {

const std::string provider = "claude";

// One request's usage row while its copies are merged, held field by field:
// a long transcript keeps tens of thousands of these until its end.
struct Request {
  std::shared_ptr<const Log::PlacedColumns> base;
  Log::TokenCounts counts{};
  ClaudeDetail detail;
  std::int64_t at = 0;
  std::optional<std::string> model;
  SQLValue dedupeKey;
  bool replica = false;
  std::optional<std::int64_t> start;
  std::int64_t end = 0;
};

SQLValue recordedUSD(JSONView cost) {
  if (cost.kind() == JSON::Kind::integer && *cost.intValue() >= 0) return SQLValue(std::to_string(*cost.intValue()));
  if (cost.kind() == JSON::Kind::real) {
    const double value = *cost.doubleValue();
    if (!std::isnan(value) && value >= 0) return SQLValue(JSON::pythonFloat(value));
  }
  return SQLValue();
}

// Whether a request's start was seen before its last record: it then gets a runtime row.
bool hasWindow(const Request& request) { return request.start && *request.start < request.end; }

std::int64_t promptOf(const Log::TokenCounts& counts) { return counts[0] + counts[1] + counts[2]; }

bool allZero(const Log::TokenCounts& counts) {
  return std::all_of(counts.begin(), counts.end(), [](std::int64_t c) { return c == 0; });
}

// Folds a repeated record of a known request into it.
void mergeRequest(Request& request, const Log::TokenCounts& counts, const ClaudeDetail& detail,
                  std::optional<std::int64_t> start, std::int64_t at, bool replica) {
  if (start) request.start = start;
  request.end = std::max(request.end, at);
  for (std::size_t i = 0; i < counts.size(); ++i) request.counts[i] = std::max(request.counts[i], counts[i]);
  ClaudeDetail& kept = request.detail;
  kept.cacheWrite1h = std::max(kept.cacheWrite1h, detail.cacheWrite1h);
  kept.reasoning = std::max(kept.reasoning, detail.reasoning);
  kept.webSearches = std::max(kept.webSearches, detail.webSearches);
  if (kept.tier.isNull()) kept.tier = detail.tier;
  if (kept.recordedUSD.isNull() || kept.recordedUSD.stringValue() == "") kept.recordedUSD = detail.recordedUSD;
  request.replica = request.replica && replica;
}

void setDetail(ImportRow::Builder& row, const ClaudeDetail& detail) {
  row.set(entryColumn("cache_write_1h"), detail.cacheWrite1h);
  row.set(entryColumn("reasoning"), detail.reasoning);
  row.set(entryColumn("web_searches"), detail.webSearches);
  row.set(entryColumn("tier"), detail.tier);
  row.set(entryColumn("recorded_usd"), detail.recordedUSD);
}

// The usage row of a request under its key, in place of what the builder held.
void usageRow(ImportRow::Builder& row, const Request& request, const std::string& key) {
  row.clear();
  Log::setTokens(row, request.counts);
  Log::setColumns(row, *request.base);
  setDetail(row, request.detail);
  row.set(entryColumn("id"), "claude:" + key + ":usage");
  row.set(entryColumn("kind"), "usage");
  row.set(entryColumn("at"), request.at);
  row.set(entryColumn("model"), SQLValue(request.model));
  row.set(entryColumn("prompt_tokens"), promptOf(request.counts));
  row.set(entryColumn("dedupe_key"), request.dedupeKey);
  row.set(entryColumn("replica"), request.replica ? 1 : 0);
}

// The metadata and activity context of the record before, reused while the
// records repeat them (as a session's records do), so a long transcript does
// not build the same columns once per record.
class Contexts {
 public:
  // Views into the record: copied only when they differ from the record before.
  const std::shared_ptr<const Log::PlacedColumns>& base(std::string_view session,
                                                        std::optional<std::string_view> folder,
                                                        std::optional<std::string_view> branch) {
    if (!base_ || session != session_ || folder != folder_ || branch != branch_) {
      session_ = session;
      folder_ = folder;
      branch_ = branch;
      base_ = std::make_shared<const Log::Columns>(Log::metadata(provider, session_, folder_, branch_));
      placed_ = std::make_shared<const Log::PlacedColumns>(Log::placed(*base_));
      context_.reset();
    }
    return placed_;
  }

  // The context of the last base() with this model.
  std::shared_ptr<const Activity::Context> context(std::optional<std::string_view> model) {
    if (!context_ || context_->model != model) {
      context_ = std::make_shared<const Activity::Context>(
          Activity::Context{session_, std::optional<std::string>(model), base_});
    }
    return context_;
  }

 private:
  std::shared_ptr<const Log::Columns> base_;
  // The same columns by place, as the rows are built from them.
  std::shared_ptr<const Log::PlacedColumns> placed_;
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

ClaudeDetail claudeDetail(JSONView usage, JSONView record) {
  const auto count = [](JSONView value) { return Log::number(value); };
  return {
      std::min(count(usage["cache_creation_input_tokens"]),
               count(Log::obj(usage["cache_creation"])["ephemeral_1h_input_tokens"])),
      count(Log::obj(usage["output_tokens_details"])["thinking_tokens"]),
      count(Log::obj(usage["server_tool_use"])["web_search_requests"]),
      usage["speed"].string() == "fast" ? SQLValue("fast") : SQLValue(),
      recordedUSD(record["costUSD"]),
  };
}

const JSONFilter& claudeKeys() {
  // Of a content or tool result only the kind counts (and a block's type), never its text.
  static const JSONFilter nothing{{}, true};
  static const JSONFilter blockType{{{"type", nullptr}}, true};
  // Of a usage object only the counts and the detail read; an iteration is read as its usage.
  static const JSONFilter cacheCreation{{{"ephemeral_1h_input_tokens", nullptr}}};
  static const JSONFilter thinking{{{"thinking_tokens", nullptr}}};
  static const JSONFilter webSearches{{{"web_search_requests", nullptr}}};
  static const JSONFilter usage{{{"input_tokens", nullptr},
                                 {"cache_read_input_tokens", nullptr},
                                 {"cache_creation_input_tokens", nullptr},
                                 {"output_tokens", nullptr},
                                 {"cache_creation", &cacheCreation},
                                 {"output_tokens_details", &thinking},
                                 {"server_tool_use", &webSearches},
                                 {"speed", nullptr},
                                 {"iterations", &usage},
                                 {"type", nullptr},
                                 {"model", nullptr}}};
  static const JSONFilter message{
      {{"model", nullptr}, {"usage", &usage}, {"id", nullptr}, {"role", nullptr}, {"content", &blockType}}};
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

bool humanPrompt(JSONView record) {
  if (record["isMeta"].isTruthy() || record["isCompactSummary"].isTruthy() || !record["toolUseResult"].isNull()) {
    return false;
  }
  const JSONView content = record["message"]["content"];
  if (content.kind() == JSON::Kind::string) return true;
  if (content.kind() != JSON::Kind::array) return false;
  const JSONView::Elements blocks = content.elements();
  return std::none_of(blocks.begin(), blocks.end(), [](JSONView block) {
    return block.kind() == JSON::Kind::object && block["type"].string() == "tool_result";
  });
}

void claudeEntriesTo(Log::Records& records, const std::string& fileID, const ItemSink& sink) {
  std::vector<Activity> activities;
  Contexts contexts;
  std::unordered_map<std::string, std::int64_t> requestStarts;
  // The requests by key in the order first seen, found through the slots: a
  // long transcript has tens of thousands, and a map of nodes would cost a
  // node and a cache miss or two per record.
  std::vector<std::pair<std::string, Request>> requests;
  HashSlots requestSlots;
  std::vector<std::string> advisorOrder;
  std::unordered_map<std::string, ImportRow> advisors;
  ImportRow::Builder row;

  while (const auto found = records.nextView()) {
    const JSONView record = *found;
    const auto type = record["type"].string();
    const auto at = Log::moment(record["timestamp"]);
    if (!type || !at) continue;
    if (*type == "user") {
      if (!record["isSidechain"].isTruthy()) activities.push_back({*at, humanPrompt(record), nullptr});
      continue;
    }
    if (*type == "api-request") {
      if (const auto id = Log::textView(record["id"])) requestStarts[std::string(*id)] = *at;
      continue;
    }
    JSONView message;
    JSONView holder;
    if (*type == "assistant") {
      message = Log::obj(record["message"]);
      holder = record;
    } else if (*type == "progress") {
      holder = Log::obj(Log::obj(record["data"])["message"]);
      message = Log::obj(holder["message"]);
      const auto role = message["role"].string();
      if (role != "assistant") continue;
    } else {
      continue;
    }

    const auto modelText = Log::textView(message["model"]);
    const JSONView usage = Log::obj(message["usage"]);
    const auto messageID = Log::textView(message["id"]);
    auto keyText = Log::textView(holder["requestId"]);
    if (!keyText) keyText = Log::textView(record["requestId"]);
    if (!keyText) keyText = messageID;
    if (!keyText) keyText = Log::textView(record["uuid"]);
    if (usage.empty() || !keyText) continue;
    if (modelText && modelText->starts_with("<")) continue;
    const Log::TokenCounts counts = Log::normalizedUsage(usage, provider);
    if (allZero(counts)) continue;

    const std::string_view key = *keyText;
    const std::string_view session = Log::textView(record["sessionId"]).value_or(fileID);
    const auto& base = contexts.base(session, Log::textView(record["cwd"]), Log::textView(record["gitBranch"]));
    const bool replica = record["isSidechain"].isTruthy() || *type == "progress";
    if (!replica) activities.push_back({*at, false, contexts.context(modelText)});
    std::optional<std::int64_t> start;
    if (const auto ref = Log::textView(record["requestRef"])) {
      if (const auto seen = requestStarts.find(std::string(*ref)); seen != requestStarts.end()) start = seen->second;
    }
    const ClaudeDetail detail = claudeDetail(usage, record);

    const std::size_t hash = std::hash<std::string_view>()(key);
    const auto sameKey = [&](std::uint32_t position) { return requests[position].first == key; };
    if (const auto known = requestSlots.find(hash, sameKey)) {
      mergeRequest(requests[*known].second, counts, detail, start, *at, replica);
    } else {
      const bool dedupe = messageID && (messageID->starts_with("msg_") || messageID->starts_with("resp_"));
      requestSlots.insert(hash, static_cast<std::uint32_t>(requests.size()));
      Request& request = requests.emplace_back(std::string(key), Request()).second;
      request.base = base;
      request.counts = counts;
      request.detail = detail;
      request.at = *at;
      request.model = std::optional<std::string>(modelText);
      request.dedupeKey = dedupe ? SQLValue(std::string(*messageID)) : SQLValue();
      request.replica = replica;
      request.start = start;
      request.end = *at;
    }

    std::size_t index = 0;
    for (const JSONView iteration : usage["iterations"].elements()) {
      const std::size_t i = index++;
      const JSONView element = Log::obj(iteration);
      if (element["type"].string() != "advisor_message") continue;
      const Log::TokenCounts advisorCounts = Log::normalizedUsage(element, provider);
      if (allZero(advisorCounts)) continue;
      const std::string id = "claude:" + std::string(key) + ":advisor:" + std::to_string(i) + ":usage";
      std::optional<std::string> advisorModel = Log::text(element["model"]);
      if (!advisorModel) advisorModel = Log::text(record["advisorModel"]);
      if (!advisorModel) advisorModel = std::optional<std::string>(modelText);
      row.clear();
      Log::setTokens(row, advisorCounts);
      Log::setColumns(row, *base);
      setDetail(row, claudeDetail(element, JSONView::emptyObject()));
      row.set(entryColumn("id"), id);
      row.set(entryColumn("kind"), "usage");
      row.set(entryColumn("at"), *at);
      row.set(entryColumn("model"), SQLValue(advisorModel));
      row.set(entryColumn("prompt_tokens"), promptOf(advisorCounts));
      row.set(entryColumn("replica"), replica ? 1 : 0);
      if (!advisors.contains(id)) advisorOrder.push_back(id);
      advisors[id] = row.row();
    }
  }

  static const Log::PlacedColumns noDetailPlaced = Log::placed(noDetail());
  const auto windows =
      std::count_if(requests.begin(), requests.end(), [](const auto& known) { return hasWindow(known.second); });
  sink.expect(requests.size() + static_cast<std::size_t>(windows) + advisorOrder.size());
  if (requestStarts.empty()) {
    for (const Span& span : activeSpans(std::move(activities))) {
      if (!span.activity.context) continue;
      const Activity::Context& context = *span.activity.context;
      row.clear();
      row.set(*context.fields);
      Log::setTokens(row, {});
      row.set(entryColumn("id"), "claude:" + context.session + ":" + std::to_string(span.start) + ":runtime");
      row.set(entryColumn("kind"), "runtime");
      row.set(entryColumn("at"), span.start);
      row.set(entryColumn("millis"), span.end - span.start);
      row.set(entryColumn("model"), SQLValue(context.model));
      row.set(entryColumn("label"), "active session estimate");
      sink(ImportItem::entry(row.row()));
    }
  }
  for (const auto& [key, request] : requests) {
    usageRow(row, request, key);
    ImportRow usage = row.row();
    if (hasWindow(request)) {
      // The usage row with its tokens and detail reset.
      Log::setTokens(row, {});
      Log::setColumns(row, noDetailPlaced);
      row.set(entryColumn("id"), "claude:" + key + ":runtime");
      row.set(entryColumn("kind"), "runtime");
      row.set(entryColumn("at"), *request.start);
      row.set(entryColumn("millis"), request.end - *request.start);
      row.set(entryColumn("label"), "request window estimate");
      sink(ImportItem::entry(row.row()));
    }
    sink(ImportItem::entry(std::move(usage)));
  }
  for (const std::string& id : advisorOrder) sink(ImportItem::entry(std::move(advisors.at(id))));
}

std::vector<ImportItem> claudeEntries(Log::Records& records, const std::string& fileID) {
  return collectItems([&](const ItemSink& sink) { claudeEntriesTo(records, fileID, sink); });
}

}  // namespace pendrel::AgentLogs
