// The browser observation: its rule prompt and re-resolving it under a new configuration.
#include "app/recorder/core/chrome_observation.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using Resolution = FocusRule::Resolution;

ChromeObservation observation(const char* address) {
  return {*TabAddress::parse(address),
          "Work",
          "Personal",
          "Profile 1",
          ForegroundApp{"com.google.Chrome", "Google Chrome"},
          "Pull request · owner/repo",
          Resolution::unmatched()};
}

TEST(ChromeObservationTest, PromptsByResolution) {
  ChromeObservation tab = observation("https://example.com/");
  EXPECT_EQ(tab.rulePrompt(), ChromeObservation::RulePrompt::create);
  tab.resolution = Resolution::conflict();
  EXPECT_EQ(tab.rulePrompt(), ChromeObservation::RulePrompt::reviewConflict);
  tab.resolution = Resolution::matched(FocusRule{.id = "r", .field = "domain", .keyword = "example.com"});
  EXPECT_EQ(tab.rulePrompt(), std::nullopt);
}

TEST(ChromeObservationTest, RematchChangesOnlyTheResolution) {
  ChromeObservation tab = observation("https://docs.example.com/guide");
  const ChromeObservation before = tab;
  const FocusRule domain{.id = "d", .field = "domain", .keyword = "example.com", .appScope = "work",
                         .project = "Docs", .chromeProfile = "personal"};
  tab.rematch({domain}, {}, {});
  EXPECT_EQ(tab.resolution, Resolution::matched(domain));
  EXPECT_EQ(tab.rulePrompt(), std::nullopt);
  ChromeObservation expected = before;
  expected.resolution = tab.resolution;
  EXPECT_EQ(tab, expected);

  tab.rematch({}, {}, {});
  EXPECT_EQ(tab, before);
}

TEST(ChromeObservationTest, RematchUsesTheGitHubRoutesAndTheTitle) {
  ChromeObservation tab = observation("https://github.com/Owner/Repo/pull/12");
  const GitHubRoutes routes = {{"owner/repo", GitHubRoute{"A", {{"12", "B"}}}}};
  tab.rematch({}, {}, routes);
  EXPECT_EQ(tab.resolution, Resolution::matched(FocusRule{.id = "github:owner/repo#12",
                                                          .field = "github",
                                                          .keyword = "owner/repo#12",
                                                          .project = "B"}));
  const FocusRule title{.id = "w", .field = "window", .keyword = "pull request", .project = "P"};
  tab.rematch({title}, {}, routes);
  EXPECT_EQ(tab.resolution, Resolution::matched(title));
  const FocusRule automatic{.id = "a", .field = "app", .keyword = "chrome", .project = "C", .automatic = "project"};
  tab.rematch({}, {automatic}, {});
  EXPECT_EQ(tab.resolution, Resolution::matched(automatic));
}

}  // namespace
}  // namespace pendrel
