// Session apps, clock texts and the values derived from a row's app.
#include <gtest/gtest.h>

#include "app/ui/timeline/core/row_values.h"
#include "app/ui/timeline/core/session_apps.h"

namespace pendrel {
namespace {

FocusRow of(std::string app, double seconds, std::optional<std::string> appID = std::nullopt) {
  return {.id = app, .appID = std::move(appID), .recordedAppName = app, .startedAt = 0, .endedAt = seconds * 1000};
}

TEST(SessionApps, RowsAddUpPerDisplayNameLargestFirst) {
  const FocusRow a = of("Editor", 60), b = of("Terminal", 100), c = of("Editor", 50),
                 codex = of("Electron", 10, "com.openai.codex");
  const auto apps = SessionEditor::apps({&a, &b, &c, &codex});
  EXPECT_EQ(apps, (std::vector<SessionEditor::App>{{"Editor", 110}, {"Terminal", 100}, {"Codex", 10}}));
  EXPECT_TRUE(SessionEditor::apps({}).empty());
}

TEST(SessionApps, ClockRoundsHalvesAwayFromZero) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{3725.4, "1:02:05"}, {59.5, "0:01:00"}, {0, "0:00:00"}, {86400, "24:00:00"}, {3599.5, "1:00:00"},
               {0.4, "0:00:00"}};
  for (const auto& c : cases) EXPECT_EQ(SessionEditor::clock(c.seconds), c.text) << c.seconds;
}

TEST(RowValues, AppNamesWorkspacesAndTints) {
  EXPECT_EQ(RowValues::appName(of("Electron", 1, "com.openai.codex")), "Codex");
  EXPECT_EQ(RowValues::appName(of("Editor", 1, "com.example.editor")), "Editor");

  FocusRow slack = of("Slack", 1, std::string(SlackTrackingContext::desktopAppID));
  slack.mainTitle = "general - Acme - Slack";
  ASSERT_TRUE(RowValues::slackWorkspace(slack));
  EXPECT_EQ(RowValues::slackWorkspace(slack)->name, "Acme");
  slack.mainTitle.reset();
  EXPECT_EQ(RowValues::slackWorkspace(slack), std::nullopt);
  FocusRow other = of("Browser", 1, "com.example.browser");
  other.mainTitle = "general - Acme - Slack";
  EXPECT_EQ(RowValues::slackWorkspace(other), std::nullopt);
  other.slackWorkspaceName = "Stored";
  EXPECT_EQ(RowValues::slackWorkspace(other), (SlackWorkspace{std::nullopt, "Stored"}));

  FocusRow row = of("Editor", 1);
  EXPECT_EQ(RowValues::tint(row), Paint::of(Paint::Token::orange));
  row.project = "Site";
  EXPECT_EQ(RowValues::tint(row), Paint::projectColor("Site"));
  row.ignored = true;
  EXPECT_EQ(RowValues::tint(row), Paint::of(Paint::Token::secondary));
  row.timeSource = TimeSource::toggl;
  EXPECT_EQ(RowValues::tint(row), Paint::of(Paint::Token::teal));
  EXPECT_EQ(RowValues::calendarTint(TimeSource::automatic), Paint::of(Paint::Token::accent));
  EXPECT_EQ(RowValues::calendarTint(TimeSource::toggl), Paint::of(Paint::Token::teal));
}

}  // namespace
}  // namespace pendrel
