// GitHubPage and GitHubRoute: repository pages in a browser tab and the routes that assign them.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/recorder/core/focus_rule.h"
#include "app/recorder/core/tab_address.h"
#include "core/engine/base/json.h"

namespace pendrel {

// Where a repository's pages go: to the route's project, or for a routed
// pull request (keyed by its number in decimal) to that request's project.
struct GitHubRoute {
  std::optional<std::string> project;
  std::map<std::string, std::string> pullRequests;

  friend bool operator==(const GitHubRoute&, const GitHubRoute&) = default;

  // "project" optional, "pull_requests" required. Throws EngineError::invalid.
  static GitHubRoute fromJSON(const JSON& json);
};

// Routes by repository key ("owner/repo", lower case), looked up exactly.
using GitHubRoutes = std::map<std::string, GitHubRoute>;

// A routed repository shown in a tab: the repository itself, or one of its pull requests.
struct GitHubPage {
  // The web host whose repository pages the recorder recognises.
  static constexpr std::string_view webHost = "github.com";

  std::string repo;
  std::optional<std::int64_t> number;

  friend bool operator==(const GitHubPage&, const GitHubPage&) = default;

  // The page shown by an https tab on the web host whose repository has a
  // route; nothing otherwise. A pull request's number counts only when it is
  // written canonically (no sign, no leading zero) and lies in 1..2147483647.
  static std::optional<GitHubPage> fromTab(const TabAddress& tab, const GitHubRoutes& routes);
  // The rule that assigns the page: id "github:" + key, field "github",
  // keyword the key ("owner/repo", or "owner/repo#12" for a pull request);
  // nothing when the route gives the page no project.
  std::optional<FocusRule> match(const GitHubRoutes& routes) const;

  // {"repo"} and "number" when present.
  JSON toJSON() const;
  // "repo" required, "number" an optional integer. Throws EngineError::invalid.
  static GitHubPage fromJSON(const JSON& json);
};

}  // namespace pendrel
