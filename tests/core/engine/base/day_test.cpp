// Day: ordinals, arithmetic, the strict parser and its messages, and day boundaries across clock changes.
#include "core/engine/base/day.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "core/engine/base/error.h"
#include "tests/support/engine_errors.h"
#include "tests/core/engine/zone_support.h"

namespace pendrel {
namespace {

TEST(DayTest, OrdinalsMatchTheProlepticGregorianCalendar) {
  struct Case {
    std::int64_t ordinal;
    std::string_view iso;
  };
  // Expected days from Python's date.fromordinal; the cases sit on the
  // edges of the 4-, 100- and 400-year cycles.
  const Case cases[] = {
      {1, "0001-01-01"},      {365, "0001-12-31"},    {366, "0002-01-01"},     {1460, "0004-12-30"},
      {1461, "0004-12-31"},   {36524, "0100-12-31"},  {36525, "0101-01-01"},   {146096, "0400-12-30"},
      {146097, "0400-12-31"}, {146098, "0401-01-01"}, {719163, "1970-01-01"},  {730120, "2000-01-01"},
      {730485, "2000-12-31"}, {738945, "2024-02-29"}, {3652059, "9999-12-31"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Day::fromOrdinal(c.ordinal).iso(), c.iso) << c.ordinal;
    EXPECT_EQ(Day::parse(c.iso).ordinal(), c.ordinal) << c.iso;
  }
}

TEST(DayTest, EveryValidOrdinalRoundTrips) {
  Day previous = Day::fromOrdinal(1);
  for (std::int64_t ordinal = 2; ordinal <= 3652059; ++ordinal) {
    const Day day = Day::fromOrdinal(ordinal);
    ASSERT_TRUE(day.isValid()) << ordinal;
    ASSERT_EQ(day.ordinal(), ordinal) << day.iso();
    ASSERT_LT(previous, day) << ordinal;
    previous = day;
  }
}

TEST(DayTest, ArithmeticWeekdaysAndMonths) {
  EXPECT_EQ(Day::parse("2024-03-01").adding(-1), (Day{2024, 2, 29}));
  EXPECT_EQ(Day::parse("2023-12-31").adding(1), (Day{2024, 1, 1}));
  EXPECT_EQ(Day::parse("2024-01-31").adding(366), (Day{2025, 1, 31}));
  EXPECT_EQ(Day::parse("2024-01-31").adding(0), (Day{2024, 1, 31}));

  struct Weekday {
    std::string_view iso;
    int weekday;
  };
  const Weekday weekdays[] = {{"0001-01-01", 0}, {"1970-01-01", 3}, {"2024-03-04", 0}, {"2024-03-10", 6}};
  for (const auto& w : weekdays) EXPECT_EQ(Day::parse(w.iso).weekday(), w.weekday) << w.iso;

  EXPECT_EQ(Day::parse("2024-02-29").firstOfMonth(), (Day{2024, 2, 1}));
  EXPECT_EQ(Day::parse("2024-02-29").firstOfNextMonth(), (Day{2024, 3, 1}));
  EXPECT_EQ(Day::parse("2024-12-31").firstOfNextMonth(), (Day{2025, 1, 1}));
  EXPECT_EQ(Day::parse("2024-12-01").firstOfNextMonth(), (Day{2025, 1, 1}));
}

TEST(DayTest, TextIsZeroPadded) {
  EXPECT_EQ((Day{99, 1, 5}).iso(), "0099-01-05");
  EXPECT_EQ((Day{2024, 11, 30}).iso(), "2024-11-30");
}

TEST(DayTest, LeapYears) {
  struct Case {
    std::int64_t year;
    bool leap;
  };
  const Case cases[] = {{2024, true}, {2023, false}, {1900, false}, {2000, true}, {2100, false}, {4, true}};
  for (const auto& c : cases) EXPECT_EQ(Day::isLeap(c.year), c.leap) << c.year;
}

TEST(DayTest, ParseReadsValidDates) {
  EXPECT_EQ(Day::parse("2024-02-29"), (Day{2024, 2, 29}));
  EXPECT_EQ(Day::parse("0001-01-01"), (Day{1, 1, 1}));
  EXPECT_EQ(Day::parse("9999-12-31"), (Day{9999, 12, 31}));
}

TEST(DayTest, ParseFailuresCarryPythonsMessages) {
  struct Case {
    std::string_view text;
    std::string_view message;
  };
  const Case cases[] = {
      {"2023-02-29", "day is out of range for month"},
      {"2024-04-31", "day is out of range for month"},
      {"2024-01-00", "day is out of range for month"},
      {"2024-13-01", "month must be in 1..12"},
      {"2024-00-10", "month must be in 1..12"},
      {"0000-01-01", "year 0 is out of range"},
      {"0000-13-45", "year 0 is out of range"},
      {"2024-1-01", "Invalid isoformat string: '2024-1-01'"},
      {"2024/01/01", "Invalid isoformat string: '2024/01/01'"},
      {"20240101", "Invalid isoformat string: '20240101'"},
      {" 2024-01-01", "Invalid isoformat string: ' 2024-01-01'"},
      {"2024-01-01 ", "Invalid isoformat string: '2024-01-01 '"},
      {"+024-01-01", "Invalid isoformat string: '+024-01-01'"},
      {"\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94-01-01",
       "Invalid isoformat string: '\xef\xbc\x92\xef\xbc\x90\xef\xbc\x92\xef\xbc\x94-01-01'"},
      {"", "Invalid isoformat string: ''"},
      {"2024-01-0'", "Invalid isoformat string: \"2024-01-0'\""},
      {"2024-01\t01", "Invalid isoformat string: '2024-01\\t01'"},
      {"2024-W01-1", "Invalid isoformat string: '2024-W01-1'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(test::errorMessage([&] { Day::parse(c.text); }), c.message) << c.text;
  }
}

TEST(DayTest, EqualDaysHashAlike) {
  std::unordered_set<Day> days = {Day{2024, 1, 1}, Day::parse("2024-01-01"), Day{2024, 1, 2}};
  EXPECT_EQ(days.size(), 2u);
  EXPECT_TRUE(days.contains(Day::fromOrdinal(Day{2024, 1, 2}.ordinal())));
}

TEST(DayTest, LocalDayFollowsTheZone) {
  struct Case {
    std::string_view zone;
    std::int64_t millis;
    std::string_view iso;
  };
  const Case cases[] = {
      {"UTC", 0, "1970-01-01"},
      {"UTC", -1, "1969-12-31"},
      {"UTC", -62135596800000, "0001-01-01"},
      {"UTC", 253402300799999, "9999-12-31"},
      // Just before local midnight the local day is still the earlier one,
      // though the UTC date has moved on (or not yet).
      {"Asia/Kolkata", 1717266599999, "2024-06-01"},  // 2024-06-01T18:29:59.999Z
      {"Asia/Kolkata", 1717266600000, "2024-06-02"},
      {"America/Santiago", 1704077999000, "2023-12-31"},  // 2024-01-01T02:59:59Z, UTC-3
      {"America/Santiago", 1704078000000, "2024-01-01"},
      {"Europe/Berlin", 1711839599999, "2024-03-30"},
      {"Europe/Berlin", 1711839600000, "2024-03-31"},
      {"Europe/Berlin", 2216242799999, "2040-03-24"},  // after the zone file's listed changes
      {"Europe/Berlin", 2216325600000, "2040-03-26"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Day::local(c.millis, zoneNamed(c.zone)).iso(), c.iso) << c.zone << " " << c.millis;
  }
  EXPECT_EQ(Day::monthOf(1711839600000, zoneNamed("Europe/Berlin")), "2024-03");
  EXPECT_EQ(Day::monthOf(1711839599999 - 30LL * 86400000, zoneNamed("Europe/Berlin")), "2024-02");
  EXPECT_EQ(Day::monthOf(-1, TimeZone::utc()), "1969-12");
}

TEST(DayTest, MidnightsAcrossClockChanges) {
  struct Case {
    std::string_view zone;
    std::string_view day;
    std::int64_t midnight;
    int hours;  // length of the day, to the next midnight
  };
  // Midnights from Python's zoneinfo under the one rule: a skipped midnight
  // is the first instant of the day, a repeated one the earlier instant.
  const Case cases[] = {
      {"Europe/Berlin", "2024-03-30", 1711753200000, 24},
      {"Europe/Berlin", "2024-03-31", 1711839600000, 23},
      {"Europe/Berlin", "2024-10-26", 1729893600000, 24},
      {"Europe/Berlin", "2024-10-27", 1729980000000, 25},
      {"Europe/Berlin", "2040-03-25", 2216242800000, 23},
      {"Europe/Berlin", "2040-10-28", 2234988000000, 25},
      {"America/Santiago", "2024-09-07", 1725681600000, 24},
      {"America/Santiago", "2024-09-08", 1725768000000, 23},  // midnight skipped
      {"America/Santiago", "2024-04-06", 1712372400000, 25},
      {"America/Havana", "2024-03-09", 1709960400000, 24},
      {"America/Havana", "2024-03-10", 1710046800000, 23},  // midnight skipped
      {"America/Havana", "2024-11-02", 1730520000000, 24},
      {"America/Havana", "2024-11-03", 1730606400000, 25},  // midnight repeated
      {"Asia/Kolkata", "2024-06-01", 1717180200000, 24},
      {"Asia/Kolkata", "1945-10-15", -764141400000, 24},
      {"UTC", "0001-01-01", -62135596800000, 24},
      {"UTC", "9999-12-31", 253402214400000, 24},
  };
  for (const auto& c : cases) {
    const TimeZone zone = zoneNamed(c.zone);
    const Day day = Day::parse(c.day);
    EXPECT_EQ(day.midnight(zone), c.midnight) << c.zone << " " << c.day;
    EXPECT_EQ(day.adding(1).midnight(zone) - day.midnight(zone), c.hours * 3600000LL) << c.zone << " " << c.day;
    EXPECT_EQ(Day::local(day.midnight(zone), zone), day) << c.zone << " " << c.day;
  }
}

}  // namespace
}  // namespace pendrel
