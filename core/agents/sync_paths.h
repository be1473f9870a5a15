// Sync: the resolved form of listed paths, each folder resolved once per import.
#pragma once

#include <string>
#include <unordered_map>

#include "core/agents/log_files.h"

namespace pendrel::Sync {

// The folders one import has resolved. Thousands of files share a handful of
// folders, so a file costs only the status call that says its own name is no
// link, and a folder one more. Used by one thread.
class ResolvedFolders {
 public:
  // Values::resolvedPath(path), given the path's own status taken without
  // following links: the folder from memory, then the name as it is.
  std::string resolved(const std::string& path, const Log::FileStatus& own);

 private:
  // Values::resolvedPath(folder), remembered.
  const std::string& resolvedFolder(const std::string& folder);

  std::unordered_map<std::string, std::string> folders_;
};

}  // namespace pendrel::Sync
