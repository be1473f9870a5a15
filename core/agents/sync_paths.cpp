// Sync: resolving a listed path from its folder's memoised resolution.
#include "core/agents/sync_paths.h"

#include "core/engine/base/values.h"

namespace pendrel::Sync {

std::string ResolvedFolders::resolved(const std::string& path, const Log::FileStatus& own) {
  const auto slash = path.find_last_of('/');
  const std::string_view name = slash == std::string::npos ? std::string_view() : std::string_view(path).substr(slash + 1);
  // A link, a relative path or a name that walks the tree goes the whole way.
  if (own.link || !path.starts_with('/') || name.empty() || name == "." || name == "..") {
    return Values::resolvedPath(path);
  }
  const std::string& folder = resolvedFolder(Log::parentFolder(path));
  return (folder == "/" ? std::string() : folder) + "/" + std::string(name);
}

const std::string& ResolvedFolders::resolvedFolder(const std::string& folder) {
  if (const auto found = folders_.find(folder); found != folders_.end()) return found->second;
  // A folder is resolved as a file is, from its own parent's resolution: a
  // deep tree then costs one status call per folder, not one per component.
  std::string resolved;
  try {
    resolved = this->resolved(folder, Log::status(folder, false));
  } catch (const Log::FileError&) {
    resolved = Values::resolvedPath(folder);
  }
  return folders_.emplace(folder, std::move(resolved)).first->second;
}

}  // namespace pendrel::Sync
