// Sign-in status, the contribution author and contribution counts, against a fake gh.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/engine/external/contributions.h"
#include "tests/support/fake_gh.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::FakeGh;
using test::ScopedVariable;
using test::TempFolder;
using Calls = std::vector<std::vector<std::string>>;

const std::vector<std::string> authCall = {"auth", "status", "--hostname", "github.com"};
const std::vector<std::string> userCall = {"api", "user", "--jq", ".login"};
const std::vector<std::string> configCall = {"config", "get", "user", "--host", "github.com"};
const std::vector<std::string> networkCall = {"api", "--hostname", "github.com", "user", "--jq", ".login"};

bool ghInstalledOutsidePath() {
  return std::filesystem::exists("/home/linuxbrew/.linuxbrew/bin/gh") ||
         std::filesystem::exists("/usr/local/bin/gh");
}

TEST(GitHubAuthStatusTest, StatusWords) {
  struct Case {
    std::string label;
    std::optional<FakeGh::Answer> status;  // absent: no answer, so gh fails with 97
    std::optional<FakeGh::Answer> user;
    JSON expected;
    Calls calls;
  };
  const Case cases[] = {
      {"signed in", FakeGh::Answer{"Logged in\n"}, FakeGh::Answer{" Octo-Cat \n"},
       JSON::object({{"status", "connected"}, {"login", "Octo-Cat"}}), {authCall, userCall}},
      {"login not readable", FakeGh::Answer{""}, FakeGh::Answer{"", 1, "HTTP 401"},
       JSON::object({{"status", "connected"}, {"login", nullptr}}), {authCall, userCall}},
      {"login blank", FakeGh::Answer{""}, FakeGh::Answer{" \n\t\n"},
       JSON::object({{"status", "connected"}, {"login", nullptr}}), {authCall, userCall}},
      {"not signed in", FakeGh::Answer{"", 1, "You are not logged into any GitHub hosts."}, std::nullopt,
       JSON::object({{"status", "unverified"}}), {authCall}},
  };
  for (const auto& c : cases) {
    FakeGh fake;
    if (c.status) fake.answer(authCall, *c.status);
    if (c.user) fake.answer(userCall, *c.user);
    EXPECT_EQ(GitHub::authStatus(), c.expected) << c.label;
    EXPECT_EQ(fake.calls(), c.calls) << c.label;
  }
}

TEST(GitHubAuthStatusTest, MissingAndUnavailableGh) {
  TempFolder folder;
  folder.write("broken/gh", "#!/nonexistent/interpreter\n", 0755);
  {
    ScopedVariable path("PATH", folder / "broken");
    EXPECT_EQ(GitHub::authStatus(), JSON::object({{"status", "unavailable"}}));
  }
  if (ghInstalledOutsidePath()) GTEST_SKIP() << "gh is installed in a fixed location";
  ScopedVariable path("PATH", folder / "nothing");
  EXPECT_EQ(GitHub::authStatus(), JSON::object({{"status", "missing"}}));
}

