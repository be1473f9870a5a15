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
    for (std::size_t i = 0; i < activity.sessions->size(); ++i) ids.emplace(activity.sessions->id(i));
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
    AgentChats& chats = *activity.sessions;
    for (std::size_t i = 0; i < chats.size(); ++i) {
      const auto found = known.find(std::string(chats.id(i)));
      static const Details none;
      const Details& details = found == known.end() ? none : found->second;
      std::string title = details.title ? collapsedWhiteSpace(*details.title) : std::string();
      chats.setDetails(i, title.empty() ? std::nullopt : std::optional(std::move(title)), details.context,
                       details.claudeDesktopID);
    }
  }
}

void enrichFromLocalFiles(std::vector<Activity>& activities) { enrichFrom(activities, localSources()); }

}  // namespace pendrel::AgentChatMetadata
