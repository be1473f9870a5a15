// Sync: the resolved form and own status of listed paths, each folder resolved once per import.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "core/agents/log_files.h"

namespace pendrel::Sync {

// The folders one import has resolved. Thousands of files share a handful of
// folders, so a file costs only the status call that says its own name is no
// link, and a folder one more; that call names the file within its folder,
// held open, so the kernel need not walk the whole path again. Used by one
// thread (the checking threads of an import have one each).
class ResolvedFolders {
 public:
  ResolvedFolders() = default;
  ~ResolvedFolders();
  ResolvedFolders(const ResolvedFolders&) = delete;
  ResolvedFolders& operator=(const ResolvedFolders&) = delete;

  // Log::status(path, false), through the path's folder held open while its
  // files come one after another.
  Log::FileStatus ownStatus(const std::string& path);
  // Values::resolvedPath(path) after `prefix`, given the path's own status
  // taken without following links: the folder from memory, then the name as it is.
  std::string resolved(const std::string& path, const Log::FileStatus& own, std::string_view prefix = {});

 private:
  // Values::resolvedPath(folder), remembered.
  const std::string& resolvedFolder(const std::string& folder);

  std::unordered_map<std::string, std::string> folders_;
  // The folder of the last file and its resolution (a value of folders_).
  std::string lastFolder_;
  const std::string* last_ = nullptr;
  // The folder held open for status calls, -1 when it could not be opened.
  std::string openFolder_;
  int openFd_ = -1;
  bool opened_ = false;
};

}  // namespace pendrel::Sync
