// The rule sheet's values: prefill from a rule and from hints, the submit test, the save words, projects and profiles.
#include "app/ui/rules/core/rule_form.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using Words = std::vector<std::string>;

// The tables hold functions that make their forms: arrays of forms themselves
// draw false maybe-uninitialized warnings from g++ 12 at -O2.

FocusRule rule(std::string field, std::string keyword) {
  FocusRule made;
  made.id = "r1";
  made.field = std::move(field);
  made.keyword = std::move(keyword);
  made.project = "Site";
  return made;
}

TEST(RuleFormPrefill, FromARule) {
  struct Case {
    const char* name;
    FocusRule rule;
    RuleForm (*expected)();
  };
  FocusRule appByID = rule("app", "Kate");
  appByID.appID = "org.kde.kate";
  appByID.chromeProfileID = "Profile 1";
  appByID.tag = "Review";
  FocusRule appByName = rule("app", "Xcode");
  appByName.project.reset();
  FocusRule domain = rule("domain", "example.com");
  domain.appScope = "Work";
  domain.chromeProfileID = "Default";
  domain.chromeProfile = "ignored label";
  FocusRule url = rule("url", "https://example.com/a");
  url.chromeProfile = "Home";
  FocusRule windowByID = rule("window", "Portal");
  windowByID.appID = "com.google.Chrome";
  FocusRule windowByName = rule("window", "Portal");
  windowByName.appScope = "Term";
  FocusRule github = rule("github", "owner/repo");
  github.project.reset();

  const Case cases[] = {
      {"app by id", appByID,
       [] {
         return RuleForm{.field = "app", .appName = "Kate", .appID = "org.kde.kate",
                         .profileChoice = ProfileChoice::installed("Profile 1"), .tag = "Review", .project = "Site"};
       }},
      {"app by name, ignored: the initial project", appByName,
       [] {
         return RuleForm{.field = "app", .appName = "Xcode", .manualAppName = true, .project = "Initial",
                         .track = false};
       }},
      {"domain: the profile id wins over a label", domain,
       [] {
         return RuleForm{.field = "website", .website = "example.com", .chromeWindow = "Work",
                         .profileChoice = ProfileChoice::installed("Default"), .project = "Site"};
       }},
      {"url with a label", url,
       [] {
         return RuleForm{.field = "website", .website = "https://example.com/a",
                         .profileChoice = ProfileChoice::extensionLabel(), .profileLabel = "Home", .project = "Site"};
       }},
      {"window with an id only: the id as its name, not manual", windowByID,
       [] {
         return RuleForm{.windowTitle = "Portal", .windowAppName = "com.google.Chrome",
                         .windowAppID = "com.google.Chrome", .project = "Site"};
       }},
      {"window with a scope only: manual", windowByName,
       [] {
         return RuleForm{.windowTitle = "Portal", .windowAppName = "Term", .manualWindowAppName = true,
                         .project = "Site"};
       }},
      {"github reads as a window rule", github,
       [] { return RuleForm{.windowTitle = "owner/repo", .project = "Initial", .track = false}; }},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RuleForm::prefilled({.rule = c.rule, .initialProject = "Initial"}), c.expected()) << c.name;
  }
}

TEST(RuleFormPrefill, FromHints) {
  ChromeObservation tab{{"https", "docs.example.com", 443, "/page"}, "Research", std::nullopt, std::nullopt,
                        {"com.google.Chrome", "Google Chrome"}, std::nullopt, FocusRule::Resolution::unmatched()};
  ChromeObservation labelled = tab;
  labelled.profile = "Work";
  ChromeObservation profiled = tab;
  profiled.profileID = "Profile 2";
  profiled.profile = "Work";
  const AppHint app{"org.kde.kate", "Kate"};
  const AppHint unnamed{std::nullopt, "Tool"};
  struct Case {
    const char* name;
    RuleOpening opening;
    RuleForm (*expected)();
  };
  const Case cases[] = {
      {"nothing: a window rule", {}, [] { return RuleForm{}; }},
      {"initial project", {.initialProject = "Site"}, [] { return RuleForm{.project = "Site"}; }},
      {"slack window title alone decides",
       {.appHint = app, .tabHint = tab, .slackHint = SlackTrackingContext::ChannelRule::windowTitle("general")},
       [] {
         return RuleForm{.windowTitle = "general", .windowAppName = "Slack",
                         .windowAppID = "com.tinyspeck.slackmacgap"};
       }},
      {"slack website", {.slackHint = SlackTrackingContext::ChannelRule::website("https://app.slack.com/client/T1/C2")},
       [] { return RuleForm{.field = "website", .website = "https://app.slack.com/client/T1/C2"}; }},
      {"app hint", {.appHint = app},
       [] { return RuleForm{.field = "app", .appName = "Kate", .appID = "org.kde.kate"}; }},
      {"app hint without id", {.appHint = unnamed},
       [] { return RuleForm{.field = "app", .appName = "Tool", .manualAppName = true}; }},
      {"tab without profile: its window", {.tabHint = tab},
       [] { return RuleForm{.field = "website", .website = "docs.example.com", .chromeWindow = "Research"}; }},
      {"tab with a label", {.tabHint = labelled},
       [] {
         return RuleForm{.field = "website", .website = "docs.example.com",
                         .profileChoice = ProfileChoice::extensionLabel(), .profileLabel = "Work"};
       }},
      {"tab with a profile id", {.tabHint = profiled},
       [] {
         return RuleForm{.field = "website", .website = "docs.example.com",
                         .profileChoice = ProfileChoice::installed("Profile 2")};
       }},
  };
  for (const Case& c : cases) EXPECT_EQ(RuleForm::prefilled(c.opening), c.expected()) << c.name;
}

