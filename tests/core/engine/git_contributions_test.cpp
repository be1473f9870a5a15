// Sign-in status, the contribution author and contribution counts, against a fake gh.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/engine/contributions.h"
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

TEST(GitHubContributionAuthorTest, AbsentWithoutGh) {
  if (ghInstalledOutsidePath()) GTEST_SKIP() << "gh is installed in a fixed location";
  TempFolder folder;
  ScopedVariable path("PATH", folder.path());
  EXPECT_EQ(GitHub::contributionAuthor().get(), std::nullopt);
}

}  // namespace
}  // namespace pendrel
