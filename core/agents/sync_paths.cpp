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
  const std::string folder = Log::parentFolder(path);
  auto found = folders_.find(folder);
  if (found == folders_.end()) found = folders_.emplace(folder, Values::resolvedPath(folder)).first;
  return (found->second == "/" ? std::string() : found->second) + "/" + std::string(name);
}

}  // namespace pendrel::Sync
