// Sync: a listed path's status through its open folder, and its resolution from the folder's memoised one.
#include "core/agents/sync_paths.h"

#include <fcntl.h>
#include <unistd.h>

#include "core/engine/base/values.h"

namespace pendrel::Sync {

ResolvedFolders::~ResolvedFolders() {
  if (openFd_ >= 0) ::close(openFd_);
}

Log::FileStatus ResolvedFolders::ownStatus(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos || slash + 1 == path.size()) return Log::status(path, false);
  const std::string_view folder = slash == 0 ? std::string_view("/") : std::string_view(path).substr(0, slash);
  if (!opened_ || openFolder_ != folder) {
    if (openFd_ >= 0) ::close(openFd_);
    openFolder_ = folder;
    openFd_ = ::open(openFolder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    opened_ = true;
  }
  // A folder that cannot be opened leaves the whole path to report why.
  if (openFd_ < 0) return Log::status(path, false);
  return Log::ownStatusIn(openFd_, path.c_str() + slash + 1, path);
}

std::string ResolvedFolders::resolved(const std::string& path, const Log::FileStatus& own, std::string_view prefix) {
  const auto slash = path.find_last_of('/');
  const std::string_view name = slash == std::string::npos ? std::string_view() : std::string_view(path).substr(slash + 1);
  // A link, a relative path or a name that walks the tree goes the whole way.
  if (own.link || !path.starts_with('/') || name.empty() || name == "." || name == "..") {
    return std::string(prefix) + Values::resolvedPath(path);
  }
  // Files come folder by folder: the last folder is compared before anything is looked up.
  const std::string_view folder = slash == 0 ? std::string_view("/") : std::string_view(path).substr(0, slash);
  if (last_ == nullptr || lastFolder_ != folder) {
    // Resolving a folder resolves its parent through here first, so the memo is set after.
    const std::string* found = &resolvedFolder(std::string(folder));
    lastFolder_ = folder;
    last_ = found;
  }
  std::string resolved;
  resolved.reserve(prefix.size() + last_->size() + 1 + name.size());
  resolved = prefix;
  if (*last_ != "/") resolved += *last_;
  resolved += '/';
  resolved += name;
  return resolved;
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
