// Tab addresses, GitHub pages and the rules built for them.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/recorder/core/github_page.h"
#include "app/recorder/core/tab_address.h"
#include "core/engine/base/error.h"

namespace pendrel {
namespace {

TEST(TabAddressTest, ParsesIntoTheNormalForm) {
  struct Case {
    const char* text;
    std::optional<TabAddress> address;
    const char* originAndPath;
  };
  const std::vector<Case> cases = {
      {"HTTPS://Example.COM/Docs/Intro?q=1#top", TabAddress{"https", "example.com", 443, "/Docs/Intro"},
       "https://example.com/Docs/Intro"},
      {"http://example.com", TabAddress{"http", "example.com", 80, "/"}, "http://example.com/"},
      {"https://example.com?q=1", TabAddress{"https", "example.com", 443, "/"}, "https://example.com/"},
      {"http://example.com:443/a", TabAddress{"http", "example.com", 443, "/a"}, "http://example.com:443/a"},
      {"https://example.com:443/a", TabAddress{"https", "example.com", 443, "/a"}, "https://example.com/a"},
      {"https://example.com:80/a", TabAddress{"https", "example.com", 80, "/a"}, "https://example.com:80/a"},
      {"http://example.com:8080", TabAddress{"http", "example.com", 8080, "/"}, "http://example.com:8080/"},
      {"https://example.com../x", TabAddress{"https", "example.com", 443, "/x"}, "https://example.com/x"},
      {"https://Ex%C3%A9mple.com/a%20b", TabAddress{"https", "ex%c3%a9mple.com", 443, "/a%20b"},
       "https://ex%c3%a9mple.com/a%20b"},
      {"http://[::1]:3000/app", TabAddress{"http", "[::1]", 3000, "/app"}, "http://[::1]:3000/app"},
      {"https://[2001:DB8::1]/", TabAddress{"https", "[2001:db8::1]", 443, "/"}, "https://[2001:db8::1]/"},
      {"https://.../", std::nullopt, ""},
      {"https:///path", std::nullopt, ""},
      {"https:path", std::nullopt, ""},
      {"ftp://example.com/", std::nullopt, ""},
      {"file:///etc/hosts", std::nullopt, ""},
      {"chrome://settings", std::nullopt, ""},
      {"example.com/docs", std::nullopt, ""},
      {"//example.com/docs", std::nullopt, ""},
      {"https://user@example.com/", std::nullopt, ""},
      {"https://user:secret@example.com/", std::nullopt, ""},
      {"https://:secret@example.com/", std::nullopt, ""},
      {"https://exa mple.com/", std::nullopt, ""},
      {"https://example.com/a b", std::nullopt, ""},
      {"", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const auto address = TabAddress::parse(c.text);
    EXPECT_EQ(address, c.address) << c.text;
    if (address) {
      EXPECT_EQ(address->originAndPath(), c.originAndPath) << c.text;
    }
  }
}

TEST(TabAddressTest, MatchesDomainsAndPrefixes) {
  const TabAddress docs = *TabAddress::parse("https://docs.example.com/guide/intro");
  EXPECT_TRUE(docs.matchesDomain("example.com"));
  EXPECT_TRUE(docs.matchesDomain("docs.example.com"));
  EXPECT_FALSE(docs.matchesDomain("ample.com"));
  EXPECT_FALSE(docs.matchesDomain("Example.com"));
  EXPECT_FALSE(docs.matchesDomain(""));
  EXPECT_TRUE(docs.matchesPrefix("https://docs.example.com/guide"));
  EXPECT_TRUE(docs.matchesPrefix("HTTPS://DOCS.example.com:443/"));
  EXPECT_TRUE(docs.matchesPrefix("https://docs.example.com/guide/intro?x#y"));
  EXPECT_FALSE(docs.matchesPrefix("https://docs.example.com/gui"));
  EXPECT_FALSE(docs.matchesPrefix("https://docs.example.com/guide/intro/more"));
  EXPECT_FALSE(docs.matchesPrefix("http://docs.example.com/guide"));
  EXPECT_FALSE(docs.matchesPrefix("docs.example.com/guide"));
}

const GitHubRoutes routes = {
    {"owner/repo", GitHubRoute{"A", {{"12", "B"}}}},
    {"owner/no-project", GitHubRoute{std::nullopt, {{"12", "B"}}}},
};

TEST(GitHubPageTest, RecognisesRoutedRepositoriesAndPullRequests) {
  struct Case {
    const char* address;
    std::optional<GitHubPage> page;
  };
  const std::vector<Case> cases = {
      {"https://github.com/Owner/Repo/pull/12/files", GitHubPage{"owner/repo", 12}},
      {"https://github.com/owner/repo", GitHubPage{"owner/repo", std::nullopt}},
      {"https://github.com/owner/repo/pull/2147483647", GitHubPage{"owner/repo", 2147483647}},
      {"https://github.com/owner/repo/pull/012", GitHubPage{"owner/repo", std::nullopt}},
      {"https://github.com/owner/repo/pull/0", GitHubPage{"owner/repo", std::nullopt}},
      {"https://github.com/owner/repo/pull/+5", GitHubPage{"owner/repo", std::nullopt}},
      {"https://github.com/owner/repo/pull/2147483648", GitHubPage{"owner/repo", std::nullopt}},
      {"https://github.com/owner/repo/pull/99999999999999999999", GitHubPage{"owner/repo", std::nullopt}},
      {"https://github.com/owner/repo/pull/", GitHubPage{"owner/repo", std::nullopt}},
      {"https://github.com/owner/repo/issues/5", GitHubPage{"owner/repo", std::nullopt}},
      {"https://github.com/owner", std::nullopt},
      {"https://github.com/", std::nullopt},
      {"https://github.com/other/repo", std::nullopt},
      {"http://github.com/owner/repo", std::nullopt},
      {"https://github.com:8443/owner/repo", std::nullopt},
      {"https://gist.github.com/owner/repo", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GitHubPage::fromTab(*TabAddress::parse(c.address), routes), c.page) << c.address;
  }
  EXPECT_EQ(GitHubPage::fromTab(*TabAddress::parse("https://github.com/owner/repo"), {}), std::nullopt);
}

TEST(GitHubPageTest, BuildsTheRuleOfItsRoute) {
  struct Case {
    std::string_view repo;
    std::optional<std::int64_t> number;
    std::optional<std::string> id;
    std::optional<std::string> project;
  };
  const std::vector<Case> cases = {
      {"owner/repo", 12, "github:owner/repo#12", "B"},
      {"owner/repo", 13, "github:owner/repo#13", "A"},
      {"owner/repo", std::nullopt, "github:owner/repo", "A"},
      {"owner/no-project", std::nullopt, std::nullopt, std::nullopt},
      {"owner/no-project", 12, "github:owner/no-project#12", "B"},
      {"owner/no-project", 13, std::nullopt, std::nullopt},
      {"owner/unrouted", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const GitHubPage page{std::string(c.repo), c.number};
    const auto rule = page.match(routes);
    ASSERT_EQ(rule.has_value(), c.id.has_value()) << c.repo;
    if (!rule) continue;
    const std::string key = c.id->substr(std::string("github:").size());
    EXPECT_EQ(*rule, (FocusRule{.id = *c.id, .field = "github", .keyword = key, .project = c.project}));
  }
}

TEST(GitHubPageTest, CodesItsJSON) {
  EXPECT_EQ((GitHubPage{"owner/repo", 12}).toJSON().compactText(), R"({"repo":"owner/repo","number":12})");
  EXPECT_EQ((GitHubPage{"owner/repo", std::nullopt}).toJSON().compactText(), R"({"repo":"owner/repo"})");
  EXPECT_EQ(GitHubPage::fromJSON(JSON::parse(R"({"repo": "o/r", "number": null})")),
            (GitHubPage{"o/r", std::nullopt}));
  EXPECT_EQ(GitHubPage::fromJSON(JSON::parse(R"({"repo": "o/r", "number": 7.0})")), (GitHubPage{"o/r", 7}));
  for (const char* bad : {R"({"number": 1})", R"({"repo": "o/r", "number": 1.5})", R"({"repo": "o/r", "number": "1"})"}) {
    EXPECT_THROW(GitHubPage::fromJSON(JSON::parse(bad)), EngineError) << bad;
  }
}

TEST(GitHubRouteTest, DecodesStrictly) {
  EXPECT_EQ(GitHubRoute::fromJSON(JSON::parse(R"({"project": null, "pull_requests": {}})")), (GitHubRoute{}));
  EXPECT_EQ(GitHubRoute::fromJSON(JSON::parse(R"({"project": "A", "pull_requests": {"12": "B"}})")),
            (GitHubRoute{"A", {{"12", "B"}}}));
  for (const char* bad : {R"({"project": "A"})", R"({"project": "A", "pull_requests": {"12": 3}})",
                          R"({"project": 1, "pull_requests": {}})", R"({"project": "A", "pull_requests": []})"}) {
    EXPECT_THROW(GitHubRoute::fromJSON(JSON::parse(bad)), EngineError) << bad;
  }
}

}  // namespace
}  // namespace pendrel
