// Harnesses: Gemini CLI token objects, session stats, and the replies of a chat document or a JSON-lines history.
#include "core/agents/gemini_reader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "core/agents/harness_files.h"
#include "core/agents/harness_json.h"
#include "core/agents/kept_rows.h"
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

// A reply's figures as fixed-width numbers, ahead of its model's bytes in the value kept for it.
struct Figures {
  std::int64_t hasAt, at, input, cached, cacheWrite, output, extra, total;
};

std::string packed(const std::optional<std::int64_t>& at, const GeminiTokens& tokens, std::string_view model) {
  const H::Counts& counts = tokens.counts;
  const Figures figures{at ? 1 : 0,     at.value_or(0), counts.input,  counts.cached,
                        counts.cacheWrite, counts.output, tokens.extra, tokens.total};
  std::string bytes(sizeof figures, '\0');
  std::memcpy(bytes.data(), &figures, sizeof figures);
  return bytes.append(model);
}

Reply unpacked(std::string_view bytes) {
  Figures figures;
  std::memcpy(&figures, bytes.data(), sizeof figures);
  return {figures.hasAt != 0 ? std::optional(figures.at) : std::nullopt,
          std::string(bytes.substr(sizeof figures)),
          {{figures.input, figures.cached, figures.cacheWrite, figures.output}, figures.extra, figures.total}};
}

// The replies by identity in order of first sight, a later record of an id
// taking its place; an empty value where the latest record makes no row. An
// id is kept behind "i", a reply without one behind "p" and its place, so the
// two never name the same reply even with equal texts.
class Replies {
 public:
  Replies(AgentLogs::SpillDatabase& spill, std::size_t heldBytes) : kept_(spill, heldBytes, "replies") {}

  void add(const std::optional<std::string>& id, const std::optional<Reply>& reply) {
    const std::string identity = id ? "i" + *id : "p" + std::to_string(kept_.size());
    kept_.put(identity, reply ? packed(reply->at, reply->tokens, reply->model) : std::string());
  }
  bool empty() const { return kept_.size() == 0; }
  // Each reply that makes a row, with its id or place.
  void forEach(const std::function<void(std::string_view key, Reply reply)>& visit) {
    kept_.forEach([&](std::string_view identity, std::string_view value) {
      if (!value.empty()) visit(identity.substr(1), unpacked(value));
    });
  }

 private:
  AgentLogs::KeptRows kept_;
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

void geminiEntriesWithin(const std::string& path, ImportStats& stats, const ItemSink& sink, std::size_t heldBytes) {
  std::string session = H::stem(path);
  std::optional<std::string> current;
  // Declared first, so it closes (and its file goes) after the stores that use it.
  AgentLogs::SpillDatabase spill;
  Replies replies(spill, heldBytes);
  // The rows of the stats records, kept while the file has shown no reply:
  // each under its place among them, its model behind its record's place.
  AgentLogs::KeptRows statsRows(spill, heldBytes, "stats_rows");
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
    if (!replies.empty()) return;
    const auto at = recordTime(record, fallback);
    for (const auto& [name, tokens] : geminiStats(record, model)) {
      statsRows.put(std::to_string(statsRows.size()), packed(at, tokens, std::to_string(index) + ":" + name));
    }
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
  replies.forEach([&](std::string_view key, Reply reply) {
    if (auto item = row(std::string(key), reply.at, std::move(reply.model), session, reply.tokens)) {
      sink(std::move(*item));
    }
  });
  statsRows.forEach([&](std::string_view, std::string_view value) {
    // Its text is the record's place and the model: "3:gemini-2.5-pro".
    const Reply kept = unpacked(value);
    const std::string name = kept.model.substr(kept.model.find(':') + 1);
    if (auto item = row("stats:" + kept.model, kept.at, name, session, kept.tokens)) sink(std::move(*item));
  });
}

void geminiEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink) {
  geminiEntriesWithin(path, stats, sink, AgentLogs::heldBytes);
}

std::vector<ImportItem> geminiEntries(const std::string& path, ImportStats& stats) {
  return collectItems([&](const ItemSink& sink) { geminiEntriesTo(path, stats, sink); });
}

}  // namespace pendrel::Harnesses
