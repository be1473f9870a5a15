// The later of an entry's fetches, and where gh keeps its account file.
#include "app/ui/menubar/core/github_contribution_records.h"

#include <algorithm>
#include <cstdlib>

#include "core/platform/folders.h"

namespace pendrel::GitHubContributions {

namespace {

std::optional<std::string> setAndNotEmpty(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::string ghFolder() {
  if (auto folder = setAndNotEmpty("GH_CONFIG_DIR")) return *folder;
  if (auto config = setAndNotEmpty("XDG_CONFIG_HOME")) return joinPath(*config, "gh");
  return joinPath(homeFolder(), ".config/gh");
}

}  // namespace

Moment Entry::lastUpdated() const {
  const Moment commitTime = commits ? commits->fetchedAt : distantPast;
  const Moment pullRequestTime = pullRequests ? pullRequests->fetchedAt : distantPast;
  return std::max(commitTime, pullRequestTime);
}

AuthSource AuthSource::current() {
  AuthSource source;
  source.path = joinPath(ghFolder(), "hosts.yml");
  source.version = LedgerSnapshots::FileVersion::of(source.path);
  return source;
}

}  // namespace pendrel::GitHubContributions
