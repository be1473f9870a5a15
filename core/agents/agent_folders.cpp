// AgentLogs: folder lists from the environment and their de-duplication by real path.
#include "core/agents/agent_folders.h"

#include <cstdlib>
#include <set>

#include "core/engine/base/text.h"
#include "core/engine/base/values.h"
#include "core/platform/folders.h"

namespace pendrel::AgentLogs {
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string home() { return homeFolder(); }

std::string expand(const std::string& path) {
  if (path == "~" || path.starts_with("~/")) return home() + path.substr(1);
  return path;
}

std::vector<std::string> configured(const char* name) {
  const std::string value = variable(name);
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= value.size()) {
    const std::size_t comma = std::min(value.find(',', start), value.size());
    const std::string piece = pythonStripped(std::string_view(value).substr(start, comma - start));
    if (!piece.empty()) folders.push_back(expand(piece));
    start = comma + 1;
  }
  return folders;
}

std::vector<std::string> codexHomes() {
  auto folders = configured("CODEX_HOME");
  if (folders.empty()) folders.push_back(home() + "/.codex");
  return folders;
}

std::vector<std::string> claudeHomes() {
  auto folders = configured("CLAUDE_CONFIG_DIR");
  if (!folders.empty()) return folders;
  const std::string xdg = variable("XDG_CONFIG_HOME");
  const std::string base = xdg.empty() ? home() + "/.config" : expand(xdg);
  return {base + "/claude", home() + "/.claude"};
}

std::vector<std::string> uniquePaths(const std::vector<std::string>& paths) {
  std::set<std::string> seen;
  std::vector<std::string> result;
  for (const std::string& path : paths) {
    if (seen.insert(realPath(path)).second) result.push_back(path);
  }
  return result;
}

std::string realPath(const std::string& path) { return Values::resolvedPath(path); }

std::map<std::string, std::vector<std::string>> roots(const std::optional<std::string>& codex,
                                                      const std::optional<std::string>& claude) {
  std::vector<std::string> codexFolders;
  if (codex) {
    codexFolders = {expand(*codex)};
  } else {
    for (const std::string& folder : codexHomes()) {
      codexFolders.push_back(folder + "/sessions");
      codexFolders.push_back(folder + "/archived_sessions");
    }
    codexFolders = uniquePaths(codexFolders);
  }
  std::vector<std::string> claudeFolders;
  if (claude) {
    claudeFolders = {expand(*claude)};
  } else {
    for (const std::string& folder : claudeHomes()) claudeFolders.push_back(folder + "/projects");
    claudeFolders = uniquePaths(claudeFolders);
  }
  return {{"codex", std::move(codexFolders)}, {"claude", std::move(claudeFolders)}};
}

}  // namespace pendrel::AgentLogs
