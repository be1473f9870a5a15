// AgentLogs: the Claude Code reader's record walk, request merging, advisor rows and estimates.
#include "core/agents/claude_reader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "core/agents/activity_store.h"
#include "core/agents/claude_requests.h"
#include "core/agents/kept_rows.h"
#include "core/agents/request_starts.h"
#include "core/agents/spill_database.h"

namespace pendrel::AgentLogs {
namespace {

const std::string provider = "claude";

SQLValue recordedUSD(JSONView cost) {
  if (cost.kind() == JSON::Kind::integer && *cost.intValue() >= 0) return SQLValue(std::to_string(*cost.intValue()));
  if (cost.kind() == JSON::Kind::real) {
    const double value = *cost.doubleValue();
    if (!std::isnan(value) && value >= 0) return SQLValue(JSON::pythonFloat(value));
  }
  return SQLValue();
}

// Whether a request's start was seen before its last record: it then gets a runtime row.
bool hasWindow(const MergedRequest& request) { return request.start && *request.start < request.end; }

std::int64_t promptOf(const Log::TokenCounts& counts) { return counts[0] + counts[1] + counts[2]; }

bool allZero(const Log::TokenCounts& counts) {
  return std::all_of(counts.begin(), counts.end(), [](std::int64_t c) { return c == 0; });
}

void setDetail(ImportRow::Builder& row, const ClaudeDetail& detail) {
  row.set(entryColumn("cache_write_1h"), detail.cacheWrite1h);
  row.set(entryColumn("reasoning"), detail.reasoning);
  row.set(entryColumn("web_searches"), detail.webSearches);
  row.set(entryColumn("tier"), detail.tier);
  row.set(entryColumn("recorded_usd"), detail.recordedUSD);
}

// The id of a request's row of this kind ("usage" or "runtime").
std::string requestID(std::string_view key, std::string_view kind) {
  return std::string("claude:").append(key).append(":").append(kind);
}

// The usage row of a request, in place of what the builder held.
void usageRow(ImportRow::Builder& row, const MergedRequest& request) {
  row.clear();
  Log::setTokens(row, request.counts);
  Log::setColumns(row, *request.base);
  setDetail(row, request.detail);
  row.set(entryColumn("id"), requestID(request.key, "usage"));
  row.set(entryColumn("kind"), "usage");
  row.set(entryColumn("at"), request.at);
  row.set(entryColumn("model"), SQLValue(request.model));
  row.set(entryColumn("prompt_tokens"), promptOf(request.counts));
  row.set(entryColumn("dedupe_key"), SQLValue(request.dedupeKey));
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

namespace {

// The items handed to the sink as they are made, each kind of state held to about `heldBytes` in memory.
void entriesTo(Log::Records& records, const std::string& fileID, const ItemSink& sink, std::size_t heldBytes) {
  // Declared first, so it closes (and its file goes) after the stores that use it.
  SpillDatabase spill;
  ActivityStore activities(spill, heldBytes);
  Contexts contexts;
  RequestStarts requestStarts(spill, heldBytes);
  ClaudeRequests requests(spill, heldBytes);
  KeptRows advisors(spill, heldBytes);
  ImportRow::Builder row;

  while (const auto found = records.nextView()) {
    const JSONView record = *found;
    const auto type = record["type"].string();
    const auto at = Log::moment(record["timestamp"]);
    if (!type || !at) continue;
    if (*type == "user") {
      if (!record["isSidechain"].isTruthy()) activities.add({*at, humanPrompt(record), nullptr});
      continue;
    }
    if (*type == "api-request") {
      if (const auto id = Log::textView(record["id"])) {
        // Spans are only made for a file without request starts.
        if (requestStarts.empty()) activities.forget();
        requestStarts.set(*id, *at);
      }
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
    if (!replica) activities.add({*at, false, contexts.context(modelText)});
    std::optional<std::int64_t> start;
    if (const auto ref = Log::textView(record["requestRef"])) start = requestStarts.find(*ref);
    const bool dedupe = messageID && (messageID->starts_with("msg_") || messageID->starts_with("resp_"));
    requests.add({key, base, modelText, counts, claudeDetail(usage, record), *at,
                  dedupe ? messageID : std::nullopt, replica, start});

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
      advisors.put(id, row.row().bytes());
    }
  }

  static const Log::PlacedColumns noDetailPlaced = Log::placed(noDetail());
  sink.expect(requests.size());
  if (requestStarts.empty()) {
    activities.forEachSpan([&](const Span& span) {
      if (!span.activity.context) return;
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
    });
  }
  requests.forEach([&](const MergedRequest& request) {
    usageRow(row, request);
    ImportRow usage = row.row();
    if (hasWindow(request)) {
      // The usage row with its tokens and detail reset.
      Log::setTokens(row, {});
      Log::setColumns(row, noDetailPlaced);
      row.set(entryColumn("id"), requestID(request.key, "runtime"));
      row.set(entryColumn("kind"), "runtime");
      row.set(entryColumn("at"), *request.start);
      row.set(entryColumn("millis"), request.end - *request.start);
      row.set(entryColumn("label"), "request window estimate");
      sink(ImportItem::entry(row.row()));
    }
    sink(ImportItem::entry(std::move(usage)));
  });
  advisors.forEach([&](std::string_view, std::string_view advisor) { sink(ImportItem::entry(ImportRow::fromBytes(advisor))); });
}

}  // namespace

void claudeEntriesTo(Log::Records& records, const std::string& fileID, const ItemSink& sink) {
  entriesTo(records, fileID, sink, heldBytes);
}

std::vector<ImportItem> claudeEntriesWithin(Log::Records& records, const std::string& fileID,
                                            std::size_t heldBytes) {
  return collectItems([&](const ItemSink& sink) { entriesTo(records, fileID, sink, heldBytes); });
}

std::vector<ImportItem> claudeEntries(Log::Records& records, const std::string& fileID) {
  return claudeEntriesWithin(records, fileID, heldBytes);
}

}  // namespace pendrel::AgentLogs
