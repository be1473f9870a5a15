// GitHub: the remotes and HEAD commit of working folders, and the git and gh runners.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/ledger/github_names.h"

namespace pendrel::GitHub {

struct GitResult {
  int status = 0;
  std::string output;
};

// Runs /usr/bin/git with the arguments (callers pass read-only commands only)
// and returns its status and raw standard output. The child gets this
// process's environment without any GIT_* variable and is killed after 2
// seconds, or past 1 MiB of output (Process's default limit, far more than
// the queries print). Absent when git could not start or was stopped.
// Never throws.
std::optional<GitResult> git(const std::vector<std::string>& arguments);

struct GhResult {
  int status = 0;
  std::string output;  // UTF-8, ill-formed bytes replaced by U+FFFD
  std::string error;
};

// Runs the gh at `path` with GH_PROMPT_DISABLED=1. A gh still running at the
// time-out is stopped and reaped. Absent when it failed to start or did not
// finish in time. One that prints more than 8 MiB is stopped too, and gives
// status 1 with an error that says so. Never throws.
std::optional<GhResult> gh(const std::string& path, const std::vector<std::string>& arguments,
                           std::chrono::duration<double> timeout);

// The first executable gh on PATH or in the usual install folders; throws
// EngineError::invalid "Install GitHub CLI and sign in with gh auth login".
std::string ghPath();

// The repositories of the folder's "origin" and "upstream" remotes on the
// site host, in that order (equal names kept twice). Empty for a folder that
// is missing, no repository, or slow.
std::vector<std::string> worktreeRepos(const std::string& folder);

// The folder's 40-digit lower-case HEAD commit, or absent.
std::optional<std::string> headCommit(const std::string& folder);

}  // namespace pendrel::GitHub
