// Harnesses: Grok Build session updates: the folder and session from the path or summary, and each completed turn's usage by model.
#include "core/agents/grok_reader.h"

#include <algorithm>
#include <optional>

#include "core/agents/harness_files.h"
#include "core/agents/harness_sources.h"
#include "core/agents/harness_values.h"
#include "core/agents/log_files.h"
#include "core/agents/log_records.h"
#include "core/engine/base/error.h"
#include "core/platform/unicode.h"

namespace pendrel::Harnesses {
namespace {

std::optional<int> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

std::optional<JSON> summaryOf(const std::string& folder) {
  const std::string path = folder + "/summary.json";
  if (!Log::isRegularFileFollowing(path)) return std::nullopt;
  try {
    return H::obj(H::readJSON(path));
  } catch (const Log::FileError&) {
  } catch (const EngineError&) {
  }
  return std::nullopt;
}

}  // namespace

std::string percentDecoded(const std::string& name) {
  std::string decoded;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '%') {
      decoded += name[i];
      continue;
    }
    const auto high = i + 2 < name.size() ? hexDigit(name[i + 1]) : std::nullopt;
    const auto low = i + 2 < name.size() ? hexDigit(name[i + 2]) : std::nullopt;
    if (!high || !low) return name;
    decoded += static_cast<char>(*high * 16 + *low);
    i += 2;
  }
  return unicode::isValidUTF8(decoded) ? decoded : name;
}

void grokEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink) {
  const std::string sessionFolder = H::parent(path);
  std::string session = H::name(sessionFolder);
  std::string folder = percentDecoded(H::name(H::parent(sessionFolder)));
  std::optional<std::string> summaryModel;
  if (const auto summary = summaryOf(sessionFolder)) {
    const JSON info = H::obj((*summary)["info"]);
    if (auto id = H::text(info["id"])) session = *id;
    auto cwd = H::text(info["cwd"]);
    if (!cwd) cwd = H::text((*summary)["git_root_dir"]);
    if (cwd) folder = *cwd;
    summaryModel = H::text((*summary)["current_model_id"]);
  }
  const std::string fallbackModel = summaryModel.value_or("unknown");
  const std::optional<std::string> rowFolder = folder.starts_with("/") ? std::optional(folder) : std::nullopt;

  auto records = Log::records(path, stats);
  while (const auto record = records.next()) {
    const JSON params = H::obj((*record)["params"]);
    const JSON update = H::obj(params["update"]);
    const JSON usage = H::obj(update["usage"]);
    if (!(update["sessionUpdate"] == JSON("turn_completed")) || usage.pairs()->empty()) continue;
    const JSON meta = H::obj(params["_meta"]);
    // A present-day millisecond time is above what a count takes, so such
    // records are timed by their seconds; their keys hold that time.
    std::optional<std::int64_t> at;
    if (const std::int64_t agentMillis = H::count(meta["agentTimestampMs"]); agentMillis != 0) {
      at = agentMillis;
    } else if (const std::int64_t seconds = H::count((*record)["timestamp"]); seconds != 0) {
      at = seconds * 1000;
    }

    JSON::Object models = *H::obj(usage["modelUsage"]).pairs();
    if (models.empty()) models.emplace_back(fallbackModel, usage);
    std::stable_sort(models.begin(), models.end(),
                     [](const JSON::Pair& a, const JSON::Pair& b) { return a.first < b.first; });
    const auto eventID = H::text(meta["eventId"]);
    const std::string recordSession = H::text(params["sessionId"]).value_or(session);

    for (const auto& [name, value] : models) {
      const JSON o = H::obj(value);
      const std::int64_t prompt = H::pick(o, {"inputTokens"});
      const std::int64_t cached = std::min(prompt, H::pick(o, {"cachedReadTokens"}));
      const std::int64_t cacheWrite = std::min(prompt - cached, H::pick(o, {"cacheCreationTokens"}));
      const H::Counts counts{prompt - cached - cacheWrite, cached, cacheWrite, H::pick(o, {"outputTokens"})};
      const std::string key =
          eventID ? *eventID + ":" + name
                  : H::digest({JSON(recordSession), JSON::optional(at), JSON(name),
                               H::countsJSON({{"input", counts.input},
                                              {"cached", counts.cached},
                                              {"cache_write", counts.cacheWrite},
                                              {"output", counts.output}})});
      const std::int64_t ticks = H::pick(o, {"costUsdTicks"});
      if (auto item = H::usage("grok", {.key = key,
                                        .at = at,
                                        .model = H::stripSuffixes(name, {"-build"}),
                                        .session = H::session(recordSession),
                                        .folder = rowFolder,
                                        .counts = counts,
                                        .reasoning = H::pick(o, {"reasoningTokens"}),
                                        .recorded = ticks != 0 ? H::cost(static_cast<double>(ticks) / grokTicksPerUSD)
                                                               : std::nullopt})) {
        sink(std::move(*item));
      }
    }
  }
}

std::vector<ImportItem> grokEntries(const std::string& path, ImportStats& stats) {
  return collectItems([&](const ItemSink& sink) { grokEntriesTo(path, stats, sink); });
}

}  // namespace pendrel::Harnesses
