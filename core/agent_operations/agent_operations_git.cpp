// AgentOperations: the branch and work tree of a folder, read from git's files without running git.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/agent_operations/agent_operations.h"
#include "core/platform/unicode.h"
#include "core/platform/files.h"

namespace pendrel::AgentOperations {
namespace {

namespace fs = std::filesystem;

// How far up a folder's parents the search for ".git" goes, the folder included.
constexpr int searchDepth = 64;
// A ".git" file or HEAD holds one line: at most a path and its prefix.
constexpr std::size_t gitFileLimit = 8192;

// The ".git" entry that decides a folder's checkout.
struct GitEntry {
  std::string folder;  // the folder that holds it
  bool isFolder = false;
};

// The folder as an absolute path without "." or ".." components or a
// trailing "/", so that each parent step goes up one real level.
std::string absoluteFolder(const std::string& folder) {
  std::error_code error;
  const fs::path absolute = fs::absolute(folder, error);
  std::string path = error ? folder : absolute.lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::optional<GitEntry> findGitEntry(const std::string& start) {
  std::string folder = absoluteFolder(start);
  for (int examined = 1;; ++examined) {
    std::error_code error;
    const fs::file_status entry = fs::status(fs::path(folder) / ".git", error);
    if (fs::exists(entry)) return GitEntry{folder, fs::is_directory(entry)};
    std::string parent = fs::path(folder).parent_path().string();
    if (parent == folder || examined == searchDepth) return std::nullopt;
    folder = std::move(parent);
  }
}

// The file's text stripped of white space and line ends; absent when it
// cannot be read or is not UTF-8.
std::optional<std::string> readStripped(const std::string& path) {
  const auto text = readUTF8File(path, gitFileLimit);
  if (!text) return std::nullopt;
  return std::string(unicode::trimmed(*text));
}

// The git folder a ".git" file names, relative values taken from the folder
// holding the file; absent when the file is unreadable or names none.
std::optional<std::string> linkedGitFolder(const GitEntry& entry) {
  static constexpr std::string_view prefix = "gitdir:";
  const auto text = readStripped((fs::path(entry.folder) / ".git").string());
  if (!text || !text->starts_with(prefix)) return std::nullopt;
  const std::string value(unicode::trimmed(std::string_view(*text).substr(prefix.size())));
  return value.starts_with('/') ? value : entry.folder + "/" + value;
}

// Codex keeps a run's checkout at .codex/worktrees/<id>/<name>; Claude keeps
// one at <checkout>/.claude/worktrees/<name>. Read from the path alone, for
// work trees that no longer exist.
std::optional<WorkTree> agentWorkTree(const std::string& folder) {
  std::vector<std::string> parts;
  std::string_view rest(folder);
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    if (slash != 0) parts.emplace_back(rest.substr(0, slash));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  const auto joined = [&](std::size_t count) {
    std::string path;
    for (std::size_t i = 0; i < count; ++i) path += "/" + parts[i];
    return path;
  };
  const auto found = std::find(parts.begin(), parts.end(), "worktrees");
  if (found == parts.end() || found == parts.begin()) return std::nullopt;
  const std::size_t i = static_cast<std::size_t>(found - parts.begin());
  const std::size_t after = parts.size() - i - 1;
  if (parts[i - 1] == ".codex" && after >= 2) return WorkTree{joined(i + 3), std::nullopt};
  if (parts[i - 1] == ".claude" && i >= 2 && after >= 1) return WorkTree{joined(i + 2), joined(i - 1)};
  return std::nullopt;
}

}  // namespace

std::optional<std::string> gitBranch(const std::string& folder) {
  static constexpr std::string_view branchPrefix = "ref: refs/heads/";
  const auto entry = findGitEntry(folder);
  if (!entry) return std::nullopt;
  const auto gitFolder = entry->isFolder ? std::optional(entry->folder + "/.git") : linkedGitFolder(*entry);
  if (!gitFolder) return std::nullopt;
  const auto head = readStripped(*gitFolder + "/HEAD");
  if (!head || !head->starts_with(branchPrefix)) return std::nullopt;
  return head->substr(branchPrefix.size());
}

std::optional<WorkTree> workTree(const std::string& folder) {
  static constexpr std::string_view linked = "/.git/worktrees/";
  const auto entry = findGitEntry(folder);
  if (!entry) return agentWorkTree(folder);
  if (entry->isFolder) return WorkTree{entry->folder, std::nullopt};
  const auto gitFolder = linkedGitFolder(*entry);
  if (!gitFolder) return WorkTree{entry->folder, std::nullopt};
  const std::string normal = fs::path(*gitFolder).lexically_normal().string();
  const auto at = normal.find(linked);
  if (at == std::string::npos) return WorkTree{entry->folder, std::nullopt};
  return WorkTree{entry->folder, normal.substr(0, at)};
}

}  // namespace pendrel::AgentOperations
