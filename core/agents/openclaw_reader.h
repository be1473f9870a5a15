// Harnesses: the OpenClaw transcript reader: JSON-lines transcripts and the agent database, with per-session state and channel folders.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/agents/import.h"
#include "core/engine/base/json.h"

namespace pendrel::Harnesses {

// What one session's events have established so far.
struct OpenclawSession {
  std::optional<std::string> model;
  std::optional<std::string> modelProvider;
  std::optional<std::string> folder;
};
using OpenclawState = std::map<std::string, OpenclawSession>;
// The folder of a message: given the session name and the session's own folder.
using FolderRule =
    std::function<std::optional<std::string>(const std::string& session, const std::optional<std::string>& folder)>;

// The usage rows of a transcript, or of an "openclaw-agent.sqlite" database, in event order.
std::vector<ImportItem> openclawEntries(const std::string& path, ImportStats& stats);
// The same rows handed to the sink as each event is read.
void openclawEntriesTo(const std::string& path, ImportStats& stats, const ItemSink& sink);
// One event of a session: a header sets its folder, a model change its
// model, a message may give a row; `fallback` is the time of a message without one.
std::optional<ImportItem> openclawEvent(const JSON& event, const std::string& session, OpenclawState& state,
                                        const FolderRule& folderRule, std::optional<std::int64_t> fallback);
// The path through the component after its first "agents", when that is not the last component.
std::optional<std::string> openclawAgent(const std::string& path);
// Session id -> channel (the session key's parts from the third on), from the agent folder's sessions.json.
std::map<std::string, std::optional<std::string>> openclawChannels(const std::string& agentFolder);

}  // namespace pendrel::Harnesses
