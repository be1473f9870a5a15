// Harnesses: OpenClaw transcripts and its agent database through the pi message rules, and the channel folders of sessions.
#include "core/agents/openclaw_reader.h"

#include "core/agents/column_bounds.h"
#include "core/agents/harness_files.h"
#include "core/agents/harness_rows.h"
#include "core/agents/harness_sqlite.h"
#include "core/agents/harness_values.h"
#include "core/agents/log_files.h"
#include "core/agents/log_records.h"
#include "core/agents/pi_reader.h"
#include "core/agents/read_budget.h"
#include "core/engine/base/error.h"

namespace pendrel::Harnesses {
namespace {

constexpr const char* databaseName = "openclaw-agent.sqlite";

// Each column by its length first; an event's document within the read budget.
std::string eventsQuery() {
  return "SELECT rowid, " + H::boundedColumn("transcript_events", "session_id", H::nameBound) + ", " +
         H::sizedColumn("transcript_events", "event_json", ReadBudget::budget) + ", " +
         H::boundedColumn("transcript_events", "created_at", H::nameBound) +
         " FROM transcript_events ORDER BY session_id, seq";
}

std::optional<std::string> channelOf(const std::string& key) {
  std::string channel;
  std::size_t position = 0;
  for (std::size_t index = 0;; ++index) {
    const std::size_t colon = key.find(':', position);
    const std::string part = key.substr(position, colon == std::string::npos ? std::string::npos : colon - position);
    if (index >= 2 && !part.empty()) channel += (channel.empty() ? "" : "/") + part;
    if (colon == std::string::npos) break;
    position = colon + 1;
  }
  if (channel.empty()) return std::nullopt;
  return channel;
}

}  // namespace

std::optional<std::string> openclawAgent(const std::string& path) {
  const std::vector<std::string> components = H::parts(path);
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (components[i] != "agents") continue;
    if (i + 2 >= components.size()) return std::nullopt;
    return join({components.begin(), components.begin() + static_cast<std::ptrdiff_t>(i + 2)});
  }
  return std::nullopt;
}

std::map<std::string, std::optional<std::string>> openclawChannels(const std::string& agentFolder) {
  std::map<std::string, std::optional<std::string>> channels;
  JSON document;
  try {
    document = H::readJSON(agentFolder + "/sessions/sessions.json");
  } catch (const Log::FileError&) {
    return channels;
  } catch (const EngineError&) {
    return channels;
  }
  const JSON members = H::obj(document);
  for (const auto& [key, value] : *members.pairs()) {
    if (const auto session = H::text(H::obj(value)["sessionId"])) channels[*session] = channelOf(key);
  }
  return channels;
}

std::optional<ImportItem> openclawEvent(const JSON& event, const std::string& session, OpenclawState& state,
                                        const FolderRule& folderRule, std::optional<std::int64_t> fallback) {
  OpenclawSession& known = state[session];
  if (const std::string* type = event["type"].string(); type != nullptr && *type == "session") {
    if (auto folder = H::text(event["cwd"])) known.folder = std::move(folder);
    return std::nullopt;
  }
  if (const auto change = modelChange(event)) {
    if (change->model) known.model = change->model;
    if (change->provider) known.modelProvider = change->provider;
    return std::nullopt;
  }
  return piRecord("openclaw", event, session, folderRule(session, known.folder), known.model, known.modelProvider,
                  fallback);
}

void openclawEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink) {
  const auto agent = openclawAgent(path);
  const auto channels = agent ? openclawChannels(*agent) : std::map<std::string, std::optional<std::string>>{};
  const FolderRule folderRule = [&](const std::string& session,
                                    const std::optional<std::string>& folder) -> std::optional<std::string> {
    if (folder) return folder;
    if (!agent) return std::nullopt;
    const auto found = channels.find(session);
    if (found != channels.end() && found->second && *found->second != "main") {
      return *agent + "/channels/" + *found->second;
    }
    return agent;
  };
  OpenclawState state;
  const auto give = [&](std::optional<ImportItem> item) {
    if (item) sink(std::move(*item));
  };

  if (H::name(path) == databaseName) {
    if (!H::sqliteTables(path).contains("transcript_events")) return;
    // Row by row, so that a long database's events are never all held at once.
    H::sqliteEach(path, eventsQuery(), {}, [&](Row&& row) {
      const std::string name = H::rowName(row, "transcript_events");
      if (!H::withinBounds(row, stats, path, name, {{"session_id", H::nameBound}}, {{"created_at", H::nameBound}})) {
        return;
      }
      const auto size = static_cast<std::uint64_t>(row[H::bytesColumn("event_json")].intValue().value_or(0));
      ReadBudget::checkValue(name, size, size);
      // The event of a row: its JSON text or bytes; nothing for other values or invalid JSON.
      const auto event = H::parsedJSON(row["event_json"]);
      if (!event) return;
      give(openclawEvent(H::obj(*event), AgentLogs::valueText(row["session_id"]), state, folderRule,
                         H::millis(row["created_at"])));
    });
    return;
  }
  const std::string session = beforeJSONL(path);
  auto records = Log::records(path, stats);
  while (const auto record = records.next()) give(openclawEvent(*record, session, state, folderRule, std::nullopt));
}

std::vector<ImportItem> openclawEntries(const std::string& path, ImportStats& stats) {
  return collectItems([&](const ItemSink& sink) { openclawEntriesTo(path, stats, sink); });
}

}  // namespace pendrel::Harnesses
