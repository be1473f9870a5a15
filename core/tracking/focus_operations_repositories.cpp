// FocusOperations repository rows: GitHub sign-in, repository links, pull requests and their routes.
#include <optional>
#include <string>
#include <vector>

#include "core/engine/external/contributions.h"
#include "core/engine/base/error.h"
#include "core/engine/external/repo_links.h"
#include "core/engine/base/params.h"
#include "core/engine/ledger/store.h"
#include "core/tracking/focus_operations_rows.h"

namespace pendrel::FocusOperations {
namespace {

JSON githubStatus(const JSON&, Database&, const OperationContext&) { return GitHub::authStatus(); }

JSON linkRepository(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  return JSON::object({{"repo", Store::setRepo(db, params.required("project"), params.required("repo"))}});
}

JSON linkFolderRepositories(const JSON& json, Database& db, const OperationContext&) {
  std::optional<std::vector<std::string>> projects;
  if (auto project = Params{json}.string("project")) projects = std::vector<std::string>{std::move(*project)};
  JSON::Array links;
  for (const auto& [project, repo] : GitHub::autoLink(db, projects)) {
    links.push_back(JSON::object({{"project", project}, {"repo", repo}}));
  }
  return JSON(std::move(links));
}

JSON refreshPullRequests(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  return GitHub::refresh(db, params.required("project"), params.string("repo"));
}

JSON unlinkRepository(const JSON& json, Database& db, const OperationContext&) {
  GitHub::unlink(db, Params{json}.required("project"));
  return JSON();
}

JSON routePullRequest(const JSON& json, Database& db, const OperationContext&) {
  const Params params{json};
  const auto number = params.integer("number");
  if (!number) throw EngineError::invalid("number is required");
  return GitHub::setRoute(db, params.required("project"), *number, params.boolean("remove"));
}

}  // namespace

std::vector<EngineOperation> repositoryOperations() {
  return {
      {"github_status", "Whether the GitHub CLI is installed and signed in.", Effect::read, githubStatus},
      {"link_repository", "Link a GitHub repository to a project.", Effect::config, linkRepository},
      {"link_folder_repositories", "Link unlinked projects to the GitHub repository their folders' git remotes name.",
       Effect::config, linkFolderRepositories},
      {"refresh_pull_requests", "Load a project's pull requests from GitHub.", Effect::external, refreshPullRequests},
      {"unlink_repository", "Remove a project's repository link and its pull requests.", Effect::guarded,
       unlinkRepository},
      {"route_pull_request", "Route a pull request to a project.", Effect::config, routePullRequest},
  };
}

}  // namespace pendrel::FocusOperations
