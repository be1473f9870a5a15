// Always-send targets: the four kinds, the saved rule that already expresses one, and the save command.
#include "app/recorder/core/always_send_target.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pendrel {
namespace {

const std::string slackID = "com.tinyspeck.slackmacgap";
const std::string chromeID = "com.google.Chrome";

std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(AlwaysSendTargetTest, MakeTakesTheFirstCaseThatApplies) {
  const std::string name140 = repeated("e\u0301", 140);  // 140 characters, 420 bytes
  const std::string name141 = name140 + "x";
  struct Case {
    const char* what;
    std::string appName;
    std::optional<std::string> appID;
    std::optional<SlackWorkspace> slack;
    std::optional<std::string> profileID;
    std::optional<std::string> profileName;
    AlwaysSendTarget expected;
  };
  const Case cases[] = {
      {"workspace with id and name", "Slack", slackID, SlackWorkspace{"T0123", "Acme"}, "Default", "Work",
       {"Acme in Slack", "url", "https://app.slack.com/client/T0123", std::nullopt, std::nullopt, std::nullopt, true}},
      {"workspace with id only", "Google Chrome", chromeID, SlackWorkspace{"T0123", std::nullopt}, std::nullopt,
       std::nullopt,
       {"this Slack workspace", "url", "https://app.slack.com/client/T0123", std::nullopt, std::nullopt, std::nullopt,
        true}},
      {"workspace with name only", "Slack", slackID, SlackWorkspace{std::nullopt, "Acme"}, std::nullopt, std::nullopt,
       {"Acme in Slack", "window", "- Acme - Slack", slackID, "Slack", std::nullopt, true}},
      {"name of 140 characters", "Slack", slackID, SlackWorkspace{std::nullopt, name140}, std::nullopt, std::nullopt,
       {name140 + " in Slack", "window", "- " + name140 + " - Slack", slackID, "Slack", std::nullopt, true}},
      {"name of 141 characters", "Slack", slackID, SlackWorkspace{std::nullopt, name141}, std::nullopt, std::nullopt,
       {"all of Slack", "app", "Slack", slackID, std::nullopt, std::nullopt, false}},
      {"workspace with neither", "Slack", slackID, SlackWorkspace{}, std::nullopt, std::nullopt,
       {"all of Slack", "app", "Slack", slackID, std::nullopt, std::nullopt, false}},
      {"profile with a name", "Google Chrome", chromeID, std::nullopt, "Profile 1", "Work",
       {"Google Chrome profile “Work”", "app", "Google Chrome", chromeID, std::nullopt, "Profile 1", true}},
      {"profile without a name", "Google Chrome", chromeID, std::nullopt, "Profile 1", std::nullopt,
       {"Google Chrome profile “Profile 1”", "app", "Google Chrome", chromeID, std::nullopt, "Profile 1", true}},
      {"profile without an app id", "Google Chrome", std::nullopt, std::nullopt, "Profile 1", "Work",
       {"Google Chrome", "app", "Google Chrome", std::nullopt, std::nullopt, std::nullopt, false}},
      {"Chrome without a profile", "Google Chrome", chromeID, std::nullopt, std::nullopt, std::nullopt,
       {"all of Google Chrome", "app", "Google Chrome", chromeID, std::nullopt, std::nullopt, false}},
      {"any other app", "Editor", "com.example.editor", std::nullopt, std::nullopt, std::nullopt,
       {"Editor", "app", "Editor", "com.example.editor", std::nullopt, std::nullopt, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AlwaysSendTarget::make(c.appName, c.appID, c.slack, c.profileID, c.profileName), c.expected) << c.what;
  }
}

TEST(AlwaysSendTargetTest, ExistingFindsTheRuleThatExpressesTheTarget) {
  const AlwaysSendTarget app = AlwaysSendTarget::make("Editor", std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  const FocusRule found{.id = "found", .field = "app", .keyword = "EDITOR", .project = "Beta"};
  const std::vector<FocusRule> passed = {
      {.id = "ignore", .field = "app", .keyword = "Editor"},
      {.id = "automatic", .field = "app", .keyword = "Editor", .project = "A", .automatic = "Editor"},
      {.id = "label", .field = "app", .keyword = "Editor", .project = "A", .chromeProfile = "Work"},
      {.id = "window", .field = "window", .keyword = "Editor", .project = "A"},
      {.id = "app id", .field = "app", .keyword = "Editor", .project = "A", .appID = "com.example.editor"},
      {.id = "scoped", .field = "app", .keyword = "Editor", .appScope = "Other", .project = "A"},
      {.id = "profile", .field = "app", .keyword = "Editor", .project = "A", .chromeProfileID = "Default"},
      {.id = "other", .field = "app", .keyword = "Editors", .project = "A"},
  };
  std::vector<FocusRule> rules = passed;
  rules.push_back(found);
  rules.push_back({.id = "later", .field = "app", .keyword = "Editor", .project = "C"});
  EXPECT_EQ(app.existing(rules), found);
  EXPECT_EQ(app.existing(passed), std::nullopt);

  // With an app id, the rule's scope is not compared.
  const AlwaysSendTarget slack =
      AlwaysSendTarget::make("Slack", slackID, SlackWorkspace{std::nullopt, "Acme"}, std::nullopt, std::nullopt);
  const FocusRule scoped{
      .id = "s", .field = "window", .keyword = "- acme - slack", .appScope = "Other", .project = "A", .appID = slackID};
  EXPECT_EQ(slack.existing({scoped}), scoped);
}

TEST(AlwaysSendTargetTest, SaveArgumentsInTheirOrder) {
  const AlwaysSendTarget window =
      AlwaysSendTarget::make("Slack", slackID, SlackWorkspace{std::nullopt, "Acme HQ"}, std::nullopt, std::nullopt);
  EXPECT_EQ(window.saveArguments("Atlas", std::nullopt),
            (std::vector<std::string>{"save-rule", "--field=window", "--keyword=- Acme HQ - Slack", "--project=Atlas",
                                      "--app-id=" + slackID, "--app-scope=Slack"}));

  const AlwaysSendTarget profile =
      AlwaysSendTarget::make("Google Chrome", chromeID, std::nullopt, "Profile 1", "Work");
  const FocusRule tagged{.id = "7c1e1c1e-0000-4000-8000-000000000001", .field = "app", .keyword = "Google Chrome",
                         .tag = "web", .project = "Beta"};
  EXPECT_EQ(profile.saveArguments("Atlas", tagged),
            (std::vector<std::string>{"save-rule", "--field=app", "--keyword=Google Chrome", "--project=Atlas",
                                      "--app-id=" + chromeID, "--chrome-profile-id=Profile 1", "--id", tagged.id,
                                      "--tag=web"}));
  FocusRule untagged = tagged;
  untagged.tag.reset();
  EXPECT_EQ(profile.saveArguments("Atlas", untagged).back(), tagged.id);

  // A scope only goes with a window rule.
  const AlwaysSendTarget scopedApp{"Editor", "app", "Editor", std::nullopt, "Editor", std::nullopt, false};
  EXPECT_EQ(scopedApp.saveArguments("Atlas", std::nullopt),
            (std::vector<std::string>{"save-rule", "--field=app", "--keyword=Editor", "--project=Atlas"}));
}

}  // namespace
}  // namespace pendrel
