// Real git repositories in temporary folders, built with the system's git for the repository tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/platform/process.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

// Runs git in `folder` with a fixed identity and no inherited GIT_* variables;
// the command must succeed. Returns its standard output.
inline std::string gitIn(const std::string& folder, const std::vector<std::string>& arguments) {
  Process::Request request;
  request.program = "/usr/bin/git";
  request.arguments = {"-C", folder, "-c", "user.name=Test", "-c", "user.email=test@example.invalid",
                       "-c", "init.defaultBranch=main", "-c", "protocol.file.allow=always"};
  request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
  request.environment.removePrefix("GIT_");
  const auto result = Process::run(request);
  EXPECT_EQ(result.status, 0) << "git " << arguments.front() << ": " << result.error;
  return result.output;
}

// A new repository at folder/name, optionally with one empty commit.
inline std::string makeRepo(const TempFolder& folder, const std::string& name, bool withCommit = true) {
  const std::string path = folder / name;
  gitIn(folder.path(), {"init", "-q", path});
  if (withCommit) gitIn(path, {"commit", "-q", "--allow-empty", "-m", "first"});
  return path;
}

// The full commit name HEAD points at.
inline std::string headOf(const std::string& repo) {
  std::string name = gitIn(repo, {"rev-parse", "HEAD"});
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

}  // namespace pendrel::test
