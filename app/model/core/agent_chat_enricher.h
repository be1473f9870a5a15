// AgentChatMetadata: the enricher that gives a snapshot's agent chats the titles and contexts of the agents' own files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/activity_records.h"
#include "app/model/core/agent_chat_details.h"

namespace pendrel::AgentChatMetadata {

// Where the agents' applications keep what they know about chats.
struct ChatSources {
  std::vector<std::string> codexHomes{};
  std::string claudeFolder{};
};

// The Codex homes and the Claude desktop session folder as the environment places them now.
ChatSources localSources();

// The ids of every chat of the provider's activities.
ChatIDs chatIDs(const std::vector<Activity>& activities, std::string_view provider);

// The text with each run of Unicode white space (line breaks included) made
// one blank, and none at either end.
std::string collapsedWhiteSpace(std::string_view text);

// Rebuilds every chat's title, context and desktop id from the sources:
// Codex activities from the Codex homes, every other provider's from the
// Claude sessions. A chat the sources don't know ends with none of the three.
void enrichFrom(std::vector<Activity>& activities, const ChatSources& sources);

// enrichFrom the local sources: the enricher the application installs.
void enrichFromLocalFiles(std::vector<Activity>& activities);

}  // namespace pendrel::AgentChatMetadata
