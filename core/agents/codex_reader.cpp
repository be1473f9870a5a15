// AgentLogs: the Codex reader's record walk, turn state, token observations and the rows built from them.
#include "core/agents/codex_reader.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/agents/log_values.h"
#include "core/engine/base/values.h"

namespace pendrel::AgentLogs {
namespace {

const std::string provider = "codex";
// token_count events this close to a fork's time are the parent's history copied into the fork.
constexpr std::int64_t forkWindowMillis = 2000;

struct Observation {
  std::int64_t at = 0;
  std::optional<std::string> model;
  std::optional<std::string> folder;
  std::optional<std::string> branch;
  JSON raw;
  std::optional<std::string> tier;
  std::optional<std::string> responseID;
};

bool hasMember(const JSON& object, std::string_view key) {
  const JSON::Object* members = object.pairs();
  return members != nullptr &&
         std::any_of(members->begin(), members->end(), [&](const JSON::Pair& pair) { return pair.first == key; });
}

bool isEmptyObject(const JSON& value) { return value.pairs() == nullptr || value.pairs()->empty(); }

// The value of the object's first member with the key, as operator[] finds it; nullptr when none.
JSON* member(JSON& object, std::string_view key) {
  JSON::Object* members = object.mutablePairs();
  if (members == nullptr) return nullptr;
  const auto found =
      std::find_if(members->begin(), members->end(), [&](const JSON::Pair& pair) { return pair.first == key; });
  return found != members->end() ? &found->second : nullptr;
}

// The member's value when it is an object, else an empty one, as Log::obj
// gives it; moved out, since a record is read once and then dropped.
JSON takenObject(JSON& object, std::string_view key) {
  JSON* value = member(object, key);
  return value != nullptr && value->kind() == JSON::Kind::object ? std::move(*value) : JSON::object();
}

class Reader {
 public:
  explicit Reader(const std::string& fileID) : session_(fileID) {}

  // The record's values are moved out of it, not copied.
  void take(JSON& record) {
    const std::string* type = record["type"].string();
    if (type == nullptr) return;
    JSON payload = takenObject(record, "payload");
    if (*type == "turn_context") {
      turnContext(payload);
      return;
    }
    // Most records are none of these: their time is never read.
    if (*type != "session_meta" && *type != "token_usage_record" && *type != "event_msg") return;
    const auto at = Values::parseAt(record["timestamp"]);
    if (*type == "session_meta") sessionMeta(payload, at);
    else if (*type == "token_usage_record") responseObservation(payload, at);
    else event(payload, at);
  }

  std::vector<ImportItem> items() {
    std::vector<ImportItem> result;
    for (const std::string& turn : turnOrder_) usageItems(turn, result);
    for (const bool removals : {false, true}) {
      for (const std::string& key : runtimeKeys_) {
        const ImportItem& item = runtime_.at(key);
        if (std::holds_alternative<ImportItem::Remove>(item.value) == removals) result.push_back(item);
      }
    }
    if (latestLimits_) result.push_back(ImportItem::limits(provider, *latestLimits_));
    return result;
  }

 private:
  void sessionMeta(const JSON& payload, std::optional<std::int64_t> at) {
    auto id = Log::text(payload["id"]);
    if (!id) id = Log::text(payload["session_id"]);
    if (id) session_ = *id;
    if (auto cwd = Log::text(payload["cwd"])) folder_ = cwd;
    if (auto branch = Log::text(Log::obj(payload["git"])["branch"])) branch_ = branch;
    if (Log::text(payload["forked_from_id"])) {
      const auto stamped = Values::parseAt(payload["timestamp"]);
      forkTime_ = stamped && *stamped != 0 ? stamped : at;
    }
  }

  void turnContext(const JSON& payload) {
    if (auto turn = Log::text(payload["turn_id"])) currentTurn_ = turn;
    if (auto cwd = Log::text(payload["cwd"])) folder_ = cwd;
    if (auto branch = Log::text(Log::obj(payload["git"])["branch"])) branch_ = branch;
    if (auto model = Log::text(payload["model"])) model_ = model;
  }

  void noteTurn(const std::string& turn) {
    if (turnsSeen_.insert(turn).second) turnOrder_.push_back(turn);
  }

