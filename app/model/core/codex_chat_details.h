// AgentChatMetadata: titles and projects of Codex threads from the Codex application's files in each Codex home.
#pragma once

#include <string>
#include <vector>

#include "app/model/core/agent_chat_details.h"

namespace pendrel::AgentChatMetadata {

// The details of the wanted threads. Per home, in order: the global state's
// titles and project assignments, the threads database (read-only, waiting
// at most 0.1 s for a writer) and the session index, whose last line for a
// thread wins. The first home that gives a thread a title or a context wins.
// A missing, malformed or locked file adds nothing; nothing is read when no
// thread is wanted.
DetailsByChat codexDetails(const ChatIDs& ids, const std::vector<std::string>& homes);

}  // namespace pendrel::AgentChatMetadata
