// GitHub repository links: route JSON, routing, automatic linking, unlinking and pull-request refresh through gh.
#include "core/engine/external/repo_links.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "core/engine/base/error.h"
#include "core/engine/external/git.h"
#include "core/engine/ledger/settings.h"
#include "core/engine/ledger/store.h"
#include "core/engine/base/values.h"
#include "core/platform/unicode.h"

namespace pendrel::GitHub {
namespace {

using namespace std::chrono_literals;

constexpr auto pullRequestTimeout = 35s;

// The linked repository of a project, absent without a link.
std::optional<std::string> linkedRepo(Database& db, const std::string& project) {
  const auto row = db.first("SELECT repo FROM github_projects WHERE project = ?", {project});
  return row ? (*row)[0].stringValue() : std::nullopt;
}

// Printable ASCII that an address may hold unescaped (no blank, quote, angle bracket, brace and the like).
bool isURLCharacter(char c) {
  if (c <= ' ' || c >= 127) return false;
  return std::string_view("\"<>\\^`{|}").find(c) == std::string_view::npos;
}

// True for a well-formed https address on the site host itself (no user, no
// port) whose path, ignoring letter case, is the repository's pull request.
bool isPullRequestAddress(std::string_view url, const std::string& repo, std::int64_t number) {
  if (!std::all_of(url.begin(), url.end(), isURLCharacter)) return false;
  const std::string origin = "https://" + std::string(siteHost);
  if (!url.starts_with(origin + "/")) return false;
  auto path = url.substr(origin.size());
  path = path.substr(0, path.find_first_of("?#"));
  return unicode::lowercased(path) == "/" + repo + "/pull/" + std::to_string(number);
}

// The first line of a failing gh's complaint, or nothing.
std::string firstLine(std::string_view text) {
  const auto trimmed = unicode::trimmed(text);
  return std::string(trimmed.substr(0, trimmed.find_first_of("\r\n")));
}

}  // namespace

JSON routeJSON(const Route& route) {
  JSON::Object routed;
  for (const auto& [number, name] : route.pullRequests) routed.emplace_back(std::to_string(number), name);
  return JSON::object({{"project", JSON::optional(route.project)},
                       {"pull_requests", JSON(std::move(routed))},
                       {"projects", JSON::strings(route.projects)}});
}

JSON routesJSON(Database& db) {
  JSON::Object members;
  for (const auto& [repo, route] : routes(db)) members.emplace_back(repo, routeJSON(route));
  return JSON(std::move(members));
}

JSON setRoute(Database& db, const std::string& project, std::int64_t number, bool remove) {
  if (number < 1 || number > 2147483647) throw EngineError::invalid("Enter a valid pull request number");
  db.beginImmediate();
  const auto repo = linkedRepo(db, project);
  if (!repo) throw EngineError::invalid("Connect a GitHub repository to this project first");
  if (remove) {
    db.execute("DELETE FROM github_pr_routes WHERE repo = ? AND number = ? AND project = ?", {*repo, number, project});
  } else {
    const auto routed = db.first("SELECT project FROM github_pr_routes WHERE repo = ? AND number = ?", {*repo, number});
    if (routed && (*routed)[0] != SQLValue(project)) {
      throw EngineError::conflict("Pull request #" + std::to_string(number) + " is routed to " +
                                  (*routed)[0].stringValue().value_or("") + ". Remove that route first.");
    }
    db.execute("INSERT OR IGNORE INTO github_pr_routes VALUES (?, ?, ?)", {*repo, number, project});
  }
  return JSON::object({{"repo", *repo}, {"number", JSON(number)}, {"project", project}});
}

std::vector<std::pair<std::string, std::string>> autoLink(Database& db,
                                                          const std::optional<std::vector<std::string>>& projects) {
  db.beginImmediate();
  std::set<std::string> linked;
  for (const auto& row : db.query("SELECT repo FROM github_projects")) {
    if (const auto repo = row[0].stringValue()) linked.insert(unicode::lowercased(*repo));
  }

  struct Candidate {
    std::string project;
    std::vector<std::string> repos;
    bool eligible;
  };
  std::vector<Candidate> candidates;
  std::map<std::string, int> namedBy;
  const JSON list = Store::projectList(db);
  for (const JSON& project : *list.arrayValue()) {
    const auto name = project["name"].stringValue();
    if (!name) continue;
    Candidate candidate{*name, {}, false};
    if (const auto* folders = project["folders"].arrayValue()) {
      for (const JSON& folder : *folders) {
        const auto path = folder.stringValue();
        if (!path) continue;
        // The first remote is the origin's repository when the folder has one.
        const auto repos = worktreeRepos(*path);
        if (repos.empty()) continue;
        if (std::find(candidate.repos.begin(), candidate.repos.end(), repos.front()) == candidate.repos.end()) {
          candidate.repos.push_back(repos.front());
        }
      }
    }
    for (const auto& repo : candidate.repos) ++namedBy[repo];
    candidate.eligible = project["github_repo"].stringValue().value_or("").empty() &&
                         !Store::setting(db, autoLinkOffKey(*name));
    candidates.push_back(std::move(candidate));
  }

  std::vector<std::pair<std::string, std::string>> chosen;
  for (const auto& candidate : candidates) {
    if (!candidate.eligible || candidate.repos.size() != 1) continue;
    const auto& repo = candidate.repos.front();
    if (namedBy[repo] != 1 || linked.contains(repo)) continue;
    if (projects && std::find(projects->begin(), projects->end(), candidate.project) == projects->end()) continue;
    chosen.emplace_back(candidate.project, repo);
  }
  for (const auto& [project, repo] : chosen) {
    db.execute("INSERT INTO github_projects (project, repo) VALUES (?, ?)", {project, repo});
  }
  return chosen;
}

void unlink(Database& db, const std::string& project) {
  db.beginImmediate();
  Store::project(db, project);
  Store::clearPullRequests(db, project);
  db.execute("DELETE FROM github_projects WHERE project = ?", {project});
  Store::setSetting(db, autoLinkOffKey(project), "1");
}

JSON refresh(Database& db, const std::string& project, const std::optional<std::string>& repository) {
  Store::project(db, project);
  const auto before = linkedRepo(db, project);
  std::string target;
  if (repository) target = Store::normalizeRepo(*repository);
  else if (before) target = *before;
  else throw EngineError::invalid("Set a GitHub repository for this project first");

  // gh may take half a minute: it runs before any write lock is taken, and
  // the link is checked again once the lock is held.
  const auto rows = pullRequestRows(project, target);

  db.beginImmediate();
  if (linkedRepo(db, project) != before) {
    throw EngineError::conflict("The repository changed while syncing. Reload it and try again.");
  }
  if (repository) Store::setRepo(db, project, target);
  db.execute("DELETE FROM github_prs WHERE project = ?", {project});
  for (const auto& row : rows) db.execute("INSERT INTO github_prs VALUES (?, ?, ?, ?, ?, ?)", row);
  db.execute("UPDATE github_projects SET refreshed_at = ? WHERE project = ?", {Values::nowMillis(), project});
  return JSON::object({{"repo", target}, {"pull_requests", JSON(static_cast<std::int64_t>(rows.size()))}});
}

std::vector<JSON> fetchPullRequests(const std::string& repo) {
  const auto result = gh(ghPath(),
                         {"pr", "list", "--repo", std::string(siteHost) + "/" + repo, "--state", "all", "--limit",
                          "150", "--json", "number,headRefName,title,state,url,isCrossRepository"},
                         pullRequestTimeout);
  if (!result) throw EngineError::invalid("GitHub took too long to respond. Try again.");
  if (result->status != 0) {
    auto line = firstLine(result->error);
    if (line.empty()) line = "Check the repository name and your GitHub CLI session.";
    throw EngineError::invalid("GitHub could not load pull requests. " + line);
  }
  JSON list;
  try {
    list = JSON::parse(result->output);
  } catch (const EngineError&) {
    throw EngineError::invalid("GitHub CLI returned an unreadable result");
  }
  if (list.arrayValue() == nullptr) throw EngineError::invalid("GitHub CLI returned an unreadable result");
  return std::move(*list.mutableArray());
}

std::vector<SQLParameters> pullRequestRows(const std::string& project, const std::string& repo) {
  std::vector<SQLParameters> rows;
  for (const JSON& pull : fetchPullRequests(repo)) {
    const JSON& number = pull["number"];
    const auto url = pull["url"].stringValue();
    if (number.kind() != JSON::Kind::integer || !url) continue;
    // Pull requests from forks name branches of another repository.
    if (pull["isCrossRepository"].boolValue() == true) continue;
    if (!isPullRequestAddress(*url, repo, *number.intValue())) continue;
    rows.push_back({project, *number.intValue(), pull["headRefName"].stringValue().value_or(""),
                    pull["title"].stringValue().value_or(""), pull["state"].stringValue().value_or(""), *url});
  }
  return rows;
}

}  // namespace pendrel::GitHub
