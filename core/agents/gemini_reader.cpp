// Harnesses: Gemini CLI token objects, session stats, and the replies of a chat document or a JSON-lines history.
#include "core/agents/gemini_reader.h"

#include <algorithm>
#include <map>

#include "core/agents/harness_files.h"
#include "core/agents/harness_json.h"
#include "core/agents/log_records.h"

namespace pendrel::Harnesses {
namespace {

// What a reply's row needs: the session, which a later record may still
// change, and the reply's place are added once the file is read.
struct Reply {
  std::optional<std::int64_t> at;
  std::string model;
  GeminiTokens tokens;
};

// An id and a position never name the same reply, even with equal texts.
using Identity = std::pair<bool, std::string>;

// The replies by identity in order of first sight, a later record of an id
// taking its place; nothing where the latest record makes no row.
struct Replies {
  std::vector<std::pair<Identity, std::optional<Reply>>> order;
  std::map<std::string, std::size_t> positions;

  void add(const std::optional<std::string>& id, std::optional<Reply> reply) {
    if (!id) {
      order.emplace_back(Identity{false, std::to_string(order.size())}, std::move(reply));
      return;
    }
    const auto [position, added] = positions.try_emplace(*id, order.size());
    if (added) {
      order.emplace_back(Identity{true, *id}, std::move(reply));
    } else {
      order[position->second].second = std::move(reply);
    }
  }
};

// The rows of one stats record, kept while the file has shown no reply.
struct StatsRows {
  std::size_t index;
  std::optional<std::int64_t> at;
  std::vector<std::pair<std::string, GeminiTokens>> models;
};

std::optional<std::int64_t> firstTime(std::initializer_list<std::optional<std::int64_t>> times) {
  for (const auto& time : times) {
    if (time && *time != 0) return time;
  }
  return std::nullopt;
}

// A reply's or stats record's own time, else the fallback.
std::optional<std::int64_t> recordTime(const JSON& record, std::optional<std::int64_t> fallback) {
  return firstTime({H::millis(record["timestamp"]), H::millis(record["created_at"]), fallback});
}

bool isReply(const JSON& record) {
  const std::string* type = record["type"].string();
  return type != nullptr && *type == "gemini";
}

std::optional<std::string> sessionOf(const JSON& record) {
  auto session = H::text(record["sessionId"]);
  return session ? session : H::text(record["session_id"]);
}

const JSON* member(const JSON& object, std::string_view key) {
  const JSON::Object* pairs = object.pairs();
  if (pairs == nullptr) return nullptr;
  const auto found = std::find_if(pairs->begin(), pairs->end(), [&](const JSON::Pair& pair) { return pair.first == key; });
  return found == pairs->end() ? nullptr : &found->second;
}

std::optional<ImportItem> row(const std::string& key, std::optional<std::int64_t> at, std::optional<std::string> model,
                              const std::string& session, const GeminiTokens& tokens) {
  H::Call call;
  call.key = session + ":" + key;
  call.at = at;
  call.model = std::move(model);
  call.session = session;
  call.counts = tokens.counts;
  call.reasoning = tokens.extra;
  call.extra = tokens.extra;
  call.total = tokens.total;
  return H::usage("gemini", call);
}

}  // namespace

const std::vector<GeminiKey>& geminiKeys() {
  static const std::vector<GeminiKey> keys = {
      {"input", {"input", "prompt", "input_tokens", "prompt_tokens"}},
      {"output", {"output", "candidates", "output_tokens", "candidates_tokens"}},
      {"cached", {"cached", "cached_tokens"}},
      {"thoughts", {"thoughts", "reasoning", "thoughts_tokens", "reasoning_tokens"}},
      {"tool", {"tool", "tool_tokens"}},
  };
  return keys;
}

std::optional<GeminiTokens> geminiTokens(const JSON& tokens, bool message) {
  const JSON o = H::obj(tokens);
  if (o.pairs()->empty()) return std::nullopt;
  std::map<std::string, std::int64_t> figures;
  for (const GeminiKey& category : geminiKeys()) {
    std::int64_t& figure = figures[category.category];
    for (const std::string& key : category.keys) {
      if (const JSON& value = o[key]; !value.isNull()) {
        figure = H::count(value);
        break;
      }
    }
  }
  std::optional<std::int64_t> stated;
  if (const JSON* total = member(o, "total")) {
    stated = H::count(*total);
  } else if (const JSON* total = member(o, "total_tokens")) {
    stated = H::count(*total);
  }
  std::int64_t input = figures["input"];
  const std::int64_t output = figures["output"], cached = figures["cached"], thoughts = figures["thoughts"],
                     tool = figures["tool"];
  // A reply's provider counted the cached tokens inside input only when its total says so.
  if (!message || (stated && cached > 0 && *stated == input + output + thoughts + tool)) {
    input -= std::min(cached, input);
  }
  GeminiTokens result;
  result.counts = {input + tool, cached, 0, output};
  result.extra = thoughts;
  result.total = stated ? *stated : result.counts.input + output + cached + thoughts;
  return result;
}

std::vector<std::pair<std::string, GeminiTokens>> geminiStats(const JSON& record, const std::optional<std::string>& model) {
  JSON stats = H::obj(record["stats"]);
  if (stats.pairs()->empty()) stats = H::obj(H::obj(record["result"])["stats"]);
  std::vector<std::pair<std::string, GeminiTokens>> result;
  const JSON models = H::obj(stats["models"]);
  for (const auto& [name, value] : *models.pairs()) {
    if (auto tokens = geminiTokens(H::obj(value)["tokens"], false)) result.emplace_back(name, *tokens);
  }
  if (result.empty() && !stats.pairs()->empty()) {
    const auto tokens = geminiTokens(stats, false);
    if (tokens && (tokens->counts.input != 0 || tokens->counts.cached != 0 || tokens->counts.output != 0 ||
                   tokens->extra != 0)) {
      result.emplace_back(model.value_or("unknown"), *tokens);
    }
  }
  return result;
}

void geminiEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink) {
  std::string session = H::stem(path);
  std::optional<std::string> current;
  Replies replies;
  std::vector<StatsRows> statsRows;
  std::size_t statsRecords = 0;

  // Only what the rows need is kept of each record, not the record itself.
  const auto addReply = [&](const JSON& record, const std::optional<std::string>& model,
                            std::optional<std::int64_t> fallback, const std::optional<std::string>& id) {
    std::optional<Reply> reply;
    auto named = H::text(record["model"]);
    if (!named) named = model;
    if (auto tokens = geminiTokens(record["tokens"], true); tokens && named) {
      reply = Reply{recordTime(record, fallback), std::move(*named), *tokens};
    }
    replies.add(id, std::move(reply));
    statsRows.clear();
  };
  // Stats rows count only while no reply has come; their place counts every non-reply record.
  const auto addStats = [&](const JSON& record, const std::optional<std::string>& model,
                            std::optional<std::int64_t> fallback) {
    const std::size_t index = statsRecords++;
    if (!replies.order.empty()) return;
    auto models = geminiStats(record, model);
    if (models.empty()) return;
    statsRows.push_back({index, recordTime(record, fallback), std::move(models)});
  };

  if (H::suffix(path) == ".json") {
    const JSON root = H::obj(json(path));
    if (auto named = sessionOf(root)) session = std::move(*named);
    const auto fileTime = firstTime({H::millis(root["startTime"]), H::millis(root["lastUpdated"]), H::mtime(path)});
    if (const JSON::Array* messages = root["messages"].arrayValue()) {
      for (const JSON& element : *messages) {
        const JSON message = H::obj(element);
        if (auto model = H::text(message["model"])) current = std::move(model);
        if (isReply(message)) addReply(message, current, fileTime, H::text(message["id"]));
      }
    } else if (isReply(root)) {
      addReply(root, H::text(root["model"]), H::mtime(path), "0");
    } else {
      addStats(root, H::text(root["model"]), H::mtime(path));
    }
  } else {
    auto records = Log::records(path, stats);
    while (const auto record = records.next()) {
      if (auto named = sessionOf(*record)) session = std::move(*named);
      if (auto model = H::text((*record)["model"])) current = std::move(model);
      if (isReply(*record)) {
        addReply(*record, current, std::nullopt, H::text((*record)["id"]));
      } else {
        addStats(*record, current, std::nullopt);
      }
    }
  }

  // The last session id keys every row, so no row is final before the file ends.
  for (auto& [identity, reply] : replies.order) {
    if (!reply) continue;
    if (auto item = row(identity.second, reply->at, std::move(reply->model), session, reply->tokens)) {
      sink(std::move(*item));
    }
  }
  for (const StatsRows& record : statsRows) {
    for (const auto& [name, tokens] : record.models) {
      if (auto item = row("stats:" + std::to_string(record.index) + ":" + name, record.at, name, session, tokens)) {
        sink(std::move(*item));
      }
    }
  }
}

std::vector<ImportItem> geminiEntries(const std::string& path, ImportStats& stats) {
  return collectItems([&](const ItemSink& sink) { geminiEntriesTo(path, stats, sink); });
}

}  // namespace pendrel::Harnesses
