// What the recorder takes from a tracking configuration, and the last tab resolved again under it.
#include "app/recorder/core/configuration_apply.h"

#include <gtest/gtest.h>

#include "core/all/core.h"
#include "core/cli/runner.h"
#include "tests/app/recorder/core/slack_web_tab.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Resolution = FocusRule::Resolution;

TEST(ConfigurationApply, MissingOrNullOptionalKeysGiveEmptyValuesAndNoDetails) {
  for (const char* document :
       {R"({"enabled": true, "rules": [], "github_routes": {}})",
        R"({"enabled": true, "rules": [], "github_routes": {}, "auto_rules": null, "auto_rules_off": null,
            "chrome_profile_clients": null, "slack_workspace_clients": null, "keep_details": null})"}) {
    const auto values = ConfigurationApply::applied(FocusConfig::decode(document));
    EXPECT_EQ(values, ConfigurationApply::Applied{}) << document;
    EXPECT_FALSE(values.keepDetails);
  }
}

TEST(ConfigurationApply, TakesEveryValueOfTheCommandLinesConfiguration) {
  const test::TempFolder folder;
  const auto run = [&](const std::vector<std::string>& arguments) {
    return CLI::run(arguments, std::nullopt, {{"PENDREL_DB", folder / "ledger.db"}, {"HOME", folder.path()}},
                    Core::operations())
        .value_or("");
  };
  run({"init", "--timezone", "UTC"});
  run({"client", "save", "Acme"});
  run({"project", "add", "Atlas", "--kind", "billable", "--client", "Acme"});
  run({"project", "add", "Garden", "--kind", "internal"});
  run({"focus", "auto-rules", "Garden", "--state", "off"});
  run({"focus", "save-rule", "--field=domain", "--keyword=example.com", "--project=Atlas",
       "--chrome-profile-id=Profile 1"});
  run({"focus", "save-rule", "--field=app", "--keyword=Games", "--ignore"});
  run({"focus", "chrome-client", "--client=Acme", "--", "Profile 1"});
  run({"focus", "slack-client", "--client=Acme", "--workspace=T0123"});
  run({"focus", "details", "--state", "on"});

  const auto values = ConfigurationApply::applied(FocusConfig::decode(run({"focus", "config"})));
  ASSERT_EQ(values.rules.size(), 2u);
  EXPECT_EQ(values.rules[0].keyword, "Games");
  EXPECT_EQ(values.rules[0].project, std::nullopt);
  EXPECT_EQ(values.rules[1].chromeProfileID, "Profile 1");
  ASSERT_FALSE(values.autoRules.empty());
  for (const FocusRule& rule : values.autoRules) EXPECT_EQ(rule.project, "Atlas");
  EXPECT_EQ(values.autoRulesOff, std::set<std::string>{"Garden"});
  EXPECT_EQ(values.chromeProfileClients, (std::map<std::string, std::string>{{"Profile 1", "Acme"}}));
  ASSERT_EQ(values.slackWorkspaceClients.size(), 1u);
  EXPECT_EQ(values.slackWorkspaceClients[0].workspaceID, "T0123");
  EXPECT_TRUE(values.keepDetails);
}

TEST(ConfigurationApply, AMappedSlackPageIsResolvedWithoutAutomaticRules) {
  const FocusRule automatic{.id = "auto", .field = "window", .keyword = "Atlas", .project = "Atlas",
                            .automatic = "project"};
  const std::vector<SlackWorkspaceClient> mappings{{"m1", "T0123", std::nullopt, "Acme"}};
  const auto mapped = ConfigurationApply::rematchTab(test::slackWebTab("T0123"), {}, {automatic}, {}, mappings);
  EXPECT_EQ(mapped.resolution, Resolution::unmatched());
  const auto unmapped = ConfigurationApply::rematchTab(test::slackWebTab("T0999"), {}, {automatic}, {}, mappings);
  EXPECT_EQ(unmapped.resolution, Resolution::matched(automatic));
  // Saved rules still count on a mapped page.
  const FocusRule saved{.id = "w", .field = "window", .keyword = "launch", .project = "Launch"};
  EXPECT_EQ(ConfigurationApply::rematchTab(test::slackWebTab("T0123"), {saved}, {automatic}, {}, mappings).resolution,
            Resolution::matched(saved));
}

TEST(ConfigurationApply, TheSlackClientComesFromTheMatchingMapping) {
  const std::vector<SlackWorkspaceClient> mappings{{"m1", "T0123", std::nullopt, "Acme"},
                                                   {"m2", std::nullopt, "Globex HQ", "Globex"}};
  EXPECT_EQ(ConfigurationApply::slackClient(std::nullopt, mappings), std::nullopt);
  EXPECT_EQ(ConfigurationApply::slackClient(SlackTrackingContext{"T0123", std::nullopt, std::nullopt}, mappings),
            "Acme");
  EXPECT_EQ(ConfigurationApply::slackClient(SlackTrackingContext{std::nullopt, "Globex HQ", std::nullopt}, mappings),
            "Globex");
  EXPECT_EQ(ConfigurationApply::slackClient(SlackTrackingContext{"T0999", std::nullopt, std::nullopt}, mappings),
            std::nullopt);
}

}  // namespace
}  // namespace pendrel
