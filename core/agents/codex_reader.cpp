// AgentLogs: the Codex reader's record walk, turn state, token observations and the rows built from them.
#include "core/agents/codex_reader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "core/agents/log_values.h"

namespace pendrel::AgentLogs {
namespace {

const std::string provider = "codex";
// token_count events this close to a fork's time are the parent's history copied into the fork.
constexpr std::int64_t forkWindowMillis = 2000;

// What the rows read of a usage object.
struct Usage {
  Log::TokenCounts counts{};
  std::int64_t reasoning = 0;
};

// The columns an observation's row takes from the reader's state when it
// was made. Shared by the observations made while they stay the same, as
// they mostly do from one token count to the next.
struct Context {
  std::optional<std::string> model;
  std::optional<std::string> folder;
  std::optional<std::string> branch;
  std::optional<std::string> tier;
};

struct Observation {
  std::int64_t at = 0;
  std::shared_ptr<const Context> context;
  Usage usage;
  std::optional<std::string> responseID;
};

class Reader {
 public:
  explicit Reader(const std::string& fileID) : session_(fileID) {}

  void take(JSONView record) {
    const auto type = record["type"].string();
    if (!type) return;
    const JSONView payload = Log::obj(record["payload"]);
    if (*type == "turn_context") {
      turnContext(payload);
      return;
    }
    // Most records are none of these: their time is never read.
    if (*type != "session_meta" && *type != "token_usage_record" && *type != "event_msg") return;
    const auto at = Log::moment(record["timestamp"]);
    if (*type == "session_meta") sessionMeta(payload, at);
    else if (*type == "token_usage_record") responseObservation(payload, at);
    else event(payload, at);
  }

  void items(const ItemSink& sink) {
    for (const std::string& turn : turnOrder_) usageItems(turn, sink);
    for (const bool removals : {false, true}) {
      for (const std::string& key : runtimeKeys_) {
        const ImportItem& item = runtime_.at(key);
        if (std::holds_alternative<ImportItem::Remove>(item.value) == removals) sink(ImportItem(item));
      }
    }
    if (limitsAt_) {
      JSON limits = latestLimits_.view().json();
      limits.set("observed_at", *limitsAt_);
      sink(ImportItem::limits(provider, std::move(limits)));
    }
  }

 private:
  void sessionMeta(JSONView payload, std::optional<std::int64_t> at) {
    auto id = Log::text(payload["id"]);
    if (!id) id = Log::text(payload["session_id"]);
    if (id) session_ = *id;
    if (auto cwd = Log::text(payload["cwd"])) folder_ = cwd;
    if (auto branch = Log::text(Log::obj(payload["git"])["branch"])) branch_ = branch;
    if (Log::text(payload["forked_from_id"])) {
      const auto stamped = Log::moment(payload["timestamp"]);
      forkTime_ = stamped && *stamped != 0 ? stamped : at;
    }
  }

  void turnContext(JSONView payload) {
    if (auto turn = Log::text(payload["turn_id"])) currentTurn_ = turn;
    if (auto cwd = Log::text(payload["cwd"])) folder_ = cwd;
    if (auto branch = Log::text(Log::obj(payload["git"])["branch"])) branch_ = branch;
    if (auto model = Log::text(payload["model"])) model_ = model;
  }

  void noteTurn(const std::string& turn) {
    if (turnsSeen_.insert(turn).second) turnOrder_.push_back(turn);
  }

  Observation observe(std::int64_t at, const std::optional<std::string>& model, Usage usage) {
    if (!context_ || context_->model != model || context_->folder != folder_ || context_->branch != branch_ ||
        context_->tier != tier_) {
      context_ = std::make_shared<const Context>(Context{model, folder_, branch_, tier_});
    }
    return {at, context_, usage, std::nullopt};
  }

  void responseObservation(JSONView payload, std::optional<std::int64_t> at) {
    const auto response = Log::text(payload["response_id"]);
    const JSONView usage = Log::obj(payload["usage"]);
    if (!response || usage.empty()) return;
    const auto when = at ? at : turnStart_;
    if (!when) return;
    const std::string turn = Log::text(payload["turn_id"]).value_or(currentTurn_.value_or("session"));
    auto model = Log::text(payload["model"]);
    if (!model) model = model_;
    noteTurn(turn);
    if (!responsesSeen_[turn].insert(*response).second) return;
    const Usage counted{Log::normalizedUsage(usage, provider), Log::number(usage["reasoning_output_tokens"])};
    Observation observation = observe(*when, model, counted);
    observation.responseID = response;
    responses_[turn].push_back(std::move(observation));
  }

