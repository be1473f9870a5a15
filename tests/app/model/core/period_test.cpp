// Periods: ranges of every case around month, year and leap-day ends, zones, titles, slots and identity.
#include "app/model/core/period.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

using Kind = Period::Kind;

// Unix milliseconds of a wall time in the zone.
std::int64_t at(const Day& day, std::int64_t hour, std::string_view zone = "UTC") {
  return Calendar(*TimeZone::named(zone)).seconds({day.year, day.month, day.day, hour, 0, 0}) * 1000;
}

TEST(PeriodTest, RangesOfEveryCase) {
  struct Case {
    Day today;
    Period period;
    std::string start;
    std::string end;
  };
  const Day wednesday{2025, 1, 15};
  const Case cases[] = {
      {wednesday, {Kind::week}, "2025-01-13", "2025-01-20"},
      {wednesday, {Kind::lastWeek}, "2025-01-06", "2025-01-13"},
      {wednesday, {Kind::month}, "2025-01-01", "2025-02-01"},
      {wednesday, {Kind::lastMonth}, "2024-12-01", "2025-01-01"},
      {wednesday, {Kind::quarter}, "2025-01-01", "2025-04-01"},
      {wednesday, {Kind::last12Months}, "2024-01-16", "2025-01-16"},
      // Weeks start on Monday: on a Monday that day, on a Sunday six days before.
      {{2025, 1, 13}, {Kind::week}, "2025-01-13", "2025-01-20"},
      {{2025, 1, 19}, {Kind::week}, "2025-01-13", "2025-01-20"},
      {{2025, 1, 19}, {Kind::lastWeek}, "2025-01-06", "2025-01-13"},
      // A week across the year's end.
      {{2025, 1, 1}, {Kind::week}, "2024-12-30", "2025-01-06"},
      {{2025, 1, 1}, {Kind::lastWeek}, "2024-12-23", "2024-12-30"},
      {{2024, 12, 31}, {Kind::month}, "2024-12-01", "2025-01-01"},
      {{2024, 3, 31}, {Kind::lastMonth}, "2024-02-01", "2024-03-01"},
      {{2024, 12, 31}, {Kind::quarter}, "2024-10-01", "2025-01-01"},
      {{2024, 8, 15}, {Kind::quarter}, "2024-07-01", "2024-10-01"},
      {{2024, 6, 30}, {Kind::quarter}, "2024-04-01", "2024-07-01"},
      // Tomorrow's day of month is capped at the month a year earlier.
      {{2024, 2, 28}, {Kind::last12Months}, "2023-02-28", "2024-02-29"},
      {{2024, 2, 29}, {Kind::last12Months}, "2023-03-01", "2024-03-01"},
      {{2025, 2, 28}, {Kind::last12Months}, "2024-03-01", "2025-03-01"},
      {{2024, 12, 31}, {Kind::last12Months}, "2024-01-01", "2025-01-01"},
      {wednesday, Period::custom({2024, 12, 30}, {2025, 1, 2}), "2024-12-30", "2025-01-03"},
      {wednesday, Period::custom({2024, 2, 29}, {2024, 2, 29}), "2024-02-29", "2024-03-01"},
  };
  for (const Case& c : cases) {
    const LedgerRange range = c.period.range("UTC", at(c.today, 12));
    EXPECT_EQ(range, (LedgerRange{c.start, c.end, "UTC"})) << c.today.iso() << " " << c.period.cacheSlot();
  }
}

// One instant, three days: the range follows the zone it is given, not the machine's.
TEST(PeriodTest, TheDayIsTakenInTheGivenZone) {
  const test::ScopedVariable machine("TZ", "Pacific/Kiritimati");
  const std::int64_t sundayLate = at({2025, 1, 19}, 23);  // UTC
  EXPECT_EQ(Period{Kind::week}.range("UTC", sundayLate), (LedgerRange{"2025-01-13", "2025-01-20", "UTC"}));
  EXPECT_EQ(Period{Kind::week}.range("Europe/Berlin", sundayLate),
            (LedgerRange{"2025-01-20", "2025-01-27", "Europe/Berlin"}));
  EXPECT_EQ(Period{Kind::month}.range("America/Los_Angeles", at({2025, 2, 1}, 3)),
            (LedgerRange{"2025-01-01", "2025-02-01", "America/Los_Angeles"}));
  // Midnight of a day that begins at a clock change is still that day.
  EXPECT_EQ(Period{Kind::last12Months}.range("America/Santiago", at({2024, 9, 8}, 0, "America/Santiago")),
            (LedgerRange{"2023-09-09", "2024-09-09", "America/Santiago"}));
}