  Observation observe(std::int64_t at, std::optional<std::string> model, JSON raw) const {
    return {at, std::move(model), folder_, branch_, std::move(raw), tier_, std::nullopt};
  }

  void responseObservation(JSON& payload, std::optional<std::int64_t> at) {
    const auto response = Log::text(payload["response_id"]);
    JSON usage = takenObject(payload, "usage");
    if (!response || isEmptyObject(usage)) return;
    const auto when = at ? at : turnStart_;
    if (!when) return;
    const std::string turn = Log::text(payload["turn_id"]).value_or(currentTurn_.value_or("session"));
    auto model = Log::text(payload["model"]);
    if (!model) model = model_;
    noteTurn(turn);
    if (!responsesSeen_[turn].insert(*response).second) return;
    Observation observation = observe(*when, model, std::move(usage));
    observation.responseID = response;
    responses_[turn].push_back(std::move(observation));
  }

  void event(JSON& payload, std::optional<std::int64_t> at) {
    const auto kind = payload["type"].stringValue();
    if (!kind) return;
    if (*kind == "thread_settings_applied") {
      const JSON& settings = Log::obj(payload["thread_settings"]);
      if (!hasMember(settings, "service_tier")) return;
      tier_.reset();
      if (const auto value = Log::text(settings["service_tier"])) {
        if (const auto found = codexTiers().find(*value); found != codexTiers().end()) tier_ = found->second;
      }
    } else if (*kind == "task_started" || *kind == "turn_started") {
      turnStart_ = Values::parseAt(payload["started_at"]);
      if (!turnStart_) turnStart_ = at;
      currentTurn_ = Log::text(payload["turn_id"]);
      if (!currentTurn_) currentTurn_ = "at-" + (turnStart_ ? std::to_string(*turnStart_) : std::string("None"));
    } else if (*kind == "task_complete" || *kind == "turn_complete" || *kind == "turn_aborted") {
      completeTurn(payload, at);
    } else if (*kind == "token_count") {
      tokenCount(payload, at);
    }
  }

  void setTurn(const std::string& key, ImportItem item) {
    if (!runtime_.contains(key)) runtimeKeys_.push_back(key);
    runtime_.insert_or_assign(key, std::move(item));
  }

  void completeTurn(const JSON& payload, std::optional<std::int64_t> at) {
    auto turn = Log::text(payload["turn_id"]);
    if (!turn) turn = currentTurn_;
    const auto started = Values::parseAt(payload["started_at"]);
    auto completed = Values::parseAt(payload["completed_at"]);
    if (!completed) completed = at;
    std::int64_t duration = Log::number(payload["duration_ms"]);
    const auto start = started ? started : turnStart_;
    if (start) {
      if (duration == 0 && completed) duration = std::max<std::int64_t>(*completed - *start, 0);
      if (duration != 0 && turn && !turn->empty()) {
        const std::string sessionID = "codex:" + session_ + ":" + *turn + ":runtime";
        row_.clear();
        row_.set(metadata(folder_, branch_));
        row_.set(entryColumn("id"), realTurn(*turn) ? "codex:turn:" + *turn + ":runtime" : sessionID);
        row_.set(entryColumn("kind"), "runtime");
        row_.set(entryColumn("at"), *start);
        row_.set(entryColumn("millis"), duration);
        row_.set(entryColumn("model"), SQLValue(model_));
        row_.set(entryColumn("label"), "turn elapsed");
        setTurn(*turn, ImportItem::entry(row_.row()));
        if (realTurn(*turn)) setTurn(*turn + ":old", ImportItem::remove(sessionID));
      }
    }
    turnStart_.reset();
    currentTurn_.reset();
  }

