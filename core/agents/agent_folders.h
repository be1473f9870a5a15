// AgentLogs: the agents' folders as the environment places them (home, "~", folder lists, Codex and Claude Code homes, transcript roots).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pendrel::AgentLogs {

// The environment variable's value, read now; "" when it is unset.
std::string variable(const char* name);
// HOME when set and not empty, else the account's home folder.
std::string home();
// "~" alone or a leading "~/" replaced by home(); every other path unchanged.
std::string expand(const std::string& path);
// The variable's value split at commas, each piece trimmed, blank pieces
// dropped, each expanded; duplicates kept.
std::vector<std::string> configured(const char* variable);
// CODEX_HOME's folders, else [home/.codex].
std::vector<std::string> codexHomes();
// CLAUDE_CONFIG_DIR's folders, else [<XDG_CONFIG_HOME or home/.config>/claude, home/.claude].
std::vector<std::string> claudeHomes();
// The entries in order, without later ones that resolve to a path seen
// before; each kept entry as it was written.
std::vector<std::string> uniquePaths(const std::vector<std::string>& paths);
// The absolute path with "~", ".", ".." and links resolved.
std::string realPath(const std::string& path);
// {"codex": ..., "claude": ...}: a given folder alone (expanded), else each
// home's "sessions" and "archived_sessions" (Codex) or "projects" (Claude
// Code), de-duplicated.
std::map<std::string, std::vector<std::string>> roots(const std::optional<std::string>& codex,
                                                      const std::optional<std::string>& claude);

}  // namespace pendrel::AgentLogs
