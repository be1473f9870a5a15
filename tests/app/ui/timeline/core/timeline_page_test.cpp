// The Timeline page without a display: period keys and moves, loads and their ends, classify requests.
#include <gtest/gtest.h>

#include "app/ui/timeline/core/timeline_state.h"
#include "core/engine/base/day.h"

namespace pendrel::FocusTimeline {
namespace {

constexpr double hour = 3'600'000;
constexpr double day = 24 * hour;

TimeZone berlin() { return *TimeZone::named("Europe/Berlin"); }

// Wall time in Berlin.
double at(std::int64_t y, std::int64_t m, std::int64_t d, std::int64_t h = 0, std::int64_t min = 0) {
  return double(Calendar(berlin()).seconds({y, m, d, h, min, 0})) * 1000;
}

std::string dayDocument(const std::string& name, const std::string& blocks = "") {
  return R"({"day":")" + name + R"(","day_start":0,"day_end":86400000,"blocks":[)" + blocks +
         R"(],"agents":[],"agent_threads":[],"billing":{"you":[],"ai":[]}})";
}

struct Clocked {
  double now;
  TimelineState state;
  explicit Clocked(double present, ActivitySpan span = ActivitySpan::day)
      : now(present), state(span, "Europe/Berlin", [this] { return now; }) {}
};

TEST(TimelinePeriod, StoredSpanReadsWeekOnlyForItsName) {
  EXPECT_EQ(parseSpan("Week"), ActivitySpan::week);
  for (auto text : {std::optional<std::string_view>{}, std::optional<std::string_view>("week"),
                    std::optional<std::string_view>("Month"), std::optional<std::string_view>("")}) {
    EXPECT_EQ(parseSpan(text), ActivitySpan::day);
  }
}

TEST(TimelinePeriod, LoadVectorsForADayAndForASundayInTheWeek) {
  const Period friday{ActivitySpan::day, at(2025, 3, 14, 15), berlin()};
  EXPECT_EQ(friday.loadArguments(),
            (std::vector<std::string>{"focus", "timeline", "--day", "2025-03-14", "--with-human-time"}));
  EXPECT_EQ(friday.rangeKey(), "Day-2025-03-14");
  const Period sunday{ActivitySpan::week, at(2025, 3, 16, 23, 30), berlin()};
  EXPECT_EQ(sunday.dateKey(), "2025-03-10");
  EXPECT_EQ(sunday.rangeKey(), "Week-2025-03-10");
  EXPECT_EQ(sunday.loadArguments(), (std::vector<std::string>{"focus", "timeline", "--day", "2025-03-10", "--week"}));
  EXPECT_EQ(sunday.start(), at(2025, 3, 10));
  EXPECT_EQ(loadKey(friday, 3, 17, 0), "Day-2025-03-14-3-17-0");
}

TEST(TimelinePeriod, MovesKeepTheWallTimeAndNeverPassNow) {
  const double now = at(2025, 3, 31, 9);
  // Over the clock change of 30 March the wall time stays 10:00.
  const Period before{ActivitySpan::day, at(2025, 3, 29, 10), berlin()};
  EXPECT_EQ(before.moved(1, now), at(2025, 3, 30, 10));
  // Yesterday at 10:00 moves to now, 09:00 today.
  const Period yesterday{ActivitySpan::day, at(2025, 3, 30, 10), berlin()};
  EXPECT_EQ(yesterday.moved(1, now), now);
  const Period week{ActivitySpan::week, at(2025, 3, 20, 10), berlin()};
  EXPECT_EQ(week.moved(-1, now), at(2025, 3, 13, 10));
  EXPECT_TRUE((Period{ActivitySpan::week, at(2025, 3, 31, 0), berlin()}.isCurrent(now)));
  EXPECT_FALSE(week.isCurrent(now));
}

TEST(TimelinePeriod, TheStripHoldsFourteenDaysFromTheMonday) {
  const std::vector<double> days = Period{ActivitySpan::day, at(2025, 3, 30, 12), berlin()}.stripDays();
  ASSERT_EQ(days.size(), 14u);
  EXPECT_EQ(days.front(), at(2025, 3, 24));
  EXPECT_EQ(days[6], at(2025, 3, 30));
  EXPECT_EQ(days.back(), at(2025, 4, 6));
}

TEST(TimelineState, AJumpToTomorrowOpensTodayInTheDaySpan) {
  Clocked page(at(2025, 3, 14, 15), ActivitySpan::week);
  EXPECT_FALSE(page.state.applyJump(std::nullopt));
  EXPECT_TRUE(page.state.applyJump(at(2025, 3, 15, 9)));
  EXPECT_EQ(page.state.span(), ActivitySpan::day);
  EXPECT_EQ(page.state.date(), page.now);
  EXPECT_TRUE(page.state.applyJump(at(2025, 3, 1, 9)));
  EXPECT_EQ(page.state.period().rangeKey(), "Day-2025-03-01");
}

TEST(TimelineState, OneLoadPerKeyAndMovesWithinTheDayDoNotReload) {
  Clocked page(at(2025, 3, 14, 15));
  const auto load = page.state.nextLoad();
  ASSERT_TRUE(load);
  EXPECT_EQ(load->arguments.back(), "--with-human-time");
  EXPECT_FALSE(page.state.nextLoad());
  page.state.pickDay(at(2025, 3, 14, 1));
  EXPECT_FALSE(page.state.nextLoad());
  page.state.setModelRevision(1);
  EXPECT_TRUE(page.state.nextLoad());
}

TEST(TimelineState, ASupersededLoadWritesNeitherDataNorError) {
  Clocked page(at(2025, 3, 14, 15));
  const auto older = *page.state.nextLoad();
  page.state.movePeriod(-1);
  const auto newer = *page.state.nextLoad();
  EXPECT_EQ(page.state.content(), TimelineState::Content::loading);
  page.state.failed(older, "late failure");
  page.state.succeeded(older, dayDocument("2025-03-14"));
  EXPECT_FALSE(page.state.error());
  EXPECT_FALSE(page.state.loadedRange());
  page.state.succeeded(newer, dayDocument("2025-03-13"));
  EXPECT_EQ(page.state.loadedRange(), "Day-2025-03-13");
  EXPECT_EQ(page.state.content(), TimelineState::Content::day);
  EXPECT_EQ(page.state.days().front().day, "2025-03-13");
}

TEST(TimelineState, AFailedFirstLoadShowsNoIndicatorAndRetryLoadsAgain) {
  Clocked page(at(2025, 3, 14, 15));
  const auto load = *page.state.nextLoad();
  page.state.failed(load, "The ledger is locked");
  EXPECT_EQ(page.state.error(), "The ledger is locked");
  EXPECT_EQ(page.state.content(), TimelineState::Content::nothing);
  page.state.retry();
  EXPECT_FALSE(page.state.error());
  EXPECT_EQ(page.state.content(), TimelineState::Content::loading);
  EXPECT_TRUE(page.state.nextLoad());
}

TEST(TimelineState, AFailedReloadKeepsTheLoadedDay) {
  Clocked page(at(2025, 3, 14, 15));
  page.state.succeeded(*page.state.nextLoad(), dayDocument("2025-03-14"));
  page.state.setRecorderRevision(2);
  const auto reload = *page.state.nextLoad();
  EXPECT_EQ(page.state.content(), TimelineState::Content::day);
  page.state.succeeded(reload, R"({"day":"2025-03-14"})");
  ASSERT_TRUE(page.state.error());
  EXPECT_EQ(page.state.content(), TimelineState::Content::day);
}

TEST(TimelineState, AWeekDecodesItsSevenDays) {
  Clocked page(at(2025, 3, 14, 15), ActivitySpan::week);
  const auto load = *page.state.nextLoad();
  std::string week = R"({"days":[)";
  for (int i = 0; i < 7; ++i) week += (i ? "," : "") + dayDocument("2025-03-1" + std::to_string(i));
  page.state.succeeded(load, week + "]}");
  EXPECT_EQ(page.state.days().size(), 7u);
  EXPECT_EQ(page.state.content(), TimelineState::Content::week);
}

TEST(TimelineState, FilterAndPeriodChangesCollapseGroupsButReloadsKeepThem) {
  Clocked page(at(2025, 3, 14, 15));
  const FocusEntryGroup::Key key{TimeSource::automatic, "editor", std::nullopt, std::nullopt, false};
  page.state.toggle(key);
  page.state.setModelRevision(4);
  page.state.pickDay(at(2025, 3, 14, 2));
  EXPECT_TRUE(page.state.expanded(key));
  page.state.setFilter(FocusFilter::assigned);
  EXPECT_FALSE(page.state.expanded(key));
  page.state.toggle(key);
  page.state.movePeriod(-1);
  EXPECT_FALSE(page.state.expanded(key));
}

TEST(TimelineState, ClassifyRunsOneAtATimeAndAnEmptyListOnlyReloads) {
  Clocked page(at(2025, 3, 14, 15));
  const FocusRow a{.id = "a", .closed = true}, b{.id = "b", .closed = true};
  const auto first = page.state.change({a, b}, {"--ignore"});
  EXPECT_EQ(*first, (std::vector<std::string>{"focus", "classify", "a", "--ignore", "--also=b"}));
  EXPECT_TRUE(page.state.saving());
  EXPECT_FALSE(page.state.change({a}, {"--unassign"}));
  const long long before = page.state.reloadCount();
  EXPECT_FALSE(page.state.change({}, {"--ignore"}));
  EXPECT_EQ(page.state.reloadCount(), before + 1);
  page.state.classifyFailed("Give between 1 and 1,000 block IDs");
  EXPECT_FALSE(page.state.saving());
  EXPECT_EQ(page.state.error(), "Give between 1 and 1,000 block IDs");
  ASSERT_TRUE(page.state.change({a}, {"--project=Site"}));
  EXPECT_FALSE(page.state.error());
  page.state.classified();
  EXPECT_EQ(page.state.reloadCount(), before + 2);
}

}  // namespace
}  // namespace pendrel::FocusTimeline