TEST(GitHubContributionAuthorTest, ConfigurationFirstUnlessATokenIsSet) {
  struct Case {
    std::string label;
    std::optional<std::string> ghToken;
    std::optional<std::string> githubToken;
    std::optional<FakeGh::Answer> config;
    std::optional<FakeGh::Answer> network;
    std::optional<std::string> login;
    Calls calls;
  };
  const Case cases[] = {
      {"configured user, trimmed and lower-cased", std::nullopt, std::nullopt, FakeGh::Answer{"Octo-Cat\n"},
       std::nullopt, "octo-cat", {configCall}},
      {"empty tokens count as unset", "", "", FakeGh::Answer{"octo\n"}, std::nullopt, "octo", {configCall}},
      {"GH_TOKEN skips the configuration", "t0ken", std::nullopt, FakeGh::Answer{"config-user"},
       FakeGh::Answer{"Net-User\n"}, "net-user", {networkCall}},
      {"GITHUB_TOKEN skips the configuration", std::nullopt, "t0ken", FakeGh::Answer{"config-user"},
       FakeGh::Answer{"net"}, "net", {networkCall}},
      {"a configured name with a dot is not a login", std::nullopt, std::nullopt, FakeGh::Answer{"octo.cat\n"},
       FakeGh::Answer{"octo"}, "octo", {configCall, networkCall}},
      {"a configured name with an underscore", std::nullopt, std::nullopt, FakeGh::Answer{"octo_cat"},
       FakeGh::Answer{"octo"}, "octo", {configCall, networkCall}},
      {"a configured name with a blank", std::nullopt, std::nullopt, FakeGh::Answer{"octo cat"},
       FakeGh::Answer{"octo"}, "octo", {configCall, networkCall}},
      {"no configured user", std::nullopt, std::nullopt, FakeGh::Answer{"", 1}, FakeGh::Answer{"octo"}, "octo",
       {configCall, networkCall}},
      {"nothing readable anywhere", std::nullopt, std::nullopt, FakeGh::Answer{""},
       FakeGh::Answer{"<html>", 0}, std::nullopt, {configCall, networkCall}},
      {"the site fails", "t0ken", std::nullopt, std::nullopt, FakeGh::Answer{"octo", 1}, std::nullopt,
       {networkCall}},
  };
  for (const auto& c : cases) {
    FakeGh fake;
    ScopedVariable ghToken("GH_TOKEN", c.ghToken);
    ScopedVariable githubToken("GITHUB_TOKEN", c.githubToken);
    if (c.config) fake.answer(configCall, *c.config);
    if (c.network) fake.answer(networkCall, *c.network);
    EXPECT_EQ(GitHub::contributionAuthor().get(), c.login) << c.label;
    EXPECT_EQ(fake.calls(), c.calls) << c.label;
  }
}

TEST(GitHubContributionAuthorTest, AuthorAndCountsAbsentWithoutGh) {
  if (ghInstalledOutsidePath()) GTEST_SKIP() << "gh is installed in a fixed location";
  TempFolder folder;
  ScopedVariable path("PATH", folder.path());
  EXPECT_EQ(GitHub::contributionAuthor().get(), std::nullopt);
  EXPECT_EQ(GitHub::contributionCounts("o/r", "a", "2024-01-01", "2024-01-02", "UTC").get(), std::nullopt);
}

std::vector<std::string> searchCall(const std::string& endpoint, const std::string& query) {
  return {"api", "--hostname", "github.com", "--method", "GET", endpoint, "-f", "q=" + query, "-F", "per_page=1"};
}

Calls sorted(Calls calls) {
  std::sort(calls.begin(), calls.end());
  return calls;
}

TEST(GitHubContributionCountsTest, SearchesCommitsAndPullRequestsOverLocalDays) {
  struct Case {
    std::string zone;
    std::string start;
    std::string end;
    std::string range;
  };
  const Case cases[] = {
      // East of UTC: the first local midnight lies on the previous UTC day; the
      // end day's midnight has moved to summer time.
      {"Europe/Berlin", "2024-03-01", "2024-04-01", "2024-02-29T23:00:00Z..2024-03-31T21:59:59Z"},
      {"America/Los_Angeles", "2023-12-31", "2024-01-01", "2023-12-31T08:00:00Z..2024-01-01T07:59:59Z"},
      {"UTC", "2024-01-01", "2024-01-03", "2024-01-01T00:00:00Z..2024-01-02T23:59:59Z"},
      {"Asia/Kolkata", "2024-06-10", "2024-06-11", "2024-06-09T18:30:00Z..2024-06-10T18:29:59Z"},
  };
  for (const auto& c : cases) {
    FakeGh fake;
    const auto commits = searchCall("search/commits", "repo:owner/repo author:Octo author-date:" + c.range);
    const auto pulls = searchCall("search/issues", "repo:owner/repo author:Octo is:pr created:" + c.range);
    fake.answer(commits, {R"({"total_count": 12, "incomplete_results": false, "items": [{"sha": "a"}]})"});
    fake.answer(pulls, {R"({"incomplete_results": false, "total_count": 0, "items": []})"});
    const auto counts = GitHub::contributionCounts("Owner/Repo.git", "Octo", c.start, c.end, c.zone).get();
    ASSERT_TRUE(counts.has_value()) << c.zone;
    EXPECT_EQ(counts->commits, 12) << c.zone;
    EXPECT_EQ(counts->pullRequests, 0) << c.zone;
    EXPECT_EQ(sorted(fake.calls()), sorted({commits, pulls})) << c.zone;
  }
}

