// AgentChatMetadata: the Claude reader, every desktop session file of the folder to the Claude Code sessions it holds.
#include "app/model/core/claude_chat_details.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "app/model/core/activity_records.h"
#include "core/agents/agent_folders.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/entry.h"
#include "core/platform/files.h"
#include "core/platform/folders.h"
#include "core/platform/uuid.h"

namespace pendrel::AgentChatMetadata {
namespace {

constexpr std::string_view sessionPrefix = "local_";

// The session files at any depth, sorted by path so that equally recent
// files always resolve the same way. Nothing when the folder can't be read.
std::vector<std::string> sessionFiles(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code error;
  fs::recursive_directory_iterator entry(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.starts_with(sessionPrefix) && name.ends_with(".json")) files.push_back(entry->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct Found {
  Details details;
  double updated = 0;
};

void addSessionFile(const std::string& path, const ChatIDs& ids, std::unordered_map<std::string, Found>& found) {
  const std::optional<std::string> bytes = readRegularFile(path);
  if (!bytes) return;
  const std::optional<JSON> session = JSON::tryParse(*bytes);
  if (!session) return;
  const std::string* sessionID = (*session)["sessionId"].string();
  if (!sessionID || !sessionID->starts_with(sessionPrefix) ||
      !UUID::parse(std::string_view(*sessionID).substr(sessionPrefix.size()))) {
    return;
  }
  std::vector<const std::string*> candidates{(*session)["cliSessionId"].string()};
  if (const JSON::Array* previous = (*session)["previousCliSessionIds"].arrayValue()) {
    for (const JSON& id : *previous) candidates.push_back(id.string());
  }
  std::optional<std::string> folder = nonEmpty((*session)["originCwd"].stringValue());
  if (!folder) folder = nonEmpty((*session)["cwd"].stringValue());
  Details details{nonEmpty((*session)["title"].stringValue()), folder ? std::optional(lastPathComponent(*folder)) : std::nullopt,
                  (*session)["isArchived"].boolValue() == true ? std::nullopt : std::optional(*sessionID)};
  const double updated = (*session)["lastActivityAt"].doubleValue().value_or(0);
  for (const std::string* candidate : candidates) {
    if (!candidate || !ids.contains(*candidate)) continue;
    const auto [it, added] = found.try_emplace(*candidate, Found{details, updated});
    if (!added && it->second.updated < updated) it->second = Found{details, updated};
  }
}

}  // namespace

std::string claudeSessionsFolder() {
  return joinPath(configFolder(AgentLogs::home()), "Claude/claude-code-sessions");
}

DetailsByChat claudeDetails(const ChatIDs& ids, const std::string& folder) {
  DetailsByChat result;
  if (ids.empty()) return result;
  std::unordered_map<std::string, Found> found;
  for (const std::string& file : sessionFiles(folder)) addSessionFile(file, ids, found);
  for (auto& [id, chat] : found) result.emplace(id, std::move(chat.details));
  return result;
}

}  // namespace pendrel::AgentChatMetadata