  void event(JSONView payload, std::optional<std::int64_t> at) {
    const auto kind = payload["type"].string();
    if (!kind) return;
    if (*kind == "thread_settings_applied") {
      const JSONView settings = Log::obj(payload["thread_settings"]);
      if (!settings.contains("service_tier")) return;
      tier_.reset();
      if (const auto value = Log::text(settings["service_tier"])) {
        if (const auto found = codexTiers().find(*value); found != codexTiers().end()) tier_ = found->second;
      }
    } else if (*kind == "task_started" || *kind == "turn_started") {
      turnStart_ = Log::moment(payload["started_at"]);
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

  void completeTurn(JSONView payload, std::optional<std::int64_t> at) {
    auto turn = Log::text(payload["turn_id"]);
    if (!turn) turn = currentTurn_;
    const auto started = Log::moment(payload["started_at"]);
    auto completed = Log::moment(payload["completed_at"]);
    if (!completed) completed = at;
    std::int64_t duration = Log::number(payload["duration_ms"]);
    const auto start = started ? started : turnStart_;
    if (start) {
      if (duration == 0 && completed) duration = std::max<std::int64_t>(*completed - *start, 0);
      if (duration != 0 && turn && !turn->empty()) {
        const std::string sessionID = "codex:" + session_ + ":" + *turn + ":runtime";
        row_.clear();
        Log::setColumns(row_, metadata(folder_, branch_));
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

  void tokenCount(JSONView payload, std::optional<std::int64_t> at) {
    const JSONView limits = payload["rate_limits"];
    if (limits.kind() == JSON::Kind::object && at) {
      latestLimits_.assign(limits);
      limitsAt_ = at;
    }
    const JSONView info = Log::obj(payload["info"]);
    const JSONView last = Log::obj(info["last_token_usage"]);
    const JSONView total = Log::obj(info["total_token_usage"]);
    if (!total.empty() && hasTotal_ && total.equals(totals_[latest_].view())) return;
    // Without a last usage, the usage is what the total grew by since the total before.
    bool grew = false;
    if (!total.empty()) {
      if (last.empty()) {
        grew = hasTotal_;
        latest_ ^= 1;
      }
      totals_[latest_].assign(total);
      hasTotal_ = true;
    }
    const bool counts = forkTime_ ? at && std::llabs(*at - *forkTime_) > forkWindowMillis : at.has_value();
    if (!counts || (last.empty() && !grew)) return;
    const auto count = [&](std::string_view name) {
      if (!grew) return Log::number(last[name]);
      return std::max<std::int64_t>(0, Log::number(totals_[latest_].view()[name]) -
                                           Log::number(totals_[latest_ ^ 1].view()[name]));
    };
    std::int64_t output = count("output_tokens");
    if (info["last_usage_includes_reasoning"].boolValue() == false) {
      // The sum is read as the usage's member it stands for would be.
      output = Log::number(JSON(static_cast<long long>(output + count("reasoning_output_tokens"))));
    }
    const Usage usage{
        Log::normalizedCounts([&](std::string_view name) { return name == "output_tokens" ? output : count(name); },
                              provider),
        count("reasoning_output_tokens")};
    const std::string turn = currentTurn_.value_or("session");
    noteTurn(turn);
    tokenCounts_[turn].push_back(observe(*at, model_, usage));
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
    const Context& context = *o.context;
    row.clear();
    Log::setColumns(row, metadata(context.folder, context.branch));
    row.set(entryColumn("tier"), SQLValue(context.tier));
    Log::setTokens(row, counts);
    row.set(entryColumn("id"), id);
    row.set(entryColumn("kind"), "usage");
    row.set(entryColumn("at"), o.at);
    row.set(entryColumn("model"), SQLValue(context.model));
    row.set(entryColumn("prompt_tokens"), prompt);
    row.set(entryColumn("reasoning"), reasoning);
    return row.row();
  }

  void usageItems(const std::string& turn, const ItemSink& sink) const {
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
      const Log::TokenCounts& counts = o.usage.counts;
      if (std::all_of(counts.begin(), counts.end(), [](std::int64_t c) { return c == 0; })) continue;
      const std::int64_t prompt = counts[0] + counts[1] + counts[2];
      const std::int64_t reasoning = o.usage.reasoning;
      const std::string modelText = o.context->model.value_or("unknown");
      const std::string prefix = "codex:" + session_ + ":" + turn + ":";
      const std::string baseID = prefix + modelText + ":usage";
      const std::string id = (real ? "codex:turn:" + turn + ":" + modelText : prefix + modelText) +
                             (o.context->tier ? ":" + *o.context->tier : "") + ":usage";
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
    for (ImportItem& item : longPrompts) sink(std::move(item));
    for (const std::string& id : sumOrder) {
      const Sum& sum = sums.at(id);
      ImportRow usage = usageRow(row, *sum.first, sum.counts, sum.prompt, sum.reasoning, id);
      sink(ImportItem::entry(std::move(usage), sum.inherit));
    }
    for (const std::string& id : earlier) {
      if (!emitted.contains(id)) sink(ImportItem::remove(id));
    }
  }

  // The metadata columns of the session, folder and branch last asked for,
  // kept while they repeat: a long rollout has thousands of turns in one folder.
  const Log::PlacedColumns& metadata(const std::optional<std::string>& folder,
                                     const std::optional<std::string>& branch) const {
    if (!metadata_ || metadataSession_ != session_ || metadataFolder_ != folder || metadataBranch_ != branch) {
      metadataSession_ = session_;
      metadataFolder_ = folder;
      metadataBranch_ = branch;
      metadata_ = Log::placed(Log::metadata(provider, session_, folder, branch));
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
  // The context of the last observation.
  std::shared_ptr<const Context> context_;
  // The last total usage seen, and the one before it while a usage is read as
  // their difference. Copies are never moved: their views point into them.
  std::array<JSONCopy, 2> totals_;
  std::size_t latest_ = 0;
  bool hasTotal_ = false;
  // The last rate limits and the time they were seen at.
  JSONCopy latestLimits_;
  std::optional<std::int64_t> limitsAt_;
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
  mutable std::optional<Log::PlacedColumns> metadata_;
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

void codexEntriesTo(Log::Records& records, const std::string& fileID, const ItemSink& sink) {
  Reader reader(fileID);
  while (const auto record = records.nextView()) reader.take(*record);
  reader.items(sink);
}

std::vector<ImportItem> codexEntries(Log::Records& records, const std::string& fileID) {
  return collectItems([&](const ItemSink& sink) { codexEntriesTo(records, fileID, sink); });
}

}  // namespace pendrel::AgentLogs
