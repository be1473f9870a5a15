// Harnesses: Copilot CLI event logs: call records keyed by their accounting, and the growth of shutdown totals before the first call.
#include "core/agents/copilot_reader.h"

#include <algorithm>
#include <map>

#include "core/agents/harness_files.h"
#include "core/agents/harness_sources.h"
#include "core/agents/log_records.h"

namespace pendrel::Harnesses {
namespace {

std::optional<std::string> modelName(const std::optional<std::string>& name) {
  return H::stripSuffixes(name, {"-1m-internal", "-1m"});
}

// The last totals a model's shutdown events reported.
struct Totals {
  H::Counts counts;
  std::int64_t reasoning = 0;
  std::optional<Number> nano = Number{std::int64_t{0}};
};

std::int64_t grown(std::int64_t current, std::int64_t previous) {
  return std::max<std::int64_t>(current - previous, 0);
}

// A shutdown with totals to compare: its position in the log, its time and its model metrics.
struct Shutdown {
  std::size_t index;
  std::int64_t time;
  JSON metrics;
};

}  // namespace

std::optional<Number> Number::from(const JSON& json) {
  switch (json.kind()) {
    case JSON::Kind::boolean: return Number{std::int64_t{*json.boolValue() ? 1 : 0}};
    case JSON::Kind::integer: return Number{*json.intValue()};
    case JSON::Kind::real: return Number{*json.doubleValue()};
    default: return std::nullopt;
  }
}

double Number::asDouble() const {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
  return std::get<double>(value);
}

Number Number::minus(const Number& other) const {
  const auto* a = std::get_if<std::int64_t>(&value);
  const auto* b = std::get_if<std::int64_t>(&other.value);
  std::int64_t difference = 0;
  if (a != nullptr && b != nullptr && !__builtin_sub_overflow(*a, *b, &difference)) return Number{difference};
  return Number{asDouble() - other.asDouble()};
}

Number Number::atLeastZero() const { return asDouble() < 0 ? Number{std::int64_t{0}} : *this; }

std::optional<std::string> creditsUSD(const std::optional<Number>& nano) {
  if (!nano) return std::nullopt;
  return H::cost(nano->asDouble() / 1000000000 * usdPerAIU);
}

std::pair<H::Counts, std::int64_t> copilotCounts(const JSON& usage) {
  H::Counts counts;
  counts.cached = H::pick(usage, {"cacheReadTokens"});
  counts.cacheWrite = H::pick(usage, {"cacheWriteTokens"});
  counts.input = std::max<std::int64_t>(H::pick(usage, {"inputTokens"}) - counts.cached - counts.cacheWrite, 0);
  counts.output = H::pick(usage, {"outputTokens"});
  return {counts, H::pick(usage, {"reasoningTokens"})};
}

namespace {

// The row of one call record, keyed by its accounting when it has one.
std::optional<ImportItem> callRow(const JSON& call, const std::string& folder) {
  const JSON usage = H::obj(H::obj(call["data"])["usage"]);
  const JSON accounting = H::obj(usage["accounting"]);
  const auto source = H::text(accounting["sourceSessionId"]);
  const JSON& sequence = accounting["sequence"];
  std::string id;
  if (source && sequence.kind() == JSON::Kind::integer && *sequence.intValue() > 0) {
    id = *source + ":" + std::to_string(*sequence.intValue());
  } else {
    const auto recordID = H::text(call["id"]);
    id = folder + ":" + (recordID ? *recordID : H::digest({call}));
  }
  const auto [counts, reasoning] = copilotCounts(usage);
  const auto cost = creditsUSD(Number::from(H::obj(usage["copilotUsage"])["totalNanoAiu"]));
  return H::usage("copilot", {.key = "call:" + id,
                              .at = H::millis(call["timestamp"]),
                              .model = modelName(H::text(usage["model"])),
                              .session = H::session(source.value_or(folder)),
                              .counts = counts,
                              .reasoning = reasoning,
                              .recorded = cost});
}

}  // namespace

void copilotEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink) {
  const std::string folder = H::name(H::parent(path));
  // The shutdowns that may still give rows: only one before every call does,
  // and the earliest call is known only at the end of the log.
  std::vector<Shutdown> shutdowns;
  std::optional<std::int64_t> firstCall;
  auto records = Log::records(path, stats);
  for (std::size_t index = 0; auto record = records.next(); ++index) {
    if ((*record)["type"] == JSON("session.usage_record")) {
      const std::int64_t time = H::millis((*record)["timestamp"]).value_or(0);
      firstCall = firstCall ? std::min(*firstCall, time) : time;
      if (auto item = callRow(*record, folder)) sink(std::move(*item));
    } else if ((*record)["type"] == JSON("session.shutdown")) {
      const auto time = H::millis((*record)["timestamp"]);
      if (!time || (firstCall && *time >= *firstCall)) continue;
      JSON data = H::obj((*record)["data"]);
      JSON metrics = H::obj(data["modelMetrics"]);
      if (data["usageAccountingWatermarks"].isTruthy() || metrics.pairs()->empty()) continue;
      shutdowns.push_back({index, *time, std::move(metrics)});
    }
  }

  std::map<std::string, Totals> totals;
  for (const Shutdown& shutdown : shutdowns) {
    if (firstCall && shutdown.time >= *firstCall) continue;
    for (const auto& [model, value] : *shutdown.metrics.pairs()) {
      const JSON metric = H::obj(value);
      const auto [counts, reasoning] = copilotCounts(H::obj(metric["usage"]));
      const auto nano = Number::from(metric["totalNanoAiu"]);
      const auto known = totals.try_emplace(model).first;
      const Totals previous = known->second;
      known->second = {counts, reasoning, nano};

      const H::Counts delta{grown(counts.input, previous.counts.input), grown(counts.cached, previous.counts.cached),
                            grown(counts.cacheWrite, previous.counts.cacheWrite),
                            grown(counts.output, previous.counts.output)};
      std::optional<std::string> cost;
      if (previous.nano && nano) cost = creditsUSD(nano->minus(*previous.nano).atLeastZero());
      if (!delta.any() && (!cost || *cost == "0.0")) continue;
      if (auto item = H::usage("copilot",
                               {.key = "shutdown:" + folder + ":" + model + ":" + std::to_string(shutdown.index),
                                .at = shutdown.time,
                                .model = modelName(model),
                                .session = H::session(folder),
                                .counts = delta,
                                .reasoning = grown(reasoning, previous.reasoning),
                                .recorded = cost})) {
        sink(std::move(*item));
      }
    }
  }
}

std::vector<ImportItem> copilotEntries(const std::string& path, ImportStats& stats) {
  return collectItems([&](const ItemSink& sink) { copilotEntriesTo(path, stats, sink); });
}

}  // namespace pendrel::Harnesses
