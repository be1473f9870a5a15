// GitHub sign-in status, author login and contribution counts through gh's status, configuration and search calls.
#include "core/engine/external/contributions.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/engine/base/day.h"
#include "core/engine/base/error.h"
#include "core/engine/external/git.h"
#include "core/engine/base/time_zones.h"
#include "core/platform/unicode.h"

namespace pendrel::GitHub {
namespace {

using namespace std::chrono_literals;

std::optional<std::string> ghPathIfInstalled() {
  try {
    return ghPath();
  } catch (const EngineError&) {
    return std::nullopt;
  }
}

bool isSetAndNotEmpty(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

bool isLogin(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!allowed) return false;
  }
  return true;
}

// The login that a gh call prints, in lower case; absent for a failed call or
// anything but letters, digits and hyphens.
std::optional<std::string> readLogin(const std::string& path, const std::vector<std::string>& arguments,
                                     std::chrono::duration<double> timeout) {
  const auto result = gh(path, arguments, timeout);
  if (!result || result->status != 0) return std::nullopt;
  const auto login = unicode::trimmed(result->output);
  if (!isLogin(login)) return std::nullopt;
  return unicode::lowercased(login);
}

// An instant as the search syntax takes it: "YYYY-MM-DDTHH:MM:SSZ" in UTC.
std::string utcText(std::int64_t millis) {
  const auto t = TimeZones::calendar(TimeZone::utc()).dateTime(millis);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lldT%02lld:%02lld:%02lldZ", static_cast<long long>(t.year),
                static_cast<long long>(t.month), static_cast<long long>(t.day), static_cast<long long>(t.hour),
                static_cast<long long>(t.minute), static_cast<long long>(t.second));
  return text;
}

// The total of a search, asking for one item only. Absent for a failed call,
// an unreadable answer, or a result the site marks incomplete.
std::optional<std::int64_t> searchCount(const std::string& path, const std::string& endpoint,
                                        const std::string& query) {
  const auto result = gh(path,
                         {"api", "--hostname", std::string(siteHost), "--method", "GET", endpoint, "-f",
                          "q=" + query, "-F", "per_page=1"},
                         12s);
  if (!result || result->status != 0) return std::nullopt;
  JSON answer;
  try {
    answer = JSON::parse(result->output);
  } catch (const EngineError&) {
    return std::nullopt;
  }
  if (answer["incomplete_results"].boolValue() != std::optional<bool>(false)) return std::nullopt;
  const JSON& total = answer["total_count"];
  if (total.kind() != JSON::Kind::integer) return std::nullopt;
  return total.intValue();
}

}  // namespace

JSON authStatus() {
  const auto path = ghPathIfInstalled();
  if (!path) return JSON::object({{"status", "missing"}});
  const auto status = gh(*path, {"auth", "status", "--hostname", std::string(siteHost)}, 15s);
  if (!status) return JSON::object({{"status", "unavailable"}});
  if (status->status != 0) return JSON::object({{"status", "unverified"}});
  std::optional<std::string> login;
  if (const auto user = gh(*path, {"api", "user", "--jq", ".login"}, 15s); user && user->status == 0) {
    const auto trimmed = unicode::trimmed(user->output);
    if (!trimmed.empty()) login = std::string(trimmed);
  }
  return JSON::object({{"status", "connected"}, {"login", JSON::optional(login)}});
}

std::future<std::optional<std::string>> contributionAuthor() {
  return std::async(std::launch::async, []() -> std::optional<std::string> {
    const auto path = ghPathIfInstalled();
    if (!path) return std::nullopt;
    const std::string host(siteHost);
    // The configured user answers at once, but a token in the environment
    // may belong to someone else; only the site knows whose it is.
    if (!isSetAndNotEmpty("GH_TOKEN") && !isSetAndNotEmpty("GITHUB_TOKEN")) {
      if (auto login = readLogin(*path, {"config", "get", "user", "--host", host}, 2s)) return login;
    }
    return readLogin(*path, {"api", "--hostname", host, "user", "--jq", ".login"}, 10s);
  });
}

std::future<std::optional<ContributionCounts>> contributionCounts(std::string repo, std::string author,
                                                                  std::string start, std::string end,
                                                                  std::string timezone) {
  return std::async(std::launch::async, [=]() -> std::optional<ContributionCounts> {
    std::string name;
    std::string path;
    std::optional<TimeZone> zone;
    Day first;
    Day last;
    try {
      name = repoName(repo);
      path = ghPath();
      zone = TimeZone::named(timezone);
      if (!zone) return std::nullopt;
      first = Day::parse(start);
      last = Day::parse(end);
    } catch (const EngineError&) {
      return std::nullopt;
    }
    if (!(first < last)) return std::nullopt;

    // The end day is excluded: the range stops one second before its midnight.
    const std::string range = utcText(first.midnight(*zone)) + ".." + utcText(last.midnight(*zone) - 1000);
    const std::string base = "repo:" + name + " author:" + author;
    auto commits =
        std::async(std::launch::async, searchCount, path, "search/commits", base + " author-date:" + range);
    const auto pullRequests = searchCount(path, "search/issues", base + " is:pr created:" + range);
    return ContributionCounts{commits.get(), pullRequests};
  });
}

}  // namespace pendrel::GitHub
