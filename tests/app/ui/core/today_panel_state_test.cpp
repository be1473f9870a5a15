// The Today panel's day, its load key, and which ends of its loads count, over a fixed clock.
#include "app/ui/kit/core/today_panel_state.h"

#include <gtest/gtest.h>

#include "core/engine/base/day.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

using Body = TodayPanelState::Body;

constexpr std::int64_t minute = 60'000;
constexpr std::int64_t hour = 60 * minute;

// The day timeline document of a day without activity; the state reads only its day.
std::string emptyDocument(const std::string& day) {
  return R"({"day":")" + day + R"(","timezone":"Europe/Berlin","day_start":0,"day_end":86400000,"blocks":[],"agents":[]})";
}

// The day timeline document of a day, with one recorded block.
std::string document(const std::string& day) {
  return R"({"day":")" + day +
         R"(","timezone":"Europe/Berlin","day_start":0,"day_end":86400000,"blocks":[{"id":"b1","app_name":"Terminal",)"
         R"("started_at":32400000,"ended_at":36000000,"closed":true,"ignored":false,"time_source":"automatic"}],)"
         R"("agents":[],"agent_threads":[]})";
}

class TodayPanelStateTest : public ::testing::Test {
 protected:
  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  // Wednesday 26 March 2025, 15:00 in Berlin.
  const std::int64_t afternoon = Day{2025, 3, 26}.midnight(berlin) + 15 * hour;
  TodayPanelState state{afternoon};

  // The panel shown with the ledger in Berlin, its first load started.
  TodayPanelState::Load showInBerlin() {
    state.setTimezone("Europe/Berlin");
    state.setShown(true);
    auto load = state.nextLoad();
    EXPECT_TRUE(load);
    return load.value_or(TodayPanelState::Load{});
  }
};

TEST_F(TodayPanelStateTest, TheKeyIsZoneDayRevisionsAndRetries) {
  state.setTimezone("Europe/Berlin");
  state.setRecorderRevision(12);
  state.setModelRevision(3);
  EXPECT_EQ(state.key(), "Europe/Berlin-2025-03-26-12-3-0");
  state.retry();
  state.retry();
  EXPECT_EQ(state.reloadCount(), 2);
  EXPECT_EQ(state.key(), "Europe/Berlin-2025-03-26-12-3-2");

  // 23:30 UTC is already the next day in Berlin, not in New York.
  const std::int64_t lateUTC = Day{2025, 3, 26}.midnight(TimeZone::utc()) + 23 * hour + 30 * minute;
  EXPECT_EQ(todayIn("Europe/Berlin", lateUTC), "2025-03-27");
  EXPECT_EQ(todayIn("America/New_York", lateUTC), "2025-03-26");
  // A name no zone has gives the machine's day.
  const test::ScopedVariable tz("TZ", "Asia/Tokyo");
  EXPECT_EQ(todayIn("Mars/Olympus", lateUTC), "2025-03-27");
  EXPECT_EQ(todayIn("", lateUTC), "2025-03-27");
  const test::ScopedVariable west("TZ", "America/Los_Angeles");
  EXPECT_EQ(todayIn("Mars/Olympus", lateUTC), "2025-03-26");
}

TEST_F(TodayPanelStateTest, NothingLoadsHiddenOrWithoutAZone) {
  state.setShown(true);
  EXPECT_EQ(state.key(), std::nullopt);
  EXPECT_FALSE(state.nextLoad());
  EXPECT_EQ(state.body(), Body::loading);

  state.setShown(false);
  state.setTimezone("Europe/Berlin");
  EXPECT_FALSE(state.nextLoad());
  state.setShown(true);
  const auto load = state.nextLoad();
  ASSERT_TRUE(load);
  EXPECT_EQ(load->day, "2025-03-26");
  // The same key loads once.
  EXPECT_FALSE(state.nextLoad());
}

