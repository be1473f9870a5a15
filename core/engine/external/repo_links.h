// GitHub repository links of projects: routing, automatic linking, unlinking and refreshing pull requests through gh.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/engine/ledger/github_routes.h"
#include "core/engine/base/json.h"

namespace pendrel::GitHub {

// The route as JSON: {"project": text or null, "pull_requests": {"<number>":
// project, ...} in route order, "projects": [...]}.
JSON routeJSON(const Route& route);
// One member per linked repository, in routes() order, holding its route's JSON.
JSON routesJSON(Database& db);

// Routes pull request `number` of the project's repository to the project, or
// removes that route. Returns {"repo", "number", "project"}.
JSON setRoute(Database& db, const std::string& project, std::int64_t number, bool remove);

// Links every unlinked project whose folders name exactly one repository that
// no other project names and nothing links yet, unless the project opted out.
// With `projects`, only those projects are linked (candidates still count over
// all). Returns the (project, repository) pairs linked.
std::vector<std::pair<std::string, std::string>> autoLink(
    Database& db, const std::optional<std::vector<std::string>>& projects = std::nullopt);

// Drops the project's link, pull requests and routes and keeps it out of automatic linking.
void unlink(Database& db, const std::string& project);

// Loads the repository's pull requests with gh, outside any transaction, then
// replaces the project's stored copy; with `repository`, links it first.
// Returns {"repo", "pull_requests": number stored}.
JSON refresh(Database& db, const std::string& project, const std::optional<std::string>& repository);

// The pull requests gh lists for the repository (up to 150, every state).
std::vector<JSON> fetchPullRequests(const std::string& repo);
// The fetched pull requests of the repository itself, as github_prs rows:
// (project, number, branch, title, state, url).
std::vector<SQLParameters> pullRequestRows(const std::string& project, const std::string& repo);

}  // namespace pendrel::GitHub
