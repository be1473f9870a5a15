// The session editor's title, app lines, shares, active share and buttons, and what a session save classifies.
#include <gtest/gtest.h>

#include "app/ui/timeline/core/calendar_detail.h"
#include "app/ui/timeline/core/session_editor_texts.h"

namespace pendrel {
namespace {

constexpr double minute = 60'000;

FocusRow row(std::string id, std::string app, double start, double end) {
  return {.id = std::move(id), .recordedAppName = std::move(app), .startedAt = start, .endedAt = end, .closed = true};
}

std::vector<const FocusRow*> pointers(const std::vector<FocusRow>& rows) {
  std::vector<const FocusRow*> out;
  for (const FocusRow& row : rows) out.push_back(&row);
  return out;
}

TEST(SessionEditorTexts, RowsWithGapsShowTheirActiveShareOfTheSpan) {
  // 20 and 25 minutes inside one hour.
  const std::vector<FocusRow> rows{row("a", "Editor", 0, 20 * minute), row("b", "Terminal", 35 * minute, 60 * minute)};
  const SessionEditor::Summary summary = SessionEditor::summary(pointers(rows));
  EXPECT_EQ(summary.title, "2 apps");
  EXPECT_EQ(summary.apps, (std::vector<SessionEditor::AppLine>{{"0:25:00", "Terminal", "56 %"},
                                                                {"0:20:00", "Editor", "44 %"}}));
  EXPECT_EQ(summary.total, "0:45:00");
  ASSERT_TRUE(summary.active);
  EXPECT_EQ(summary.active->label, "Active share of 1:00:00");
  EXPECT_EQ(summary.active->share, "75 %");

  // Less than a minute of gaps in all: no active share.
  const std::vector<FocusRow> close{row("a", "Editor", 0, 20 * minute), row("b", "Editor", 20.9 * minute, 40 * minute)};
  const SessionEditor::Summary joined = SessionEditor::summary(pointers(close));
  EXPECT_EQ(joined.title, "Editor");
  EXPECT_EQ(joined.apps.front().share, "100 %");
  EXPECT_FALSE(joined.active);
}

TEST(SessionEditorTexts, SharesAreRoundedOneByOne) {
  const std::vector<FocusRow> rows{row("a", "A", 0, 1000), row("b", "B", 1000, 2000), row("c", "C", 2000, 3000)};
  const SessionEditor::Summary summary = SessionEditor::summary(pointers(rows));
  EXPECT_EQ(summary.title, "3 apps");
  for (const auto& app : summary.apps) EXPECT_EQ(app.share, "33 %") << app.name;
  EXPECT_EQ(SessionEditor::share(1, 0), "");
  EXPECT_EQ(SessionEditor::share(1, 200), "1 %");
  EXPECT_EQ(SessionEditor::share(1, 8), "13 %");
}

TEST(SessionEditorTexts, AZeroTotalLeavesSharesEmptyAndTheActiveLineAtZero) {
  const std::vector<FocusRow> rows{row("a", "A", 0, 0), row("b", "B", 2 * minute, 2 * minute)};
  const SessionEditor::Summary summary = SessionEditor::summary(pointers(rows));
  for (const auto& app : summary.apps) EXPECT_EQ(app.share, "");
  ASSERT_TRUE(summary.active);
  EXPECT_EQ(summary.active->share, "0 %");
}

TEST(SessionEditorTexts, TheFirstRowDecidesTitleClientButtonsAndSave) {
  std::vector<FocusRow> rows{row("a", "Editor", 0, minute), row("b", "Terminal", minute, 2 * minute)};
  rows[0].project = "Site";
  rows[0].client = "Acme";
  rows[0].ignored = true;
  const SessionEditor::Summary summary = SessionEditor::summary(pointers(rows));
  EXPECT_EQ(summary.title, "Site");
  EXPECT_EQ(summary.client, "Acme");
  EXPECT_EQ(SessionEditor::ignoreTitle(pointers(rows)), "Restore entries");
  EXPECT_FALSE(SessionEditor::saveEnabled(pointers(rows), "Site"));
  EXPECT_TRUE(SessionEditor::saveEnabled(pointers(rows), ""));
  EXPECT_TRUE(SessionEditor::saveEnabled(pointers(rows), "Docs"));
  rows[0].ignored = false;
  rows[1].ignored = true;
  EXPECT_EQ(SessionEditor::ignoreTitle(pointers(rows)), "Ignore entries");
  rows[0].project.reset();
  EXPECT_FALSE(SessionEditor::saveEnabled(pointers(rows), ""));
}

TEST(SessionSave, OnlyClosedRowsAreClassifiedAndOpenRowsAloneOnlyReload) {
  std::vector<FocusRow> rows{row("a", "Editor", 0, minute), row("b", "Editor", minute, 2 * minute),
                             row("c", "Editor", 2 * minute, 3 * minute)};
  rows[2].closed = false;
  std::vector<std::string> calls;
  const DayCalendar::SaveSteps steps{[&] { calls.push_back("close"); },
                                     [&](std::vector<FocusRow> sent, std::vector<std::string> options) {
                                       std::string call = "classify";
                                       for (const FocusRow& one : sent) call += " " + one.id;
                                       for (const std::string& option : options) call += " " + option;
                                       calls.push_back(call);
                                     },
                                     {}, {}, {}};
  DayCalendar::saveSession(rows, {"--project=Site"}, steps);
  EXPECT_EQ(calls, (std::vector<std::string>{"close", "classify a b --project=Site"}));
  calls.clear();
  rows[0].closed = rows[1].closed = false;
  DayCalendar::saveSession(rows, {"--unassign"}, steps);
  EXPECT_EQ(calls, (std::vector<std::string>{"close", "classify --unassign"}));
}

}  // namespace
}  // namespace pendrel
