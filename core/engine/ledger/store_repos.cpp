// Store: the GitHub repository a project links to, and the pull requests kept with the link.
#include "core/engine/ledger/github_names.h"
#include "core/engine/ledger/store.h"
#include "core/engine/base/text.h"
#include "core/platform/unicode.h"

namespace pendrel::Store {

std::string normalizeRepo(std::string_view text) {
  std::string repo = pythonStripped(text);
  const std::string address = "https://" + std::string(GitHub::siteHost) + "/";
  // Only ASCII letters lower-case into the prefix's letters, so a match
  // covers exactly its length of the stripped text.
  if (unicode::lowercased(repo).starts_with(address)) repo.erase(0, address.size());
  return GitHub::repoName(repo);
}

std::string setRepo(Database& db, std::string_view project, std::string_view repo) {
  db.beginImmediate();
  Store::project(db, project);
  std::string name = normalizeRepo(repo);
  const auto stored = db.first("SELECT repo FROM github_projects WHERE project = ?", {project});
  if (stored) {
    if (const auto current = (*stored)[0].stringValue();
        current && unicode::lowercased(*current) == unicode::lowercased(name)) {
      return name;
    }
  }
  // An explicit link ends an earlier choice to keep the project from automatic linking.
  db.execute("DELETE FROM settings WHERE key = ?", {GitHub::autoLinkOffKey(project)});
  clearPullRequests(db, project);
  db.execute(
      "INSERT INTO github_projects (project, repo) VALUES (?, ?) ON CONFLICT(project) DO UPDATE SET repo = "
      "excluded.repo, refreshed_at = NULL",
      {project, name});
  return name;
}

void clearPullRequests(Database& db, std::string_view project) {
  db.execute("DELETE FROM github_pr_routes WHERE project = ?", {project});
  db.execute("DELETE FROM github_prs WHERE project = ?", {project});
}

}  // namespace pendrel::Store
