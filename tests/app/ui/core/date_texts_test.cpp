// Date and time texts pinned in English (United States) and German (Germany), in Berlin and UTC.
#include "app/ui/kit/core/date_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/engine/base/day.h"

namespace pendrel {
namespace {

constexpr double minute = 60'000;
constexpr double hour = 3'600'000;
const std::string narrowSpace = "\u202F";
const std::string thinDash = "\u2009–\u2009";

class DateTextsTest : public ::testing::Test {
 protected:
  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  const DateTexts english{"en_US", berlin};
  const DateTexts german{"de_DE", berlin};
  // Monday 8 December 2025, 09:12 in Berlin (08:12 UTC).
  const double morning = static_cast<double>(Day{2025, 12, 8}.midnight(berlin)) + 9 * hour + 12 * minute;
};

TEST_F(DateTextsTest, ShortTimeIsTheWallTimeOfTheZone) {
  EXPECT_EQ(english.shortTime(morning), "9:12" + narrowSpace + "AM");
  EXPECT_EQ(german.shortTime(morning), "09:12");
  EXPECT_EQ(german.shortTime(morning + 14 * hour), "23:12");
  // A fraction of a second does not move the minute.
  EXPECT_EQ(german.shortTime(morning + 59'999.9), "09:12");
  const DateTexts utc("de_DE", TimeZone::utc());
  EXPECT_EQ(utc.shortTime(morning), "08:12");
}

TEST_F(DateTextsTest, SummerTimeMovesTheClock) {
  // 30 March 2025: clocks in Berlin go from 02:00 to 03:00.
  const double midnight = static_cast<double>(Day{2025, 3, 30}.midnight(berlin));
  EXPECT_EQ(german.shortTime(midnight + 1 * hour + 59 * minute), "01:59");
  EXPECT_EQ(german.shortTime(midnight + 2 * hour), "03:00");
}

TEST_F(DateTextsTest, DayWordsCountCalendarDaysOfTheZone) {
  struct Case {
    double at;
    std::string english;
    std::string german;
  };
  const double now = morning + 10 * hour;  // 19:12
  const Case cases[] = {
      {morning, "Today", "Today"},
      {morning - 9 * hour - 12 * minute, "Today", "Today"},             // 00:00
      {morning - 9 * hour - 12 * minute - 1, "Yesterday", "Yesterday"},  // 23:59:59.999 the day before
      {morning - 47 * hour, "Sat, Dec 6", "Sa., 6. Dez."},
      {morning + 24 * hour, "Tue, Dec 9", "Di., 9. Dez."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(english.dayWord(c.at, now), c.english);
    EXPECT_EQ(german.dayWord(c.at, now), c.german);
  }
  // 23:30 UTC on Sunday is already Monday in Berlin.
  const double lateSunday = morning - 8 * hour - 42 * minute;
  EXPECT_EQ(english.dayWord(lateSunday, morning), "Today");
  EXPECT_EQ(DateTexts("en_US", TimeZone::utc()).dayWord(lateSunday, morning), "Yesterday");
  EXPECT_EQ(english.dayWord(lateSunday - 31 * minute, morning), "Yesterday");
}

TEST_F(DateTextsTest, AbbreviatedDatesAndSkeletons) {
  EXPECT_EQ(english.abbreviatedDate(morning), "Dec 8, 2025");
  EXPECT_EQ(german.abbreviatedDate(morning), "08.12.2025");
  EXPECT_EQ(english.abbreviatedDateTime(morning), "Dec 8, 2025, 9:12" + narrowSpace + "AM");
  EXPECT_EQ(german.abbreviatedDateTime(morning), "08.12.2025, 09:12");
  EXPECT_EQ(english.formatted(morning, "yMMMEd"), "Mon, Dec 8, 2025");
  EXPECT_EQ(german.formatted(morning, "yMMMEd"), "Mo., 8. Dez. 2025");
  EXPECT_EQ(english.formatted(morning, "EEEEdMMMMy"), "Monday, December 8, 2025");
  EXPECT_EQ(german.formatted(morning, "EEEEdMMMMy"), "Montag, 8. Dezember 2025");
  EXPECT_EQ(german.formatted(morning, "Hm"), "09:12");
  // Report dates: noon UTC of a day in a fixed locale.
  const DateTexts italian("it", TimeZone::utc());
  EXPECT_EQ(italian.formatted(static_cast<double>(Day{2025, 3, 1}.midnight(TimeZone::utc())) + 12 * hour, "dMMMy"),
            "1 mar 2025");
}

TEST_F(DateTextsTest, IntervalsWriteSharedFieldsOnce) {
  const double monday = static_cast<double>(Day{2025, 3, 10}.midnight(berlin));
  const double sunday = monday + 6 * 24 * hour;
  EXPECT_EQ(english.interval(monday, sunday, "dMMM"), "Mar 10" + thinDash + "16");
  EXPECT_EQ(german.interval(monday, sunday, "dMMM"), "10.–16. März");
  EXPECT_EQ(english.interval(monday, monday + 30 * 24 * hour, "dMMMy"), "Mar 10" + thinDash + "Apr 9, 2025");
  EXPECT_EQ(german.interval(monday, monday, "dMMMy"), "10. März 2025");
}

TEST_F(DateTextsTest, WeekdayNamesFromMonday) {
  EXPECT_EQ(english.weekdayName(1, false), "Monday");
  EXPECT_EQ(english.weekdayName(7, true), "Sun");
  EXPECT_EQ(german.weekdayName(3, false), "Mittwoch");
  EXPECT_EQ(german.weekdayName(6, true), "Sa.");
}

TEST_F(DateTextsTest, ConjunctionListsJoinAsTheLocaleDoes) {
  struct Case {
    std::vector<std::string> items;
    std::string english, german;
  };
  const std::vector<Case> cases = {
      {{}, "", ""},
      {{"Claude Code"}, "Claude Code", "Claude Code"},
      {{"Codex", "OpenCode"}, "Codex and OpenCode", "Codex und OpenCode"},
      {{"Codex", "Claude Code", "OpenCode"}, "Codex, Claude Code, and OpenCode", "Codex, Claude Code und OpenCode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(english.conjunctionList(c.items), c.english);
    EXPECT_EQ(german.conjunctionList(c.items), c.german);
  }
}

TEST_F(DateTextsTest, RelativeTextsTakeTheLargestWholeUnitAndNameDays) {
  struct Case {
    double offset;
    std::string english;
  };
  const Case cases[] = {
      {0, "now"},
      {-30'000, "30 seconds ago"},
      {-5 * minute - 59'000, "5 minutes ago"},
      {-23 * hour, "23 hours ago"},
      {-25 * hour, "yesterday"},
      {-3 * 24 * hour, "3 days ago"},
      {-8 * 24 * hour, "last week"},
      {-45 * 24 * hour, "last month"},
      {-800 * 24 * hour, "2 years ago"},
      {2 * hour + 10 * minute, "in 2 hours"},
      {24 * hour, "tomorrow"},
  };
  for (const Case& c : cases) EXPECT_EQ(english.relative(morning + c.offset, morning), c.english) << c.offset;
  EXPECT_EQ(german.relative(morning - 25 * hour, morning), "gestern");
}

TEST_F(DateTextsTest, CopiesServeManyThreads) {
  std::vector<std::thread> threads;
  std::vector<std::string> results(8);
  for (std::size_t i = 0; i < results.size(); ++i) {
    threads.emplace_back([&, i, texts = german] {
      for (int n = 0; n < 200; ++n) results[i] = texts.formatted(morning, "yMMMEd") + texts.shortTime(morning);
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& result : results) EXPECT_EQ(result, "Mo., 8. Dez. 202509:12");
}

}  // namespace
}  // namespace pendrel