TEST_F(TodayPanelStateTest, ALoadShowsTodaysCalendarAndAFailureStandsAlone) {
  struct Case {
    const char* name;
    bool commandFails;
    std::string output;
    Body body;
  };
  const Case cases[] = {
      {"the day's document", false, document("2025-03-26"), Body::calendar},
      {"a day without activity", false, emptyDocument("2025-03-26"), Body::calendar},
      {"the command's error", true, "", Body::nothing},
      {"not JSON", false, "Quillfen doesn't know the command focus timeline.", Body::nothing},
      {"a list", false, "[]", Body::nothing},
      {"no day", false, R"({"blocks":[]})", Body::nothing},
      {"a block row that does not fit", false, R"({"day":"2025-03-26","blocks":[{"id":"b1"}]})", Body::nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state = TodayPanelState(afternoon);
    const auto load = showInBerlin();
    EXPECT_EQ(state.body(), Body::loading);
    EXPECT_FALSE(state.showsError());
    if (c.commandFails) {
      state.failed(load);
    } else {
      state.succeeded(load, c.output);
    }
    EXPECT_EQ(state.body(), c.body);
    EXPECT_EQ(state.showsError(), c.body == Body::nothing);
    EXPECT_EQ(state.failedDay(), c.body == Body::nothing ? std::optional<std::string>("2025-03-26") : std::nullopt);
  }
}

TEST_F(TodayPanelStateTest, ASupersededLoadLeavesNoTrace) {
  const auto first = showInBerlin();
  // The recorder saved activity while the first load ran.
  state.setRecorderRevision(1);
  const auto second = state.nextLoad();
  ASSERT_TRUE(second);
  EXPECT_NE(second->id, first.id);

  state.failed(first);
  state.succeeded(first, document("2025-03-26"));
  EXPECT_EQ(state.day(), std::nullopt);
  EXPECT_EQ(state.failedDay(), std::nullopt);
  EXPECT_EQ(state.body(), Body::loading);

  state.succeeded(*second, emptyDocument("2025-03-26"));
  ASSERT_TRUE(state.day());
  EXPECT_TRUE(state.day()->blocks.empty());

  // A late end of the first load, after the second's, changes nothing either.
  state.succeeded(first, document("2025-03-26"));
  EXPECT_TRUE(state.day()->blocks.empty());

  // A key that changes and changes back still supersedes: the model's revision here.
  state.setModelRevision(1);
  const auto third = state.nextLoad();
  ASSERT_TRUE(third);
  state.setModelRevision(0);
  const auto fourth = state.nextLoad();
  ASSERT_TRUE(fourth);
  state.failed(*third);
  EXPECT_FALSE(state.showsError());

  // Hiding gives up the running load; showing again loads the same key afresh.
  state.setShown(false);
  state.failed(*fourth);
  EXPECT_FALSE(state.showsError());
  EXPECT_FALSE(state.nextLoad());
  state.setShown(true);
  const auto fifth = state.nextLoad();
  ASSERT_TRUE(fifth);
  EXPECT_EQ(fifth->day, "2025-03-26");
}

TEST_F(TodayPanelStateTest, AFailedReloadKeepsTheCalendarUnderTheErrorUntilALoadSucceeds) {
  state.succeeded(showInBerlin(), document("2025-03-26"));
  ASSERT_EQ(state.body(), Body::calendar);

  state.setRecorderRevision(1);
  state.failed(*state.nextLoad());
  EXPECT_TRUE(state.showsError());
  EXPECT_EQ(state.body(), Body::calendar);

  // Retry loads the same day again although nothing else changed; the block stays while it runs.
  state.retry();
  const auto retried = state.nextLoad();
  ASSERT_TRUE(retried);
  EXPECT_EQ(retried->day, "2025-03-26");
  EXPECT_TRUE(state.showsError());
  state.succeeded(*retried, emptyDocument("2025-03-26"));
  EXPECT_FALSE(state.showsError());
  EXPECT_EQ(state.body(), Body::calendar);
  EXPECT_TRUE(state.day()->blocks.empty());
}

TEST_F(TodayPanelStateTest, AfterMidnightThePanelLoadsTheNewDayWithoutShowingTheOld) {
  const std::int64_t beforeMidnight = Day{2025, 3, 26}.midnight(berlin) + 23 * hour + 59 * minute + 30'000;
  state = TodayPanelState(beforeMidnight);
  state.succeeded(showInBerlin(), document("2025-03-26"));
  // The last reload of the old day failed.
  state.retry();
  state.failed(*state.nextLoad());
  ASSERT_TRUE(state.showsError());

  state.setNow(Day{2025, 3, 27}.midnight(berlin) + 10'000);
  EXPECT_EQ(state.today(), "2025-03-27");
  EXPECT_EQ(state.body(), Body::loading);
  EXPECT_FALSE(state.showsError());
  const auto load = state.nextLoad();
  ASSERT_TRUE(load);
  EXPECT_EQ(load->day, "2025-03-27");
  EXPECT_EQ(state.key(), "Europe/Berlin-2025-03-27-0-0-1");

  // A document of another day than today does not count as today's.
  state.succeeded(*load, document("2025-03-26"));
  EXPECT_EQ(state.body(), Body::loading);
  state.setRecorderRevision(1);
  state.succeeded(*state.nextLoad(), document("2025-03-27"));
  EXPECT_EQ(state.body(), Body::calendar);

  // The ledger moving to another zone is a new key too, and here another day.
  state.setTimezone("America/New_York");
  EXPECT_EQ(state.today(), "2025-03-26");
  EXPECT_EQ(state.body(), Body::loading);
  const auto moved = state.nextLoad();
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->day, "2025-03-26");
}

TEST(TodayPanelClock, TheNextMinuteStartsOnTheWholeMinute) {
  const std::pair<std::int64_t, std::int64_t> cases[] = {
      {0, 60'000}, {1, 59'999}, {59'999, 1}, {60'000, 60'000}, {1'742'997'630'500, 29'500}, {-1, 1}, {-60'001, 1}, {-59'999, 59'999}};
  for (const auto& [now, wait] : cases) EXPECT_EQ(untilNextMinute(now), wait) << now;
}

TEST(TodayPanelSegments, ClaudeIsTitledShortTheOthersByTheirSource) {
  using DayCalendar::Source;
  ASSERT_EQ(DayCalendar::allSources.size(), 3u);
  const std::pair<Source, std::string> expected[] = {{Source::you, "You"}, {Source::codex, "Codex"}, {Source::claude, "Claude"}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(DayCalendar::allSources[i], expected[i].first);
    EXPECT_EQ(todaySegmentTitle(expected[i].first), expected[i].second);
  }
  EXPECT_EQ(DayCalendar::title(Source::claude), "Claude Code");
}

}  // namespace
}  // namespace pendrel
