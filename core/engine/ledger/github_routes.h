// GitHub routes: the repository links of projects with their routed pull requests, and the repository and pull request of an agent run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/engine/base/json.h"

namespace pendrel::GitHub {

// What the ledger links to one repository.
struct Route {
  // The one project that links the repository; absent when several do.
  std::optional<std::string> project;
  // (number, project) of each routed pull request, in route order.
  std::vector<std::pair<std::int64_t, std::string>> pullRequests;
  // Every project that links the repository, without repeats.
  std::vector<std::string> projects;

  // The project the pull request is routed to; absent for an absent number or
  // an unrouted one (no fall-back to `project`: callers decide that).
  std::optional<std::string> projectForPullRequest(std::optional<std::int64_t> number) const;
};

// (lower-case repository, route) pairs, each repository at the place of the
// alphabetically first project that links it.
using Routes = std::vector<std::pair<std::string, Route>>;
// Stored pull-request objects {"number", "branch", "title", "state", "url"}
// under branchKey(repository, head branch).
using BranchMap = std::unordered_map<std::string, std::vector<JSON>>;

// The repository and pull request an agent run worked on.
struct AgentContext {
  std::optional<std::string> repo;
  std::optional<JSON> pullRequest;
};

Routes routes(Database& db);
// The pull requests of refreshed links, each repository read from its most
// recently refreshed project.
BranchMap linksByBranch(Database& db);
// Repository (empty when absent), U+0000, branch; an absent branch is U+0001,
// which never equals a real branch name.
std::string branchKey(const std::optional<std::string>& repo, const std::optional<std::string>& branch);
// The first of the folder's repositories that some project links (or, for a
// folder without repositories, the first repository the project links), and
// the one stored pull request of that repository whose head is the branch.
AgentContext agentContext(const Routes& routes, const BranchMap& byBranch, const std::vector<std::string>& localRepos,
                          const std::optional<std::string>& project, const std::optional<std::string>& branch);

}  // namespace pendrel::GitHub
