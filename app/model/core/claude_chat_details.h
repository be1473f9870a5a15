// AgentChatMetadata: titles and folders of Claude Code sessions from the Claude desktop application's session files.
#pragma once

#include <string>

#include "app/model/core/agent_chat_details.h"

namespace pendrel::AgentChatMetadata {

// Where the Claude desktop application keeps its sessions:
// <$XDG_CONFIG_HOME or home/.config>/Claude/claude-code-sessions.
std::string claudeSessionsFolder();

// The details of the wanted Claude Code sessions from the "local_*.json"
// files at any depth of the folder. A file names its desktop session
// ("local_" and a UUID) and the Claude Code sessions it holds; of two files
// naming one session the more recently active wins, and on a tie the one
// whose path sorts first. An archived desktop session gives no desktop id.
// A missing folder or a malformed file adds nothing; nothing is read when no
// session is wanted.
DetailsByChat claudeDetails(const ChatIDs& ids, const std::string& folder);

}  // namespace pendrel::AgentChatMetadata