TEST(PeriodTest, AnUnknownZoneComputesInTheSystemsZoneAndKeepsItsName) {
  const std::int64_t sundayLate = at({2025, 1, 19}, 23);
  for (const char* machine : {"Pacific/Kiritimati", "UTC"}) {
    const test::ScopedVariable variable("TZ", machine);
    for (const Kind kind : {Kind::week, Kind::quarter, Kind::last12Months}) {
      const LedgerRange expected = Period{kind}.range(machine, sundayLate);
      EXPECT_EQ(Period{kind}.range("Mars/Olympus", sundayLate),
                (LedgerRange{expected.start, expected.endExclusive, "Mars/Olympus"}))
          << machine;
    }
    EXPECT_EQ(Period{Kind::week}.range("", sundayLate).timezone, "");
  }
}

TEST(PeriodTest, TitlesAndSlots) {
  struct Case {
    Period period;
    std::string slot;
    std::string title;
  };
  const Case cases[] = {
      {{Kind::week}, "This week", "This week"},
      {{Kind::month}, "This month", "This month"},
      {{Kind::lastWeek}, "Last week", "Last week"},
      {{Kind::lastMonth}, "Last month", "Last month"},
      {{Kind::quarter}, "Current quarter", "Current quarter (Q3)"},
      {{Kind::last12Months}, "Latest 12 months", "Latest 12 months"},
      {Period::custom({2025, 1, 1}, {2025, 1, 2}), "Custom range", "Custom range"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.period.cacheSlot(), c.slot);
    EXPECT_EQ(c.period.title("UTC", at({2025, 9, 30}, 12)), c.title);
  }
  const Period quarter{Kind::quarter};
  for (const auto& [month, number] : {std::pair{1, 1}, {3, 1}, {4, 2}, {6, 2}, {7, 3}, {10, 4}, {12, 4}}) {
    EXPECT_EQ(quarter.title("UTC", at({2025, month, 15}, 12)), "Current quarter (Q" + std::to_string(number) + ")");
  }
  // 23:30 UTC on the quarter's last day is already the next quarter in Tokyo.
  const std::int64_t late = at({2025, 3, 31}, 23);
  EXPECT_EQ(quarter.title("UTC", late), "Current quarter (Q1)");
  EXPECT_EQ(quarter.title("Asia/Tokyo", late), "Current quarter (Q2)");
}

TEST(PeriodTest, PresetsInMenuOrder) {
  std::vector<Kind> kinds;
  for (const Period& period : Period::presets()) kinds.push_back(period.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::week, Kind::month, Kind::lastWeek, Kind::lastMonth, Kind::quarter,
                                      Kind::last12Months}));
}

TEST(PeriodTest, CustomPeriodsAreEqualByTheirDaysAlone) {
  const Period a = Period::custom({2025, 1, 1}, {2025, 1, 31});
  const Period b = Period::custom({2025, 1, 1}, {2025, 1, 30});
  EXPECT_EQ(a, Period::custom({2025, 1, 1}, {2025, 1, 31}));
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a.cacheSlot(), b.cacheSlot());
  // Presets ignore the days they carry.
  Period dated(Kind::week);
  dated.first = {2020, 1, 1};
  dated.last = {2020, 1, 2};
  EXPECT_EQ(dated, Period{Kind::week});
  EXPECT_FALSE(Period{Kind::week} == Period{Kind::month});
  EXPECT_FALSE(Period::custom({1, 1, 1}, {1, 1, 1}) == Period{Kind::week});

  std::unordered_set<Period> set{a, b, Period::custom({2025, 1, 1}, {2025, 1, 31}), Period{Kind::week}, dated};
  EXPECT_EQ(set.size(), 3u);
  EXPECT_EQ(std::hash<Period>()(dated), std::hash<Period>()(Period{Kind::week}));
}

TEST(LedgerRangeTest, ArgumentsAndMatching) {
  const LedgerRange range{"2025-01-13", "2025-01-20", "Europe/Berlin"};
  EXPECT_EQ(range.arguments(), (std::vector<std::string>{"--start", "2025-01-13", "--end", "2025-01-20"}));

  struct Shown {
    std::string start;
    std::string endExclusive;
    std::string timezone;
  };
  EXPECT_TRUE(range.matches(Shown{"2025-01-13", "2025-01-20", "Europe/Berlin"}));
  for (const Shown& other : {Shown{"2025-01-14", "2025-01-20", "Europe/Berlin"},
                             Shown{"2025-01-13", "2025-01-21", "Europe/Berlin"},
                             Shown{"2025-01-13", "2025-01-20", "UTC"}}) {
    EXPECT_FALSE(range.matches(other)) << other.start << " " << other.endExclusive << " " << other.timezone;
    EXPECT_FALSE(range == (LedgerRange{other.start, other.endExclusive, other.timezone}));
  }
}

}  // namespace
}  // namespace pendrel
