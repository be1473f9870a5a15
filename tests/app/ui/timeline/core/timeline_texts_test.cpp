// The Timeline page's texts and the week grid's values: sentence parts, agent lines, tab details and marks.
#include <gtest/gtest.h>

#include "app/ui/timeline/core/timeline_texts.h"
#include "app/ui/timeline/core/week_grid.h"

namespace pendrel {
namespace {

using FocusTimeline::SentencePart;
using Tint = SentencePart::Tint;

constexpr double hour = 3'600'000;

TEST(TimelineTexts, DurationIsSecondsBelowAMinute) {
  EXPECT_EQ(FocusTimeline::duration(59.9), "59 s");
  EXPECT_EQ(FocusTimeline::duration(60), "1 min");
  EXPECT_EQ(FocusTimeline::duration(5400), "1 h 30 min");
}

TEST(TimelineTexts, TheDaySentenceAddsEachPartOnlyWhenItApplies) {
  DayActivity day;
  EXPECT_EQ(FocusTimeline::daySentence(day), (std::vector<SentencePart>{{"Logged time", {}}, {"\u2014", Tint::blue}}));
  day.loggedHumanMillis = 5'400'000;
  day.blocks = {{.id = "a", .startedAt = 0, .endedAt = 45'000, .closed = true}};
  day.agentThreads = std::vector<AgentThread>{{.id = "t", .provider = "codex", .project = "Site"}};
  day.billing = DayBilling{{{.project = "Site", .billedMillis = 59'000}}, {}};
  EXPECT_EQ(FocusTimeline::daySentence(day),
            (std::vector<SentencePart>{{"Logged time", {}}, {"1 h 30 min", Tint::blue}, {"\u00b7", {}},
                                       {"45 s", Tint::amber}, {"to assign", {}}, {"\u00b7 Agents ran", {}},
                                       {"1 thread", Tint::neutral}, {"on", {}}, {"1 project", Tint::blue}}));
  day.billing->you.front().billedMillis = 60'000;
  const auto parts = FocusTimeline::daySentence(day);
  EXPECT_EQ(parts[parts.size() - 2], (SentencePart{"\u00b7 billable", {}}));
  EXPECT_EQ(parts.back(), (SentencePart{"1 min", Tint::green}));
}

TEST(TimelineTexts, AgentLinesNameRunTimeOrEstimatedRequestTime) {
  DayAgent agent{.provider = "codex", .project = "Site", .client = "Acme", .tokens = 1500, .runtimeMillis = 5'400'000,
                 .runtimeMethod = "turn elapsed"};
  auto line = FocusTimeline::agentLine(agent, "en_US");
  EXPECT_EQ(line.tokens, "1.5K tokens");
  EXPECT_EQ(line.runtime, "1 h 30 min run time");
  agent.runtimeMethod.reset();
  agent.project.reset();
  agent.folder = "/w/site";
  line = FocusTimeline::agentLine(agent, "en_US");
  EXPECT_EQ(line.runtime, "1 h 30 min est. request time");
  EXPECT_EQ(line.destination, agent.destination() + " \u00b7 Unassigned");
  EXPECT_EQ(FocusTimeline::agentLine(DayAgent{.provider = "claude", .tokens = 999}, "en_US").destination, "Unassigned");
  EXPECT_FALSE(FocusTimeline::agentLine(DayAgent{.provider = "claude", .tokens = 999}, "en_US").runtime);
}

ChromeObservation tabOf(std::string_view address) {
  return {*TabAddress::parse(address), std::nullopt, std::nullopt, std::nullopt, {}, std::nullopt,
          FocusRuleResolution::unmatched()};
}

TEST(TimelineTexts, TabDetailsJoinProfileWindowAndResolution) {
  ChromeObservation tab = tabOf("https://example.com/a");
  tab.profileID = "Profile 3";
  tab.windowName = "Work";
  const auto name = [](const std::string& id) { return id; };
  EXPECT_EQ(FocusTimeline::tabDetails(tab, ChromeObservation::RulePrompt::create, name),
            "Profile: Profile 3 \u00b7 Work \u00b7 No matching rule");
  EXPECT_EQ(FocusTimeline::tabDetails(tabOf("https://example.com/"), ChromeObservation::RulePrompt::reviewConflict, name),
            "Conflicting rules");
  EXPECT_EQ(FocusTimeline::tabButton(ChromeObservation::RulePrompt::reviewConflict), "Review rules\u2026");
}

TEST(WeekGrid, CountsAndAccessibilityTexts) {
  DayActivity day;
  day.blocks = {{.id = "a", .closed = true}, {.id = "t", .closed = true, .timeSource = TimeSource::toggl},
                {.id = "b", .closed = true, .ignored = true}};
  EXPECT_EQ(ActivityWeek::countTexts(day),
            (std::vector<std::string>{"Auto-tracked, 2 entries", "Toggl Track \u00b7 Imported, 1 entry"}));
  EXPECT_EQ(ActivityWeek::accessibilityValue(DayActivity{}), "No entries");
  EXPECT_EQ(ActivityWeek::rulerLabels(), (std::vector<std::string>{"00:00", "06:00", "12:00", "18:00", "24:00"}));
  EXPECT_EQ(ActivityWeek::hourLines(288), (std::vector<double>{0.5, 72.5, 144.5, 216.5, 287.5}));
}

TEST(WeekGrid, MarksFollowTheWallClockOnADaylightSavingDay) {
  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  // 30 March 2025 lasts 23 hours there; 10:00 summer time is 08:00 UTC.
  DayActivity day{.day = "2025-03-30", .dayStart = 1743289200000, .dayEnd = 1743372000000};
  const double ten = 1743321600000;
  day.blocks = {{.id = "a", .startedAt = ten, .endedAt = ten + hour, .closed = true},
                {.id = "late", .startedAt = day.dayEnd - 60'000, .endedAt = day.dayEnd, .closed = true},
                {.id = "t", .startedAt = ten, .endedAt = ten + 60'000, .closed = true, .timeSource = TimeSource::toggl}};
  const auto marks = ActivityWeek::marks(day, 100, 288, berlin);
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0], (ActivityWeek::Mark{3, 120, 44, 12, false, TimeSource::automatic}));
  // A row ending at the day's end reaches the bottom; its start is 23:59 on the wall clock.
  EXPECT_DOUBLE_EQ(marks[1].y, 1439.0 / 1440 * 288);
  EXPECT_DOUBLE_EQ(marks[1].y + marks[1].height, 288);
  // A one-minute imported row is drawn 3 high in the right-hand lane.
  EXPECT_EQ(marks[2], (ActivityWeek::Mark{53, 120, 44, 3, false, TimeSource::toggl}));
  EXPECT_TRUE(ActivityWeek::marks(day, 12, 288, berlin).empty());
  DayActivity after = day;
  after.blocks = {{.id = "x", .startedAt = day.dayEnd, .endedAt = day.dayEnd, .closed = true}};
  EXPECT_EQ(ActivityWeek::marks(after, 100, 288, berlin).front().height, 0);
}

}  // namespace
}  // namespace pendrel
