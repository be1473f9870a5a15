// AgentChatMetadata: the Codex and Claude details of a snapshot's chats, written into its activities.
#include "app/model/core/agent_chat_enricher.h"

#include "app/model/core/claude_chat_details.h"
#include "app/model/core/codex_chat_details.h"
#include "core/agents/agent_folders.h"
#include "core/platform/unicode.h"

namespace pendrel::AgentChatMetadata {

ChatSources localSources() { return {AgentLogs::codexHomes(), claudeSessionsFolder()}; }

ChatIDs chatIDs(const std::vector<Activity>& activities, std::string_view provider) {
  ChatIDs ids;
  for (const Activity& activity : activities) {
    if (activity.provider != provider || !activity.sessions) continue;
    for (const AgentChat& chat : *activity.sessions) ids.insert(chat.id);
  }
  return ids;
}

std::string collapsedWhiteSpace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool blank = false;
  for (std::size_t offset = 0; offset < text.size();) {
    const std::size_t start = offset;
    if (unicode::isWhiteSpace(unicode::nextScalar(text, offset))) {
      blank = true;
      continue;
    }
    if (blank && !out.empty()) out += ' ';
    blank = false;
    out.append(text.substr(start, offset - start));
  }
  return out;
}

void enrichFrom(std::vector<Activity>& activities, const ChatSources& sources) {
  const DetailsByChat codex = codexDetails(chatIDs(activities, "codex"), sources.codexHomes);
  const DetailsByChat claude = claudeDetails(chatIDs(activities, "claude"), sources.claudeFolder);
  for (Activity& activity : activities) {
    if (!activity.sessions) continue;
    const DetailsByChat& known = activity.provider == "codex" ? codex : claude;
    for (AgentChat& chat : *activity.sessions) {
      const auto found = known.find(chat.id);
      static const Details none;
      const Details& details = found == known.end() ? none : found->second;
      std::string title = details.title ? collapsedWhiteSpace(*details.title) : std::string();
      chat.title = title.empty() ? std::nullopt : std::optional(std::move(title));
      chat.sourceContext = details.context;
      chat.claudeDesktopID = details.claudeDesktopID;
    }
  }
}

void enrichFromLocalFiles(std::vector<Activity>& activities) { enrichFrom(activities, localSources()); }

}  // namespace pendrel::AgentChatMetadata
