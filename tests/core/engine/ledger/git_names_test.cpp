// Repository names and the automatic-linking setting key.
#include <gtest/gtest.h>

#include "core/engine/external/git.h"
#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

TEST(GitHubRepoNameTest, NormalisesAcceptedNames) {
  struct Case {
    std::string input;
    std::string name;
  };
  const Case cases[] = {
      {"Owner/Repo.git/", "owner/repo"},
      {"owner/repo.git.git", "owner/repo.git"},  // one ".git" only
      {"owner/repo.GIT", "owner/repo.git"},      // the suffix test is case-sensitive
      {"Owner/Repo/", "owner/repo"},
      {"o/r", "o/r"},
      {"a-b/c_d.e-f", "a-b/c_d.e-f"},
      {"0wner-/-", "0wner-/-"},
      {"owner/...", "owner/..."},
      {"owner/.github", "owner/.github"},
  };
  for (const auto& c : cases) EXPECT_EQ(GitHub::repoName(c.input), c.name) << c.input;
}

TEST(GitHubRepoNameTest, RejectsEverythingElse) {
  const std::string rejected[] = {
      "owner/repo//",  // only one trailing slash is removed
      "owner/.",
      "owner/..",
      "owner/..git",
      "owner/.git",
      "-owner/repo",
      "owner/re po",
      " owner/repo",
      "owner/repo ",
      "owner/repo\n",
      "owner/repo\r",  // no line terminator of any kind may follow the name
      "owner/repo\r\n",
      "owner/repo\u2028",
      "owner/repo\n.git",
      "a/b/c",
      "owner",
      "/repo",
      "owner/",
      "",
      "ow_ner/repo",
      "\u00f3wner/repo",
      "https://github.com/owner/repo",
  };
  for (const auto& input : rejected) {
    EXPECT_EQ(test::errorMessage([&] { GitHub::repoName(input); }), "Enter a GitHub repository as owner/repo")
        << input;
  }
}

TEST(GitHubRepoNameTest, AutoLinkOffKeyKeepsTheNameAsGiven) {
  EXPECT_EQ(GitHub::autoLinkOffKey("Client Work "), "github_autolink_off:Client Work ");
  EXPECT_EQ(GitHub::autoLinkOffKey(""), "github_autolink_off:");
}

}  // namespace
}  // namespace pendrel
