// AgentChatMetadata: what the agents' own applications know about a chat, keyed by chat id.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace pendrel::AgentChatMetadata {

// One source's details of one chat; the title as the source wrote it.
struct Details {
  std::optional<std::string> title{};
  std::optional<std::string> context{};
  std::optional<std::string> claudeDesktopID{};

  friend bool operator==(const Details&, const Details&) = default;
};

using ChatIDs = std::unordered_set<std::string>;
using DetailsByChat = std::unordered_map<std::string, Details>;

}  // namespace pendrel::AgentChatMetadata