  void tokenCount(JSON& payload, std::optional<std::int64_t> at) {
    JSON* limits = member(payload, "rate_limits");
    if (limits != nullptr && limits->kind() == JSON::Kind::object && at) {
      latestLimits_ = std::move(*limits);
      latestLimits_->set("observed_at", *at);
    }
    JSON info = takenObject(payload, "info");
    JSON total = takenObject(info, "total_token_usage");
    JSON last = takenObject(info, "last_token_usage");
    if (!isEmptyObject(total) && previousTotal_ && total == *previousTotal_) return;
    if (!isEmptyObject(last)) {
      if (!isEmptyObject(total)) previousTotal_ = std::move(total);
    } else if (!isEmptyObject(total)) {
      if (previousTotal_) {
        for (const auto& [name, value] : *total.pairs()) {
          last.set(name, std::max<std::int64_t>(0, Log::number(value) - Log::number((*previousTotal_)[name])));
        }
      }
      previousTotal_ = std::move(total);
    }
    const bool counts = forkTime_ ? at && std::llabs(*at - *forkTime_) > forkWindowMillis : at.has_value();
    if (!counts || isEmptyObject(last)) return;
    if (info["last_usage_includes_reasoning"] == JSON(false)) {
      last.set("output_tokens", Log::number(last["output_tokens"]) + Log::number(last["reasoning_output_tokens"]));
    }
    const std::string turn = currentTurn_.value_or("session");
    noteTurn(turn);
    tokenCounts_[turn].push_back(observe(*at, model_, std::move(last)));
  }

  // A usage row while the observations under its id are summed: the first
  // one gives its other columns.
  struct Sum {
    const Observation* first = nullptr;
    Log::TokenCounts counts{};
    std::int64_t prompt = 0;
    std::int64_t reasoning = 0;
    std::string inherit;
  };

  // The usage row of an observation's columns with these counts, in place of what the builder held.
  ImportRow usageRow(ImportRow::Builder& row, const Observation& o, const Log::TokenCounts& counts,
                     std::int64_t prompt, std::int64_t reasoning, const std::string& id) const {
    row.clear();
    row.set(metadata(o.folder, o.branch));
    row.set(entryColumn("tier"), SQLValue(o.tier));
    Log::setTokens(row, counts);
    row.set(entryColumn("id"), id);
    row.set(entryColumn("kind"), "usage");
    row.set(entryColumn("at"), o.at);
    row.set(entryColumn("model"), SQLValue(o.model));
    row.set(entryColumn("prompt_tokens"), prompt);
    row.set(entryColumn("reasoning"), reasoning);
    return row.row();
  }

  void usageItems(const std::string& turn, std::vector<ImportItem>& result) const {
    // A turn counts from its response records when it has any, never from both kinds.
    const auto responses = responses_.find(turn);
    const auto& observations = responses != responses_.end() ? responses->second : tokenCounts_.at(turn);
    const bool real = realTurn(turn);
    std::set<std::string> earlier;
    std::set<std::string> emitted;
    std::vector<ImportItem> longPrompts;
    std::vector<std::string> sumOrder;
    std::unordered_map<std::string, Sum> sums;
    ImportRow::Builder row;
    for (const Observation& o : observations) {
      const Log::TokenCounts counts = Log::normalizedUsage(o.raw, provider);
      if (std::all_of(counts.begin(), counts.end(), [](std::int64_t c) { return c == 0; })) continue;
      const std::int64_t prompt = counts[0] + counts[1] + counts[2];
      const std::int64_t reasoning = Log::number(o.raw["reasoning_output_tokens"]);
      const std::string modelText = o.model.value_or("unknown");
      const std::string prefix = "codex:" + session_ + ":" + turn + ":";
      const std::string baseID = prefix + modelText + ":usage";
      const std::string id = (real ? "codex:turn:" + turn + ":" + modelText : prefix + modelText) +
                             (o.tier ? ":" + *o.tier : "") + ":usage";
      earlier.insert(baseID);
      earlier.insert(id);
      if (prompt < longPromptTokens) {
        if (auto found = sums.find(id); found != sums.end()) {
          Sum& sum = found->second;
          sum.prompt = std::max(sum.prompt, prompt);
          sum.reasoning += reasoning;
          for (std::size_t i = 0; i < counts.size(); ++i) sum.counts[i] += counts[i];
        } else {
          sumOrder.push_back(id);
          sums.emplace(id, Sum{&o, counts, prompt, reasoning, baseID});
        }
        emitted.insert(id);
      } else {
        const std::string key =
            prefix + (o.responseID ? *o.responseID : "at-" + std::to_string(o.at)) + ":" + modelText + ":usage";
        earlier.insert(key);
        const std::string longID = o.responseID ? "codex:response:" + *o.responseID + ":usage" : key;
        longPrompts.push_back(ImportItem::entry(usageRow(row, o, counts, prompt, reasoning, longID), baseID));
        emitted.insert(longID);
      }
    }
    for (ImportItem& item : longPrompts) result.push_back(std::move(item));
    for (const std::string& id : sumOrder) {
      const Sum& sum = sums.at(id);
      ImportRow usage = usageRow(row, *sum.first, sum.counts, sum.prompt, sum.reasoning, id);
      result.push_back(ImportItem::entry(std::move(usage), sum.inherit));
    }
    for (const std::string& id : earlier) {
      if (!emitted.contains(id)) result.push_back(ImportItem::remove(id));
    }
  }

