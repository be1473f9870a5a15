// GitHub routes: reading links and routes, pull requests by branch, and the context of an agent run.
#include "core/engine/ledger/github_routes.h"

#include <algorithm>
#include <unordered_set>

#include "core/platform/unicode.h"

namespace pendrel::GitHub {

std::optional<std::string> Route::projectForPullRequest(std::optional<std::int64_t> number) const {
  if (!number) return std::nullopt;
  for (const auto& [routed, owner] : pullRequests) {
    if (routed == *number) return owner;
  }
  return std::nullopt;
}

Routes routes(Database& db) {
  Routes list;
  for (const auto& row : db.query(
           "SELECT link.repo, link.project, route.number FROM github_projects AS link LEFT JOIN github_pr_routes "
           "AS route ON route.project = link.project AND route.repo = link.repo ORDER BY link.project, "
           "route.number")) {
    const std::string* repo = row["repo"].text();
    const std::string* project = row["project"].text();
    if (!repo || !project) continue;
    const std::string key = unicode::lowercased(*repo);
    auto found = std::find_if(list.begin(), list.end(), [&](const auto& pair) { return pair.first == key; });
    if (found == list.end()) found = list.insert(list.end(), {key, Route{*project, {}, {}}});
    Route& route = found->second;
    if (std::find(route.projects.begin(), route.projects.end(), *project) == route.projects.end()) {
      route.projects.push_back(*project);
    }
    if (row["number"].kind() == SQLValue::Kind::integer) {
      const std::int64_t number = *row["number"].intValue();
      auto routed = std::find_if(route.pullRequests.begin(), route.pullRequests.end(),
                                 [&](const auto& pair) { return pair.first == number; });
      if (routed != route.pullRequests.end()) routed->second = *project;
      else route.pullRequests.emplace_back(number, *project);
    }
    if (route.projects.size() > 1) route.project.reset();
  }
  return list;
}

BranchMap linksByBranch(Database& db) {
  BranchMap map;
  std::unordered_set<std::string> seen;
  for (const auto& link : db.query(
           "SELECT repo, project FROM github_projects WHERE refreshed_at IS NOT NULL ORDER BY refreshed_at DESC, "
           "project")) {
    const std::string* repo = link["repo"].text();
    const std::string* project = link["project"].text();
    if (!repo || !project) continue;
    const std::string key = unicode::lowercased(*repo);
    if (!seen.insert(key).second) continue;
    for (const auto& row :
         db.query("SELECT number, branch, title, state, url FROM github_prs WHERE project = ?", {*project})) {
      map[branchKey(key, row["branch"].stringValue())].push_back(row.object());
    }
  }
  return map;
}

std::string branchKey(const std::optional<std::string>& repo, const std::optional<std::string>& branch) {
  std::string key = repo.value_or("");
  key.push_back('\0');
  key += branch.value_or(std::string(1, '\x01'));
  return key;
}

AgentContext agentContext(const Routes& routes, const BranchMap& byBranch, const std::vector<std::string>& localRepos,
                          const std::optional<std::string>& project, const std::optional<std::string>& branch) {
  std::optional<std::string> repo;
  if (!localRepos.empty()) {
    for (const auto& local : localRepos) {
      if (std::any_of(routes.begin(), routes.end(), [&](const auto& pair) { return pair.first == local; })) {
        repo = local;
        break;
      }
    }
  } else if (project) {
    for (const auto& [name, route] : routes) {
      if (std::find(route.projects.begin(), route.projects.end(), *project) != route.projects.end()) {
        repo = name;
        break;
      }
    }
  }
  if (!repo) return {};
  const auto found = byBranch.find(branchKey(repo, branch));
  if (found == byBranch.end() || found->second.size() != 1) return {repo, std::nullopt};
  return {repo, found->second.front()};
}

}  // namespace pendrel::GitHub
