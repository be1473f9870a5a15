// GitHubPage and GitHubRoute: recognising routed pages and building their rules.
#include "app/recorder/core/github_page.h"

#include <vector>

#include "app/recorder/core/json_members.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace {

constexpr std::int64_t largestNumber = 2147483647;

std::vector<std::string_view> pieces(std::string_view path) {
  std::vector<std::string_view> split;
  path.remove_prefix(std::min<std::size_t>(1, path.size()));
  for (std::size_t slash; (slash = path.find('/')) != std::string_view::npos; path.remove_prefix(slash + 1)) {
    split.push_back(path.substr(0, slash));
  }
  split.push_back(path);
  return split;
}

// A pull-request number as the site writes it: decimal digits without a leading zero, within range.
std::optional<std::int64_t> pullNumber(std::string_view text) {
  if (text.empty() || text.size() > 10 || text.front() == '0') return std::nullopt;
  std::int64_t number = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + (digit - '0');
  }
  if (number > largestNumber) return std::nullopt;
  return number;
}

}  // namespace

GitHubRoute GitHubRoute::fromJSON(const JSON& json) {
  JSONMembers::object(json, "A GitHub route");
  return {JSONMembers::optionalString(json, "project"), JSONMembers::stringMap(json, "pull_requests")};
}

std::optional<GitHubPage> GitHubPage::fromTab(const TabAddress& tab, const GitHubRoutes& routes) {
  if (tab.host != webHost || tab.scheme != "https" || tab.port != 443) return std::nullopt;
  const std::vector<std::string_view> parts = pieces(tab.path);
  if (parts.size() < 2) return std::nullopt;
  GitHubPage page{unicode::lowercased(std::string(parts[0]) + "/" + std::string(parts[1])), std::nullopt};
  if (!routes.contains(page.repo)) return std::nullopt;
  if (parts.size() > 3 && parts[2] == "pull" && !parts[3].empty()) page.number = pullNumber(parts[3]);
  return page;
}

std::optional<FocusRule> GitHubPage::match(const GitHubRoutes& routes) const {
  const auto route = routes.find(repo);
  if (route == routes.end()) return std::nullopt;
  std::optional<std::string> project = route->second.project;
  std::string key = repo;
  if (number) {
    const std::string decimal = std::to_string(*number);
    if (const auto routed = route->second.pullRequests.find(decimal); routed != route->second.pullRequests.end()) {
      project = routed->second;
    }
    key += "#" + decimal;
  }
  if (!project) return std::nullopt;
  FocusRule rule{"github:" + key, "github", key};
  rule.project = std::move(project);
  return rule;
}

JSON GitHubPage::toJSON() const {
  JSON json = JSON::object({{"repo", repo}});
  if (number) json.set("number", JSON(static_cast<long long>(*number)));
  return json;
}

GitHubPage GitHubPage::fromJSON(const JSON& json) {
  JSONMembers::object(json, "A GitHub page");
  return {JSONMembers::string(json, "repo"), JSONMembers::optionalInteger(json, "number")};
}

}  // namespace pendrel
