// Today's time per project and agent, the glance bar and the duration text of the tray panel.
#include "app/ui/menubar/core/quick_view_times.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using QuickView::AgentTime;
using QuickView::ProjectTime;

FocusRow block(std::optional<std::string> project, double start, double seconds, bool closed = true) {
  FocusRow row;
  row.id = "b" + std::to_string(start);
  row.project = std::move(project);
  row.startedAt = start;
  row.endedAt = start + seconds * 1000;
  row.closed = closed;
  return row;
}

TEST(QuickViewTimes, ProjectTimesSumPerProjectLargestFirst) {
  DayActivity day;
  day.blocks.push_back(block("Alpha", 0, 240));
  day.blocks.push_back(block(std::nullopt, 1000, 100));
  day.blocks.push_back(block("Beta", 2000, 29.9));
  day.blocks.push_back(block("Gamma", 3000, 30));
  day.blocks.push_back(block("Alpha", 4000, 60));
  FocusRow ignored = block("Alpha", 5000, 5000);
  ignored.ignored = true;
  day.blocks.push_back(ignored);
  FocusRow imported = block(std::nullopt, 6000, 20);
  imported.timeSource = TimeSource::toggl;
  day.blocks.push_back(imported);
  const auto times = QuickView::projectTimes(day, 1e9);
  EXPECT_EQ(times, (std::vector<ProjectTime>{{"Alpha", 300}, {std::nullopt, 120}, {"Gamma", 30}}));
  EXPECT_TRUE(QuickView::projectTimes(std::nullopt, 0).empty());
  EXPECT_EQ(times[1].id(), "\x01unassigned");
  EXPECT_EQ(times[0].id(), "Alpha");
}

TEST(QuickViewTimes, AnOpenBlockGrowsWithTheClock) {
  DayActivity day;
  day.blocks.push_back(block("Open", 0, 240, false));
  day.blocks.push_back(block("Closed", 0, 240, true));
  const auto times = QuickView::projectTimes(day, 600'000);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_EQ(times[0], (ProjectTime{"Open", 600}));
  EXPECT_EQ(times[1], (ProjectTime{"Closed", 240}));
  // Before its start the recorded length still counts.
  EXPECT_EQ(QuickView::projectTimes(day, 0)[0].seconds, 240);
}

TEST(QuickViewTimes, AgentTimesSumPerProviderKeepingIdleOnes) {
  DayActivity day;
  day.agents = {{"codex", "A", {}, {}, 100, 60'000, {}},
                {"claude", "A", {}, {}, 0, std::nullopt, {}},
                {"codex", "B", {}, {}, 50, 30'000, {}},
                {"gemini", {}, {}, {}, 7, 120'000, {}}};
  EXPECT_EQ(QuickView::agentTimes(day),
            (std::vector<AgentTime>{{"gemini", 120'000, 7}, {"codex", 90'000, 150}, {"claude", 0, 0}}));
  EXPECT_EQ(QuickView::agentSeconds(QuickView::agentTimes(day)), 210);
  EXPECT_TRUE(QuickView::agentTimes(std::nullopt).empty());
}

TEST(QuickViewTimes, Durations) {
  const std::pair<double, const char*> cases[] = {
      {0, "0 s"}, {45, "45 s"}, {59.9, "59 s"}, {60, "1 min"}, {89, "1 min"}, {90, "2 min"},
      {3600, "1 h"}, {3900, "1 h 5 min"}, {36000, "10 h"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(QuickView::duration(seconds), text) << seconds;
}

TEST(QuickViewTimes, CurrentBlockIsTheLatestRecordedOne) {
  DayActivity day;
  day.blocks.push_back(block("A", 0, 100));
  day.blocks.push_back(block("B", 50'000, 50));
  day.blocks.push_back(block("C", 10'000, 400));
  day.blocks.back().timeSource = TimeSource::toggl;
  EXPECT_EQ(QuickView::currentBlock(day)->project, "A");
  day.blocks.erase(day.blocks.begin(), day.blocks.begin() + 2);
  EXPECT_EQ(QuickView::currentBlock(day), nullptr);
}

TEST(QuickViewTimes, BarSharesTheWidthLeftBetweenGaps) {
  const std::vector<ProjectTime> times{{"A", 300}, {"B", 100}, {std::nullopt, 0.5}};
  const auto widths = QuickView::barWidths(times, 300);
  ASSERT_EQ(widths.size(), 3u);
  EXPECT_NEAR(widths[0], 296.0 * 300 / 400.5, 1e-9);
  EXPECT_NEAR(widths[1], 296.0 * 100 / 400.5, 1e-9);
  EXPECT_EQ(widths[2], 2);
  EXPECT_TRUE(QuickView::barWidths({}, 300).empty());
  EXPECT_EQ(QuickView::barHelp({{"Alpha", 3900}, {std::nullopt, 45}}), "Alpha 1 h 5 min \u00B7 Unassigned 45 s");
}

}  // namespace
}  // namespace pendrel
