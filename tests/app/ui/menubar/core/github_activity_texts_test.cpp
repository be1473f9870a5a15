// The activity row's counts in words, singular only for one.
#include <gtest/gtest.h>

#include "app/ui/menubar/core/github_activity_texts.h"

namespace pendrel {
namespace {

TEST(GitHubActivityTextsTest, OneIsSingularEveryOtherCountPluralAndGrouped) {
  struct Case {
    std::int64_t count;
    std::string locale;
    std::string commits;
    std::string pullRequests;
  };
  const Case cases[] = {
      {1, "en_US", "1 commit", "1 pull request"},
      {0, "en_US", "0 commits", "0 pull requests"},
      {2, "en_US", "2 commits", "2 pull requests"},
      {1234, "en_US", "1,234 commits", "1,234 pull requests"},
      {1234, "de_DE", "1.234 commits", "1.234 pull requests"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GitHubActivityTexts::commits(c.count, c.locale), c.commits);
    EXPECT_EQ(GitHubActivityTexts::pullRequests(c.count, c.locale), c.pullRequests);
  }
  EXPECT_EQ(GitHubActivityTexts::commitsTooltip("octo/site"), "Commits you authored on the default branch of octo/site");
  EXPECT_EQ(GitHubActivityTexts::pullRequestsTooltip("octo/site"), "Pull requests you opened in octo/site");
}

}  // namespace
}  // namespace pendrel
