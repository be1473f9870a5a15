// The timeline's day argument, local midnights, day texts and weekdays in zones with clock changes.
#include "core/tracking/timeline_days.h"

#include <gtest/gtest.h>

#include "tests/support/engine_errors.h"

namespace pendrel {
namespace {

TimeZone zone(const char* identifier) { return *TimeZone::named(identifier); }

TEST(TimelineDaysTest, ReadsDayArguments) {
  struct Case {
    std::string text;
    std::string outcome;  // the day's text, or the message
  };
  const std::string range = "day is out of range for month";
  const Case cases[] = {
      {"2024-02-29", "2024-02-29"},
      {"0001-01-01", "0001-01-01"},
      {"9999-12-31", "9999-12-31"},
      {"2023-02-29", range},
      {"2024-04-31", range},
      {"2024-00-10", range},
      {"2024-13-01", range},
      {"2024-01-00", range},
      {"0000-01-01", range},
      {"2024-1-05", "Invalid isoformat string: '2024-1-05'"},
      {"2024-01-05 ", "Invalid isoformat string: '2024-01-05 '"},
      {"+024-01-05", "Invalid isoformat string: '+024-01-05'"},
      {"2024-0-105", "Invalid isoformat string: '2024-0-105'"},
      {"20240-1-05", "Invalid isoformat string: '20240-1-05'"},
      {"2024/01/05", "Invalid isoformat string: '2024/01/05'"},
      {"2024-01-05T00:00", "Invalid isoformat string: '2024-01-05T00:00'"},
      {"\uFF12\uFF10\uFF12\uFF14-01-05", "Invalid isoformat string: '\uFF12\uFF10\uFF12\uFF14-01-05'"},
      {"", "Invalid isoformat string: ''"},
      {"it's", "Invalid isoformat string: 'it's'"},
  };
  for (const auto& c : cases) {
    std::string outcome;
    const std::string message = test::errorMessage([&] { outcome = Focus::day(c.text).iso(); });
    EXPECT_EQ(message.empty() ? outcome : message, c.outcome) << c.text;
  }
}

TEST(TimelineDaysTest, MidnightsFollowEachZonesClock) {
  struct Case {
    const char* zone;
    Day day;
    std::int64_t offset;
    std::int64_t millis;
  };
  const Case cases[] = {
      {"UTC", {1970, 1, 1}, 0, 0},
      {"UTC", {2024, 1, 31}, 1, 1706745600000},
      {"UTC", {2024, 3, 1}, -1, 1709164800000},
      {"UTC", {2024, 1, 31}, -31, 1703980800000},
      {"Europe/Berlin", {2024, 3, 31}, 0, 1711839600000},
      {"Europe/Berlin", {2024, 3, 31}, 1, 1711922400000},
      {"Europe/Berlin", {2024, 10, 27}, 0, 1729980000000},
      {"Europe/Berlin", {2024, 10, 26}, 2, 1730070000000},
      {"Asia/Kolkata", {2024, 1, 1}, 0, 1704047400000},
      // Havana moves its clocks at midnight: the day starts at the change.
      {"America/Havana", {2024, 3, 10}, 0, 1710046800000},
      {"America/Havana", {2024, 3, 10}, 1, 1710129600000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Focus::midnight(c.day, c.offset, zone(c.zone)), c.millis) << c.zone << " " << c.day.iso();
  }
}

TEST(TimelineDaysTest, DayTextsAndWeekdays) {
  struct Case {
    const char* zone;
    Day day;
    std::int64_t offset;
    std::string text;
    int weekday;
  };
  const Case cases[] = {
      {"UTC", {2024, 6, 3}, 0, "2024-06-03", 0},
      {"UTC", {2024, 6, 2}, -6, "2024-05-27", 6},
      {"Europe/Berlin", {2024, 2, 28}, 2, "2024-03-01", 2},
      {"Pacific/Kiritimati", {2024, 1, 1}, -1, "2023-12-31", 0},
      {"Pacific/Pago_Pago", {2023, 12, 31}, 1, "2024-01-01", 6},
      {"America/Havana", {2024, 3, 10}, 0, "2024-03-10", 6},
      {"UTC", {1, 1, 1}, 0, "0001-01-01", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Focus::isoDay(c.day, c.offset, zone(c.zone)), c.text) << c.zone << " " << c.day.iso();
    EXPECT_EQ(Focus::weekday(c.day, zone(c.zone)), c.weekday) << c.zone << " " << c.day.iso();
  }
}

}  // namespace
}  // namespace pendrel
