// The overview week strip's seven cells over a fixed clock.
#include "app/ui/kit/core/week_strip_values.h"

#include <gtest/gtest.h>

#include "core/engine/base/day.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

constexpr std::int64_t hour = 3'600'000;

class WeekStripValuesTest : public ::testing::Test {
 protected:
  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  // Wednesday 26 March 2025, 15:00 in Berlin.
  const std::int64_t now = Day{2025, 3, 26}.midnight(berlin) + 15 * hour;
};

TEST_F(WeekStripValuesTest, PastDaysShowTheirTimeAndDaysToComeADash) {
  const std::map<std::string, double, std::less<>> logged = {
      {"2025-03-24", 5'400'000}, {"2025-03-26", 9.5 * hour}, {"2025-03-27", 2 * hour}, {"2025-03-22", 4 * hour}};
  const auto values = weekStripValues("2025-03-24", "Europe/Berlin", logged, now);
  ASSERT_TRUE(values);
  ASSERT_EQ(values->days.size(), 7u);
  struct Expected {
    Day day;
    std::string detail;
    std::optional<double> progress;
  };
  const Expected expected[] = {
      {{2025, 3, 24}, "1 h 30 min", 0.1875},
      {{2025, 3, 25}, "0 min", 0.0},
      // Today counts as past; more than eight hours fill the bar and still show in full.
      {{2025, 3, 26}, "9 h 30 min", 1.0},
      {{2025, 3, 27}, "\u2013", std::nullopt},
      {{2025, 3, 28}, "\u2013", std::nullopt},
      {{2025, 3, 29}, "\u2013", std::nullopt},
      {{2025, 3, 30}, "\u2013", std::nullopt},
  };
  for (std::size_t i = 0; i < 7; ++i) {
    SCOPED_TRACE(expected[i].day.iso());
    EXPECT_EQ(values->days[i].date, expected[i].day.midnight(berlin));
    EXPECT_EQ(values->days[i].detail, expected[i].detail);
    EXPECT_EQ(values->days[i].progress, expected[i].progress);
  }
  EXPECT_EQ(values->selected, Day(2025, 3, 26).midnight(berlin));
  EXPECT_EQ(values->zone, berlin);
}

TEST_F(WeekStripValuesTest, SevenDaysFromAnyStartWithMidnightsInTheLedgersZone) {
  // A Thursday start, over the night the clocks go forward.
  const auto values = weekStripValues("2025-03-20", "Europe/Berlin", {}, now);
  ASSERT_TRUE(values);
  ASSERT_EQ(values->days.size(), 7u);
  EXPECT_EQ(values->days[0].date, Day(2025, 3, 20).midnight(berlin));
  EXPECT_EQ(values->days[6].date - values->days[5].date, 24 * hour);
  EXPECT_EQ(values->selected, Day(2025, 3, 26).midnight(berlin));

  // At 17:00 in Berlin it is already 01:00 of the 27th in Tokyo.
  const auto tokyo = weekStripValues("2025-03-24", "Asia/Tokyo", {{"2025-03-27", 36}}, now + 2 * hour);
  ASSERT_TRUE(tokyo);
  EXPECT_EQ(tokyo->selected, tokyo->days[3].date);
  // A few milliseconds are less than a minute, not nothing.
  EXPECT_EQ(tokyo->days[3].detail, "< 1 min");
}

TEST_F(WeekStripValuesTest, AnotherWeekSelectsNothing) {
  const auto past = weekStripValues("2025-03-10", "Europe/Berlin", {}, now);
  ASSERT_TRUE(past);
  EXPECT_EQ(past->selected, std::nullopt);
  for (const WeekStripDay& day : past->days) EXPECT_EQ(day.detail, "0 min");
  const auto coming = weekStripValues("2025-04-07", "Europe/Berlin", {}, now);
  ASSERT_TRUE(coming);
  EXPECT_EQ(coming->selected, std::nullopt);
  for (const WeekStripDay& day : coming->days) EXPECT_EQ(day.progress, std::nullopt);
}

TEST_F(WeekStripValuesTest, AStartThatIsNoDayGivesNothing) {
  for (const char* start : {"", "2025-3-24", "2025-02-30", "2025-13-01", "0000-01-01", "20250324", "2025-03-24 "}) {
    EXPECT_EQ(weekStripValues(start, "Europe/Berlin", {}, now), std::nullopt) << start;
  }
}

TEST_F(WeekStripValuesTest, AnUnknownZoneFallsBackToTheMachines) {
  const test::ScopedVariable tz("TZ", "Asia/Tokyo");
  const auto values = weekStripValues("2025-03-24", "Mars/Olympus", {}, now);
  ASSERT_TRUE(values);
  EXPECT_EQ(values->zone.identifier(), "Asia/Tokyo");
  EXPECT_EQ(values->days[0].date, Day(2025, 3, 24).midnight(*TimeZone::named("Asia/Tokyo")));
}

}  // namespace
}  // namespace pendrel