TEST(GitHubContributionCountsTest, EachCountNeedsACompleteReadableAnswer) {
  const std::string range = "2024-01-01T00:00:00Z..2024-01-01T23:59:59Z";
  const auto commits = searchCall("search/commits", "repo:o/r author:a author-date:" + range);
  const auto pulls = searchCall("search/issues", "repo:o/r author:a is:pr created:" + range);
  const std::string good = R"({"total_count": 7, "incomplete_results": false})";
  struct Case {
    std::string label;
    FakeGh::Answer answer;
  };
  const Case cases[] = {
      {"incomplete", {R"({"total_count": 7, "incomplete_results": true})"}},
      {"completeness not stated", {R"({"total_count": 7})"}},
      {"completeness not a boolean", {R"({"total_count": 7, "incomplete_results": 0})"}},
      {"count not an integer", {R"({"total_count": 7.0, "incomplete_results": false})"}},
      {"count missing", {R"({"incomplete_results": false})"}},
      {"not JSON", {"<html>rate limited</html>"}},
      {"not an object", {"[7]"}},
      {"gh failed", {good, 1, "HTTP 422"}},
  };
  for (const auto& c : cases) {
    for (const bool commitsFail : {true, false}) {
      FakeGh fake;
      fake.answer(commits, commitsFail ? c.answer : FakeGh::Answer{good});
      fake.answer(pulls, commitsFail ? FakeGh::Answer{good} : c.answer);
      const auto counts = GitHub::contributionCounts("o/r", "a", "2024-01-01", "2024-01-02", "UTC").get();
      ASSERT_TRUE(counts.has_value()) << c.label;
      EXPECT_EQ(counts->commits, commitsFail ? std::nullopt : std::optional<std::int64_t>(7)) << c.label;
      EXPECT_EQ(counts->pullRequests, commitsFail ? std::optional<std::int64_t>(7) : std::nullopt) << c.label;
    }
  }
}

TEST(GitHubContributionCountsTest, InvalidRequestsAskNothing) {
  struct Case {
    std::string repo;
    std::string start;
    std::string end;
    std::string zone;
  };
  const Case cases[] = {
      {"o/r", "2024-01-02", "2024-01-02", "UTC"},   // empty range
      {"o/r", "2024-01-03", "2024-01-02", "UTC"},   // reversed
      {"o/r", "2024-01-01", "2024-01-02", "Mars/Base"},
      {"o/r", "2024-01-01", "2024-01-02", ""},
      {"o/r", "2024-02-30", "2024-03-02", "UTC"},
      {"o/r", "2024-01-01", "2024-1-02", "UTC"},
      {"o/r/x", "2024-01-01", "2024-01-02", "UTC"},
      {" o/r", "2024-01-01", "2024-01-02", "UTC"},
  };
  FakeGh fake;
  for (const auto& c : cases) {
    EXPECT_EQ(GitHub::contributionCounts(c.repo, "a", c.start, c.end, c.zone).get(), std::nullopt)
        << c.repo << " " << c.start << " " << c.end << " " << c.zone;
  }
  EXPECT_EQ(fake.calls(), Calls{});
}

}  // namespace
}  // namespace pendrel
