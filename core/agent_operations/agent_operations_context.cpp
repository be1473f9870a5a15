// AgentOperations: resolve_context, which finds the client, project, task and pull request of a folder.
#include "core/agent_operations/agent_operations.h"
#include "core/engine/external/git.h"
#include "core/engine/ledger/github_routes.h"
#include "core/engine/ledger/store.h"
#include "core/engine/base/values.h"

namespace pendrel::AgentOperations {
namespace {

const std::string_view sharedRepositoryHint =
    "Several projects share this repository. Map the folder to one of them in Quillfen, or route the pull request.";
const std::string_view unmappedHint =
    "No project is mapped to this folder or its repository. Map the folder to a project in Quillfen.";

// The project a folder mapping sends the folder's work to: the deepest mapped
// folder that is the folder itself or holds it.
std::optional<std::string> mappedProject(Database& db, const std::string& folder) {
  for (const auto& row : db.query("SELECT path, project FROM folders ORDER BY length(path) DESC, path")) {
    const std::string* path = row["path"].text();
    if (!path) continue;
    const std::string prefix = path->ends_with('/') ? *path : *path + "/";
    if (*path == folder || folder.starts_with(prefix)) return row["project"].stringValue();
  }
  return std::nullopt;
}

// What decided the project, and with what.
struct Match {
  std::optional<std::string> project;
  std::string by = "none";
  std::optional<std::string> repo;
  bool sharedRepository = false;
};

// The project of the first candidate repository that routes the pull request.
bool matchRoute(Database& db, const std::vector<std::string>& repos, std::int64_t number, Match& match) {
  for (const auto& repo : repos) {
    const auto row = db.first("SELECT project FROM github_pr_routes WHERE repo = ? AND number = ?", {repo, number});
    if (!row) continue;
    match.project = (*row)["project"].stringValue();
    match.by = "pr_route";
    match.repo = repo;
    return true;
  }
  return false;
}

// The project of the first candidate repository that exactly one project links.
void matchRepository(Database& db, const std::vector<std::string>& repos, Match& match) {
  for (const auto& repo : repos) {
    const auto rows = db.query("SELECT DISTINCT project FROM github_projects WHERE repo = ? COLLATE NOCASE", {repo});
    if (rows.size() > 1) match.sharedRepository = true;
    if (rows.size() != 1) continue;
    match.project = rows.front()["project"].stringValue();
    match.by = "repo";
    match.repo = repo;
    return;
  }
}

// The pull request of the project that the number, else the branch, names.
JSON pullRequestRow(Database& db, const std::string& project, std::optional<std::int64_t> number,
                    const std::optional<std::string>& branch) {
  std::optional<Row> row;
  if (number) {
    row = db.first("SELECT number, title, state, url, branch FROM github_prs WHERE project = ? AND number = ?",
                   {project, *number});
  } else if (branch) {
    row = db.first(
        "SELECT number, title, state, url, branch FROM github_prs WHERE project = ? AND branch = ? ORDER BY number "
        "DESC LIMIT 1",
        {project, *branch});
  }
  return row ? row->object() : JSON();
}

}  // namespace

JSON resolveContext(const Params& params, Database& db) {
  const auto folderParam = params.string("folder");
  const auto branchParam = params.string("branch");
  const auto repoParam = params.string("repo");
  std::optional<std::vector<std::string>> givenRepos;
  if (repoParam) givenRepos = std::vector<std::string>{GitHub::repoName(*repoParam)};
  const auto number = params.integer("pull_request");

  const std::string folder = Values::givenPath(folderParam.value_or("."));
  const auto branch = branchParam ? branchParam : gitBranch(folder);
  const std::vector<std::string> repos = givenRepos ? std::move(*givenRepos) : GitHub::worktreeRepos(folder);

  Match match;
  match.repo = repos.empty() ? std::nullopt : std::optional(repos.front());
  std::optional<JSON> link;
  std::optional<std::int64_t> routeNumber = number;
  if (!number && branch) {
    const GitHub::BranchMap links = GitHub::linksByBranch(db);
    for (const auto& repo : repos) {
      const auto group = links.find(GitHub::branchKey(repo, branch));
      if (group == links.end() || group->second.size() != 1) continue;
      link = group->second.front();
      match.repo = repo;
      routeNumber = (*link)["number"].intValue();
      break;
    }
  }
  const bool routed = routeNumber && !repos.empty() && matchRoute(db, repos, *routeNumber, match);
  if (!routed) {
    if (auto project = mappedProject(db, folder)) {
      match.project = std::move(project);
      match.by = "folder";
    } else {
      matchRepository(db, repos, match);
    }
  }

  JSON client, kind, pullRequest;
  if (match.project) {
    if (const auto row = db.first("SELECT client, kind FROM projects WHERE name = ?", {*match.project})) {
      client = (*row)["client"].json();
      kind = (*row)["kind"].json();
    }
    pullRequest = pullRequestRow(db, *match.project, number, branch);
  }
  if (link) pullRequest = std::move(*link);

  JSON result = JSON::object({{"folder", folder},
                              {"branch", JSON::optional(branch)},
                              {"github_repo", JSON::optional(match.repo)},
                              {"client", client},
                              {"project", JSON::optional(match.project)},
                              {"kind", kind},
                              {"billable", kind.stringValue() == "billable"},
                              {"task", JSON::optional(Store::taskFromBranch(branch))},
                              {"pull_request", std::move(pullRequest)},
                              {"matched_by", match.by}});
  if (!match.project) result.set("hint", match.sharedRepository ? sharedRepositoryHint : unmappedHint);
  return result;
}

}  // namespace pendrel::AgentOperations
