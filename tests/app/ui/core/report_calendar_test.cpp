// Day strings read leniently, written in one form, stepped and placed in the week and in a zone.
#include "app/ui/kit/core/report_calendar.h"

#include <gtest/gtest.h>

#include <limits>

namespace pendrel {
namespace {

using ReportCalendar::DayParts;

TEST(ReportCalendar, PartsSplitAtEveryHyphen) {
  const std::pair<std::string, std::optional<DayParts>> cases[] = {
      {"2024-01-05", DayParts{2024, 1, 5}},
      {"2024-1-5", DayParts{2024, 1, 5}},
      {"2024-+1-+5", DayParts{2024, 1, 5}},
      {"99999-12-31", DayParts{99999, 12, 31}},
      {"2024-02-31", DayParts{2024, 2, 31}},
      {"2024-13-01", std::nullopt},
      {"2024-00-01", std::nullopt},
      {"2024-01-32", std::nullopt},
      {"2024-01-00", std::nullopt},
      {"2024--01", std::nullopt},
      {"2024-01-05-x", std::nullopt},
      {"2024-01", std::nullopt},
      {"2024-01-05 ", std::nullopt},
      {" 2024-01-05", std::nullopt},
      {"2024-++1-05", std::nullopt},
      {"2024-1.0-05", std::nullopt},
      {"99999999999999999999-01-01", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ReportCalendar::parts(text), expected) << text;
}

TEST(ReportCalendar, TextPadsYearMonthAndDay) {
  EXPECT_EQ(ReportCalendar::text(2024, 1, 5), "2024-01-05");
  EXPECT_EQ(ReportCalendar::text(5, 1, 5), "0005-01-05");
  EXPECT_EQ(ReportCalendar::text(12345, 11, 30), "12345-11-30");
}

TEST(ReportCalendar, DateIsNoonUtcAndRollsOverPastTheMonthsEnd) {
  EXPECT_EQ(ReportCalendar::date("1970-01-01"), 43'200'000);
  EXPECT_EQ(ReportCalendar::date("2024-02-30"), ReportCalendar::date("2024-03-01"));
  EXPECT_EQ(ReportCalendar::date("2024-3-1"), ReportCalendar::date("2024-03-01"));
  EXPECT_EQ(ReportCalendar::date("2024-03-01"), 1'709'294'400'000);
  EXPECT_EQ(ReportCalendar::date("March 1"), std::nullopt);
  EXPECT_EQ(ReportCalendar::date("999999999999-01-01"), std::nullopt);
}

TEST(ReportCalendar, AddingStepsAndNormalises) {
  const std::tuple<std::int64_t, std::string, std::string> cases[] = {
      {-1, "2024-03-01", "2024-02-29"}, {1, "2023-12-31", "2024-01-01"}, {0, "2024-2-30", "2024-03-01"},
      {7, "2024-03-04", "2024-03-11"},  {-366, "2024-12-31", "2023-12-31"}, {1, "0001-01-01", "0001-01-02"},
      {-1, "0001-01-01", "0000-12-31"}, {3, "not a day", "not a day"},     {1, "2024-13-01", "2024-13-01"},
      {std::numeric_limits<std::int64_t>::max(), "2024-01-01", "2024-01-01"},
  };
  for (const auto& [days, day, expected] : cases) EXPECT_EQ(ReportCalendar::adding(days, day), expected) << day;
}

TEST(ReportCalendar, IsoWeekdayRunsMondayToSunday) {
  EXPECT_EQ(ReportCalendar::isoWeekday("2024-03-04"), 1);
  EXPECT_EQ(ReportCalendar::isoWeekday("2024-03-09"), 6);
  EXPECT_EQ(ReportCalendar::isoWeekday("2024-03-10"), 7);
  EXPECT_EQ(ReportCalendar::isoWeekday("2024-02-30"), 5);  // 1 March
  EXPECT_EQ(ReportCalendar::isoWeekday("0000-12-31"), 7);
  EXPECT_EQ(ReportCalendar::isoWeekday("-"), 1);
}

TEST(ReportCalendar, DayOfAnInstantInAZone) {
  // 23:30 UTC on 31 March 2024 is already 1 April in Rome.
  const std::int64_t instant = 1'711'927'800'000;
  EXPECT_EQ(ReportCalendar::day(instant, TimeZone::utc()), "2024-03-31");
  EXPECT_EQ(ReportCalendar::day(instant, *TimeZone::named("Europe/Rome")), "2024-04-01");
  EXPECT_EQ(ReportCalendar::day(instant, *TimeZone::named("America/New_York")), "2024-03-31");
}

}  // namespace
}  // namespace pendrel
