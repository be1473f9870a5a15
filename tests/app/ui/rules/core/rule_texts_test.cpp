// The rule rows' symbols, help and detail lines, the list height, and a project's rule panel texts and words.
#include "app/ui/rules/core/rule_texts.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

FocusRule rule(std::string field, std::string keyword) {
  FocusRule made;
  made.id = keyword;
  made.field = std::move(field);
  made.keyword = std::move(keyword);
  return made;
}

std::string profileName(std::string_view id) { return id == "Default" ? "Work" : std::string(id); }

TEST(RuleTexts, RowDetailLines) {
  FocusRule windowByID = rule("window", "Portal");
  windowByID.appID = "com.google.Chrome";
  FocusRule windowScoped = windowByID;
  windowScoped.appScope = "Chrome";
  windowScoped.tag = "Review";
  FocusRule appByID = rule("app", "Kate");
  appByID.appID = "org.kde.kate";
  FocusRule appByName = rule("app", "Kate");
  FocusRule domain = rule("domain", "example.com");
  domain.chromeProfileID = "Default";
  FocusRule url = rule("url", "https://example.com/a");
  url.chromeProfileID = "Profile 9";
  url.appScope = "Research";
  FocusRule labelled = rule("domain", "a.com");
  labelled.chromeProfile = "Home";
  struct Case {
    FocusRule rule;
    std::string detail;
    std::string_view symbol;
  };
  const Case cases[] = {
      {windowByID, "Window title \u00B7 in com.google.Chrome", "macwindow"},
      {windowScoped, "Window title \u00B7 in Chrome \u00B7 tag Review", "macwindow"},
      {appByID, "App", "app"},
      {appByName, "App name contains", "app"},
      {domain, "Domain \u00B7 Work", "globe"},
      {url, "URL prefix \u00B7 in Research \u00B7 Profile 9", "globe"},
      {labelled, "Domain \u00B7 Home", "globe"},
      {rule("github", "owner/repo"), "GitHub", "app"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RuleTexts::detail(c.rule, profileName), c.detail) << c.rule.keyword;
    EXPECT_EQ(RuleTexts::symbol(c.rule), c.symbol) << c.rule.keyword;
  }
  // An app id outside window rules is no scope.
  FocusRule appScoped = appByID;
  EXPECT_EQ(RuleTexts::detail(appScoped, profileName), "App");
  EXPECT_EQ(RuleTexts::help(appByID), "org.kde.kate");
  EXPECT_EQ(RuleTexts::help(appByName), "Kate");
}

TEST(RuleTexts, ListHeight) {
  EXPECT_EQ(RuleTexts::listHeight(0), 0);
  EXPECT_EQ(RuleTexts::listHeight(1), 53);
  EXPECT_EQ(RuleTexts::listHeight(6), 318);
  EXPECT_EQ(RuleTexts::listHeight(7), 320);
  EXPECT_EQ(RuleTexts::listHeight(1000), 320);
}

TEST(RuleTexts, ProjectPanel) {
  FocusRule mine = rule("window", "Portal");
  mine.project = "Site";
  FocusRule other = rule("app", "Kate");
  other.project = "Other";
  FocusRule ignored = rule("domain", "a.com");
  FocusRule second = rule("url", "https://site.example");
  second.project = "Site";
  const std::vector<FocusRule> rules{mine, other, ignored, second};
  const auto found = RuleTexts::projectRules(rules, "Site");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].keyword, "Portal");
  EXPECT_EQ(found[1].keyword, "https://site.example");

  FocusRule autoSite = rule("window", "Site");
  autoSite.project = "Site";
  FocusRule autoSiteApp = rule("window", "site-app");
  autoSiteApp.project = "Site";
  FocusRule autoOther = rule("window", "Other");
  autoOther.project = "Other";
  const std::vector<FocusRule> automatic{autoSite, autoOther, autoSiteApp};
  EXPECT_EQ(RuleTexts::automaticDetail("Site", automatic, {}),
            "Windows whose title contains \u201CSite\u201D or \u201Csite-app\u201D.");
  EXPECT_EQ(RuleTexts::automaticDetail("Other", automatic, {}), "Windows whose title contains \u201COther\u201D.");
  EXPECT_EQ(RuleTexts::automaticDetail("UI", automatic, {}),
            "This name is too short or shared with another project, so it isn\u2019t matched.");
  EXPECT_EQ(RuleTexts::automaticDetail("Site", automatic, {"Site"}), "Off: only the rules below route time here.");
  EXPECT_EQ(RuleTexts::projectExplanation("Site"),
            "Time in apps, windows and Chrome tabs that match these rules goes to Site.");
}

TEST(RuleTexts, AutomaticWordsKeepTheNameAPositional) {
  EXPECT_EQ(RuleTexts::automaticWords("Site", false),
            (std::vector<std::string>{"auto-rules", "--state=off", "--", "Site"}));
  EXPECT_EQ(RuleTexts::automaticWords("-Dash", true),
            (std::vector<std::string>{"auto-rules", "--state=on", "--", "-Dash"}));
}

}  // namespace
}  // namespace pendrel