  // The metadata columns of the session, folder and branch last asked for,
  // kept while they repeat: a long rollout has thousands of turns in one folder.
  const Log::Columns& metadata(const std::optional<std::string>& folder,
                               const std::optional<std::string>& branch) const {
    if (!metadata_ || metadataSession_ != session_ || metadataFolder_ != folder || metadataBranch_ != branch) {
      metadataSession_ = session_;
      metadataFolder_ = folder;
      metadataBranch_ = branch;
      metadata_ = Log::metadata(provider, session_, folder, branch);
    }
    return *metadata_;
  }

  std::string session_;
  std::optional<std::string> folder_;
  std::optional<std::string> branch_;
  std::optional<std::string> model_;
  std::optional<std::string> tier_;
  std::optional<std::string> currentTurn_;
  std::optional<std::int64_t> turnStart_;
  std::optional<std::int64_t> forkTime_;
  std::optional<JSON> previousTotal_;
  std::optional<JSON> latestLimits_;
  // The turns in the order they were first seen; the set only answers whether one was.
  std::vector<std::string> turnOrder_;
  std::unordered_set<std::string> turnsSeen_;
  std::map<std::string, std::vector<Observation>> responses_;
  // The response ids each turn has an observation of: a repeated response counts once.
  std::unordered_map<std::string, std::unordered_set<std::string>> responsesSeen_;
  std::map<std::string, std::vector<Observation>> tokenCounts_;
  std::vector<std::string> runtimeKeys_;
  std::map<std::string, ImportItem> runtime_;
  ImportRow::Builder row_;
  mutable std::optional<Log::Columns> metadata_;
  mutable std::string metadataSession_;
  mutable std::optional<std::string> metadataFolder_;
  mutable std::optional<std::string> metadataBranch_;
};

}  // namespace

const std::map<std::string, std::optional<std::string>>& codexTiers() {
  static const std::map<std::string, std::optional<std::string>> tiers = {
      {"priority", "fast"}, {"fast", "fast"},          {"flex", "flex"},
      {"ultrafast", "ultrafast"}, {"default", std::nullopt}, {"standard", std::nullopt},
  };
  return tiers;
}

const JSONFilter& codexKeys() {
  static const JSONFilter branch{{{"branch", nullptr}}};
  static const JSONFilter tier{{{"service_tier", nullptr}}};
  static const JSONFilter info{
      {{"total_token_usage", nullptr}, {"last_token_usage", nullptr}, {"last_usage_includes_reasoning", nullptr}}};
  static const JSONFilter payload{{{"id", nullptr},
                                   {"session_id", nullptr},
                                   {"cwd", nullptr},
                                   {"git", &branch},
                                   {"forked_from_id", nullptr},
                                   {"timestamp", nullptr},
                                   {"turn_id", nullptr},
                                   {"model", nullptr},
                                   {"response_id", nullptr},
                                   {"usage", nullptr},
                                   {"type", nullptr},
                                   {"thread_settings", &tier},
                                   {"started_at", nullptr},
                                   {"completed_at", nullptr},
                                   {"duration_ms", nullptr},
                                   {"rate_limits", nullptr},
                                   {"info", &info}}};
  static const JSONFilter record{{{"type", nullptr}, {"payload", &payload}, {"timestamp", nullptr}}};
  return record;
}

bool realTurn(const std::string& turn) { return !turn.empty() && turn != "session" && !turn.starts_with("at-"); }

std::vector<ImportItem> codexEntries(Log::Records& records, const std::string& fileID) {
  Reader reader(fileID);
  while (auto record = records.next()) reader.take(*record);
  return reader.items();
}

}  // namespace pendrel::AgentLogs
