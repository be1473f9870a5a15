// The decisions of a browser tab read, and the sampling step's choice of road.
#include "app/recorder/core/tab_reading.h"

#include <gtest/gtest.h>

#include "app/recorder/core/sampling_step.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;
using Kind = ChromeTabs::Reading::Kind;
using TabReading::Completion;

const std::string chromeID(ChromeTabs::bundleID);
const std::optional<TabAddress> page = TabAddress::parse("https://example.com/page");
const std::optional<TabAddress> other = TabAddress::parse("https://example.com/other");

ChromeTabs::Reading reading(Kind kind, std::optional<TabAddress> address = std::nullopt,
                            std::optional<std::string> windowName = std::nullopt) {
  return {kind, std::move(address), std::move(windowName)};
}

TEST(TabReadingTest, ChromeIsAskedWithoutAnExtensionTabOrForWindowScopedWebsiteRules) {
  const FocusRule scopedURL{.id = "u", .field = "url", .keyword = "https://a.example/", .appScope = "Work", .project = "P"};
  const FocusRule scopedDomain{.id = "d", .field = "domain", .keyword = "a.example", .appScope = "Work", .project = "P"};
  const FocusRule plainDomain{.id = "p", .field = "domain", .keyword = "a.example", .project = "P"};
  const FocusRule scopedWindow{.id = "w", .field = "window", .keyword = "x", .appScope = "Work", .project = "P"};
  struct Case {
    const char* what;
    std::string app;
    std::optional<TabAddress> tab;
    std::vector<FocusRule> rules;
    bool asks;
  };
  const Case cases[] = {
      {"Chrome without a tab", chromeID, std::nullopt, {}, true},
      {"Chrome with a tab", chromeID, page, {plainDomain, scopedWindow}, false},
      {"Chrome with a tab and a scoped url rule", chromeID, page, {scopedURL}, true},
      {"Chrome with a tab and a scoped domain rule", chromeID, page, {plainDomain, scopedDomain}, true},
      {"another browser without a tab", "com.brave.Browser", std::nullopt, {scopedURL}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(TabReading::asksChrome(c.app, c.tab, c.rules), c.asks) << c.what;
}

TEST(TabReadingTest, TheSecondTitleIsReadOnlyForAFirstOneWithAPage) {
  struct Case {
    const char* what;
    std::optional<std::string> first;
    std::optional<TabAddress> tab;
    ChromeTabs::Reading reading;
    bool reads;
  };
  const Case cases[] = {
      {"no first title", std::nullopt, page, reading(Kind::tab, page), false},
      {"an empty first title", "", page, reading(Kind::unavailable), true},
      {"an extension tab", "T", page, reading(Kind::unavailable), true},
      {"Chrome's tab", "T", std::nullopt, reading(Kind::tab, page), true},
      {"Chrome's normal window", "T", std::nullopt, reading(Kind::normalWindow), true},
      {"nothing at all", "T", std::nullopt, reading(Kind::unavailable), false},
      {"incognito", "T", page, reading(Kind::privateWindow), false},
  };
  for (const auto& c : cases) EXPECT_EQ(TabReading::readsSecondTitle(c.first, c.tab, c.reading), c.reads) << c.what;

  EXPECT_EQ(TabReading::verifiedTitle("A - Google Chrome", "A - Google Chrome"), "A - Google Chrome");
  EXPECT_EQ(TabReading::verifiedTitle("", ""), "");
  EXPECT_EQ(TabReading::verifiedTitle("A - Google Chrome", "B - Google Chrome"), std::nullopt);
  EXPECT_EQ(TabReading::verifiedTitle("A", std::nullopt), std::nullopt);
  EXPECT_EQ(TabReading::verifiedTitle(std::nullopt, std::nullopt), std::nullopt);
}

TEST(TabReadingTest, TheCompletionTableTakesTheFirstRowThatFits) {
  const std::optional<std::string> id = "Profile 1";
  const std::optional<std::string> title = "Page - Google Chrome - Work";
  struct Case {
    const char* what;
    std::optional<TabAddress> tab;
    ChromeTabs::Reading reading;
    Completion completion;
  };
  const Case cases[] = {
      {"incognito, whatever the extension said", page, reading(Kind::privateWindow),
       {.dropApplication = true, .clearLastTab = true, .browser = {}}},
      {"Chrome's tab only", std::nullopt, reading(Kind::tab, page, "Work"),
       {.browser = {.tab = page, .chromeWindow = "Work", .chromeProfileID = id, .browserTitle = title}}},
      {"no tab anywhere", std::nullopt, reading(Kind::normalWindow),
       {.clearLastTab = true, .browser = {.chromeProfileID = id, .browserTitle = title}}},
      {"both saw the same page", page, reading(Kind::tab, page, "Work"),
       {.browser = {.tab = page, .chromeWindow = "Work", .chromeProfile = "Personal", .chromeProfileID = id,
                    .browserTitle = title}}},
      {"they saw different pages", page, reading(Kind::tab, other, "Work"),
       {.browser = {.tab = page, .chromeProfile = "Personal", .chromeProfileID = id, .browserTitle = title}}},
      {"the extension's tab only", page, reading(Kind::unavailable),
       {.browser = {.tab = page, .chromeProfile = "Personal", .chromeProfileID = id, .browserTitle = title}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TabReading::complete(c.tab, "Personal", c.reading, id, title), c.completion) << c.what;
  }
}

TEST(SamplingStepTest, TheWindowInFrontGivesTheApplication) {
  struct Case {
    std::string id;
    std::string name;
    std::optional<ForegroundApp> app;
  };
  const Case cases[] = {
      {"org.example.Editor", "Editor", ForegroundApp{"org.example.Editor", "Editor"}},
      {"", "Editor", ForegroundApp{"Editor", "Editor"}},
      {"org.example.Editor", "", std::nullopt},
      {std::string(AppIdentity::loginWindow), "Login", std::nullopt},
      {std::string(AppIdentity::screenSaver), "XScreenSaver", std::nullopt},
      {"tool", "Bad \xff name", ForegroundApp{"tool", "Bad \uFFFD name"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SamplingStep::foreground(c.id, c.name), c.app) << c.id << "/" << c.name;
}

TEST(SamplingStepTest, OnlyAnActiveBrowserWithAKnownProcessIsAskedForItsTab) {
  const ForegroundApp chrome{chromeID, "Google Chrome"};
  const ForegroundApp brave{"com.brave.Browser", "Brave"};
  const ForegroundApp editor{"org.example.Editor", "Editor"};
  struct Case {
    std::optional<ForegroundApp> app;
    bool processKnown;
    std::chrono::milliseconds idle;
    bool reads;
  };
  const Case cases[] = {
      {chrome, true, 0ms, true},         {brave, true, 119'999ms, true}, {chrome, true, 120s, false},
      {chrome, false, 0ms, false},       {editor, true, 0ms, false},     {std::nullopt, true, 0ms, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SamplingStep::readsTab(c.app, c.processKnown, c.idle), c.reads)
        << (c.app ? c.app->id : "none") << " " << c.idle.count();
  }
}

}  // namespace
}  // namespace pendrel