TEST(RuleForm, SubmitNeedsAKeywordAProjectAndALabel) {
  struct Case {
    const char* name;
    RuleForm (*form)();
    bool can;
  };
  const Case cases[] = {
      {"empty", [] { return RuleForm{}; }, false},
      {"title without project", [] { return RuleForm{.windowTitle = "Portal"}; }, false},
      {"blank title", [] { return RuleForm{.windowTitle = " \t\n", .project = "Site"}; }, false},
      {"title and project", [] { return RuleForm{.windowTitle = "Portal", .project = "Site"}; }, true},
      {"ignored without project", [] { return RuleForm{.windowTitle = "Portal", .track = false}; }, true},
      {"website with a blank label",
       [] {
         return RuleForm{.field = "website", .website = "a.com", .profileChoice = ProfileChoice::extensionLabel(),
                         .profileLabel = "  ", .project = "Site"};
       },
       false},
      {"website with a label",
       [] {
         return RuleForm{.field = "website", .website = "a.com", .profileChoice = ProfileChoice::extensionLabel(),
                         .profileLabel = "Work", .project = "Site"};
       },
       true},
      {"the label only counts for websites",
       [] {
         return RuleForm{.windowTitle = "x", .profileChoice = ProfileChoice::extensionLabel(), .project = "Site"};
       },
       true},
      {"website reduced to nothing",
       [] { return RuleForm{.field = "website", .website = "?q=1", .project = "Site"}; }, false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.form().canSubmit(), c.can) << c.name;
}

TEST(RuleForm, SaveWords) {
  FocusRule appRule = rule("app", "Kate");
  appRule.appID = "org.kde.kate";
  appRule.chromeProfileID = "Profile 1";
  struct Case {
    const char* name;
    RuleForm (*form)();
    std::optional<FocusRule> rule;
    Words words;
  };
  const Case cases[] = {
      {"new window rule with scope and tag",
       [] {
         return RuleForm{.windowTitle = " Portal ", .windowAppName = " Term ", .windowAppID = "org.term",
                         .tag = " Review ", .project = "Site"};
       },
       std::nullopt,
       {"save-rule", "--field=window", "--keyword=Portal", "--project=Site", "--app-id=org.term", "--app-scope=Term",
        "--tag=Review"}},
      {"ignored: no project, no tag",
       [] { return RuleForm{.windowTitle = "Portal", .tag = "Review", .project = "Site", .track = false}; },
       std::nullopt, {"save-rule", "--field=window", "--keyword=Portal", "--ignore"}},
      {"edited app rule keeps its profile",
       [] {
         return RuleForm{.field = "app", .appName = "Kate", .appID = "org.kde.kate",
                         .profileChoice = ProfileChoice::installed("Profile 1"), .project = "Site"};
       },
       appRule,
       {"save-rule", "--field=app", "--keyword=Kate", "--project=Site", "--id", "r1", "--app-id=org.kde.kate",
        "--chrome-profile-id=Profile 1"}},
      {"app rule by name sends no id and no profile",
       [] {
         return RuleForm{.field = "app", .appName = "Kate", .manualAppName = true,
                         .profileChoice = ProfileChoice::installed("Profile 1"), .project = "Site"};
       },
       appRule, {"save-rule", "--field=app", "--keyword=Kate", "--project=Site", "--id", "r1"}},
      {"new app rule gets no profile",
       [] {
         return RuleForm{.field = "app", .appName = "Kate", .appID = "org.kde.kate",
                         .profileChoice = ProfileChoice::installed("Profile 1"), .project = "Site"};
       },
       std::nullopt, {"save-rule", "--field=app", "--keyword=Kate", "--project=Site", "--app-id=org.kde.kate"}},
      {"website path without scheme, window and profile id",
       [] {
         return RuleForm{.field = "website", .website = "example.com/docs?x=1#top", .chromeWindow = " Work ",
                         .profileChoice = ProfileChoice::installed("Default"), .project = "-Dash"};
       },
       std::nullopt,
       {"save-rule", "--field=url", "--keyword=https://example.com/docs", "--project=-Dash", "--app-scope=Work",
        "--chrome-profile-id=Default"}},
      {"domain with a label",
       [] {
         return RuleForm{.field = "website", .website = "example.com", .profileChoice = ProfileChoice::extensionLabel(),
                         .profileLabel = " Home ", .project = "Site"};
       },
       std::nullopt,
       {"save-rule", "--field=domain", "--keyword=example.com", "--project=Site", "--chrome-profile=Home"}},
      {"the other kinds' values stay out",
       [] {
         return RuleForm{.field = "window", .windowTitle = "T", .website = "a.com", .appName = "A", .appID = "a",
                         .chromeWindow = "W", .project = "Site"};
       },
       std::nullopt, {"save-rule", "--field=window", "--keyword=T", "--project=Site"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.form().saveWords(c.rule), c.words) << c.name;
  EXPECT_EQ(removeRuleWords(appRule), (Words{"delete-rule", "r1"}));
}

TEST(RuleForm, ProjectsLabelsAndChips) {
  const std::vector<Project> given{{.name = "Site", .client = "Acme"}, {.name = "acme", .client = "ACME"},
                                   {.name = "Notes"}};
  const std::vector<Project> made{{.name = "Site"}, {.name = "New", .client = "Acme"}};
  const std::vector<Project> all = allRuleProjects(given, made);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[3].name, "New");
  EXPECT_EQ(all[0].client, "Acme") << "a given project is not replaced by a made one of its name";

  EXPECT_EQ(ruleProjectLabel(all[0]), "Acme / Site");
  EXPECT_EQ(ruleProjectLabel(all[1]), "acme");
  EXPECT_EQ(ruleProjectLabel(all[2]), "Notes");
  EXPECT_EQ(ruleHeaderChips(true, "Site", all), (Words{"Acme", "Site"}));
  EXPECT_EQ(ruleHeaderChips(true, "acme", all), (Words{"acme"}));
  EXPECT_EQ(ruleHeaderChips(true, "Notes", all), (Words{"Notes"}));
  EXPECT_EQ(ruleHeaderChips(true, "Gone", all), (Words{}));
  EXPECT_EQ(ruleHeaderChips(false, "Site", all), (Words{}));
}

TEST(RuleForm, ProfileOptions) {
  const std::vector<ChromeProfile> profiles{{"Default", "Work", {}}, {"Profile 1", "work", {}}, {"Profile 2", "Home", {}}};
  const auto labels = [](const std::vector<std::vector<ProfileOption>>& groups) {
    std::vector<Words> out;
    for (const auto& group : groups) {
      Words names;
      for (const auto& option : group) names.push_back(option.label);
      out.push_back(names);
    }
    return out;
  };
  EXPECT_EQ(labels(profileOptions(profiles, {})),
            (std::vector<Words>{{"Any profile"}, {"Work (Default)", "work (Profile 1)", "Home"}, {"Extension label\u2026"}}));
  EXPECT_EQ(labels(profileOptions(profiles, ProfileChoice::installed("Profile 9"))),
            (std::vector<Words>{{"Any profile"},
                                {"Work (Default)", "work (Profile 1)", "Home", "Profile 9 (unavailable)"},
                                {"Extension label\u2026"}}));
  EXPECT_EQ(labels(profileOptions({}, ProfileChoice::installed("Default"))),
            (std::vector<Words>{{"Any profile"}, {"Default (unavailable)"}, {"Extension label\u2026"}}));
  const auto empty = profileOptions({}, ProfileChoice::extensionLabel());
  EXPECT_EQ(labels(empty), (std::vector<Words>{{"Any profile"}, {"Extension label\u2026"}}));
  EXPECT_EQ(empty[1][0].choice, ProfileChoice::extensionLabel());
  EXPECT_EQ(profileOptions(profiles, {})[1][2].choice, ProfileChoice::installed("Profile 2"));
}

}  // namespace
}  // namespace pendrel
