// The workday clock: "HH:mm" cutoffs, workdays of instants, windows across clock changes, and its settings.
#include "core/diary/diary_clock.h"

#include <gtest/gtest.h>

#include "core/diary/diary_store.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "tests/core/engine/zone_support.h"
#include "tests/support/engine_errors.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using test::errorMessage;

// Looked up on first use: the zone cache is not built before tests run.
const TimeZone& rome() {
  static const TimeZone zone = zoneNamed("Europe/Rome");
  return zone;
}

// Unix milliseconds of a local wall time in Rome that no clock change touches.
std::int64_t romeAt(int year, int month, int day, int hour, int minute, int millis = 0) {
  return TimeZones::calendar(rome()).seconds({year, month, day, hour, minute, 0}) * 1000 + millis;
}

Day day(std::string_view text) { return Day::parse(text); }

TEST(DiaryClockTest, ReadsAndPrintsCutoffs) {
  EXPECT_EQ(DiaryClock::minutes("05:00"), 300);
  EXPECT_EQ(DiaryClock::minutes("00:00"), 0);
  EXPECT_EQ(DiaryClock::minutes("23:59"), 1439);
  const std::pair<std::string, std::string> failures[] = {
      {"5:00", "Use a time in HH:mm format."},
      {" 05:00", "Use a time in HH:mm format."},
      {"05:00:00", "Use a time in HH:mm format."},
      {"05h00", "Use a time in HH:mm format."},
      {"", "Use a time in HH:mm format."},
      {"0\xd9\xa5:00", "Use a time in HH:mm format."},  // an Arabic-Indic five: six bytes
      {"\xd9\xa5:00", "Use a time in HH:mm format."},   // five bytes, not ASCII digits
      {"24:00", "Use a valid 24-hour time."},
      {"12:60", "Use a valid 24-hour time."},
      {"99:99", "Use a valid 24-hour time."},
  };
  for (const auto& [text, message] : failures) {
    EXPECT_EQ(errorMessage([&] { DiaryClock::minutes(text); }), message) << text;
  }
  EXPECT_EQ(DiaryClock::label(300), "05:00");
  EXPECT_EQ(DiaryClock::label(0), "00:00");
  EXPECT_EQ(DiaryClock::label(1439), "23:59");
  for (std::int64_t minutes = 0; minutes < 1440; ++minutes) {
    const std::string text = DiaryClock::label(minutes);
    ASSERT_EQ(DiaryClock::minutes(text), minutes) << text;
  }
}

TEST(DiaryClockTest, MillisRoundTowardThePast) {
  using namespace std::chrono;
  EXPECT_EQ(DiaryClock::millis(system_clock::time_point(microseconds(1999))), 1);
  EXPECT_EQ(DiaryClock::millis(system_clock::time_point(microseconds(-1))), -1);
  EXPECT_EQ(DiaryClock::millis(system_clock::time_point(microseconds(-1001))), -2);
  EXPECT_EQ(DiaryClock::millis(DiaryClock::date(1741626000123)), 1741626000123);
}

TEST(DiaryClockTest, NamesWorkdaysByStartBeforeNoonAndByEndFromNoon) {
  struct Case {
    std::int64_t cutoff;
    std::int64_t at;
    std::string workday;
  };
  const Case cases[] = {
      {300, romeAt(2025, 3, 11, 4, 59, 999), "2025-03-10"},
      {300, romeAt(2025, 3, 11, 5, 0), "2025-03-11"},
      {1080, romeAt(2025, 3, 10, 17, 59), "2025-03-10"},
      {1080, romeAt(2025, 3, 10, 18, 0), "2025-03-11"},
      {719, romeAt(2025, 3, 10, 11, 58), "2025-03-09"},
      {719, romeAt(2025, 3, 10, 11, 59), "2025-03-10"},
      {720, romeAt(2025, 3, 10, 11, 59), "2025-03-10"},
      {720, romeAt(2025, 3, 10, 12, 0), "2025-03-11"},
      {0, romeAt(2025, 3, 10, 0, 0), "2025-03-10"},
      {0, romeAt(2025, 3, 10, 0, 0) - 1, "2025-03-09"},
      {0, romeAt(2025, 3, 10, 23, 59), "2025-03-10"},
  };
  for (const auto& c : cases) {
    const DiaryClock clock{rome(), c.cutoff};
    EXPECT_EQ(clock.workday(c.at).iso(), c.workday) << c.cutoff << " " << c.at;
    // The workday's window holds the instant.
    const DiaryWindow window = clock.window(day(c.workday));
    EXPECT_LE(window.start, c.at);
    EXPECT_LT(c.at, window.end);
  }
  EXPECT_FALSE((DiaryClock{rome(), 719}).namesByEnd());
  EXPECT_TRUE((DiaryClock{rome(), 720}).namesByEnd());
}

TEST(DiaryClockTest, WindowsAndEndDays) {
  struct Case {
    std::int64_t cutoff;
    std::string workday;
    std::int64_t start;
    std::int64_t end;
    std::string endDay;
  };
  const Case cases[] = {
      {300, "2025-03-10", romeAt(2025, 3, 10, 5, 0), romeAt(2025, 3, 11, 5, 0), "2025-03-11"},
      {1080, "2025-03-10", romeAt(2025, 3, 9, 18, 0), romeAt(2025, 3, 10, 18, 0), "2025-03-10"},
      {0, "2025-03-10", romeAt(2025, 3, 10, 0, 0), romeAt(2025, 3, 11, 0, 0), "2025-03-11"},
      {719, "2025-03-10", romeAt(2025, 3, 10, 11, 59), romeAt(2025, 3, 11, 11, 59), "2025-03-11"},
      {720, "2025-03-10", romeAt(2025, 3, 9, 12, 0), romeAt(2025, 3, 10, 12, 0), "2025-03-10"},
      // The spring-forward night: 23 hours.
      {300, "2025-03-29", 1743220800000, 1743303600000, "2025-03-30"},
      // The fall-back night: 25 hours.
      {300, "2025-10-25", 1761361200000, 1761451200000, "2025-10-26"},
      // 02:30 is skipped on 2025-03-30: the window ends at 03:00 CEST, after 22.5 hours.
      {150, "2025-03-29", 1743211800000, 1743296400000, "2025-03-30"},
      // 02:30 happens twice on 2025-10-26: the first, summer-time one ends the window.
      {150, "2025-10-25", 1761352200000, 1761438600000, "2025-10-26"},
  };
  for (const auto& c : cases) {
    const DiaryClock clock{rome(), c.cutoff};
    EXPECT_EQ(clock.window(day(c.workday)), (DiaryWindow{c.start, c.end, "Europe/Rome"})) << c.cutoff << " " << c.workday;
    EXPECT_EQ(clock.endDay(day(c.workday)).iso(), c.endDay);
  }
}

TEST(DiaryClockTest, CutoffsInsideChangedHoursBelongToTheWorkdayTheyBegin) {
  const DiaryClock clock{rome(), 150};
  EXPECT_EQ(clock.instant(day("2025-03-30"), 150), 1743296400000);  // 03:00+02:00
  EXPECT_EQ(clock.workday(1743296400000 - 1).iso(), "2025-03-29");
  EXPECT_EQ(clock.workday(1743296400000).iso(), "2025-03-30");
  EXPECT_EQ(clock.instant(day("2025-10-26"), 150), 1761438600000);  // 02:30+02:00
  EXPECT_EQ(clock.workday(1761438600000 - 1).iso(), "2025-10-25");
  // The second 02:30, an hour later, is already inside the next workday.
  EXPECT_EQ(clock.workday(1761442200000).iso(), "2025-10-26");
}

TEST(DiaryClockTest, ConsecutiveWindowsTouch) {
  for (std::int64_t cutoff : {0, 150, 300, 719, 720, 1080, 1439}) {
    const DiaryClock clock{rome(), cutoff};
    for (Day d = day("2025-01-01"); d < day("2026-01-01"); d = d.adding(1)) {
      const DiaryWindow window = clock.window(d);
      ASSERT_EQ(window.end, clock.window(d.adding(1)).start) << cutoff << " " << d.iso();
      ASSERT_EQ(clock.workday(window.start), d);
      ASSERT_EQ(clock.workday(window.end - 1), d);
    }
  }
}

class DiaryClockSettingsTest : public ::testing::Test {
 protected:
  test::TempFolder folder;
  Database db = Schema::open(folder / "ledger.sqlite3");
};

TEST_F(DiaryClockSettingsTest, DefaultsToTheLedgerZoneAndFiveInTheMorning) {
  EXPECT_EQ(DiaryStore::clock(db), (DiaryClock{TimeZone::utc(), 300}));
  Store::setSetting(db, "timezone", "Europe/Rome");
  EXPECT_EQ(DiaryStore::clock(db), (DiaryClock{rome(), 300}));
}

TEST_F(DiaryClockSettingsTest, SavesBothSettingsAndReadsThemBack) {
  DiaryStore::saveClock(db, {zoneNamed("America/New_York"), 1080});
  EXPECT_EQ(Store::setting(db, "diary_timezone"), "America/New_York");
  EXPECT_EQ(Store::setting(db, "diary_cutoff"), "18:00");
  EXPECT_EQ(DiaryStore::clock(db), (DiaryClock{zoneNamed("America/New_York"), 1080}));
}

TEST_F(DiaryClockSettingsTest, ReadsTheCutoffBeforeTheZone) {
  Store::setSetting(db, "diary_timezone", "Mars/Base");
  EXPECT_EQ(errorMessage([&] { DiaryStore::clock(db); }), "Unknown time zone: Mars/Base");
  Store::setSetting(db, "diary_cutoff", "5:00");
  EXPECT_EQ(errorMessage([&] { DiaryStore::clock(db); }), "Use a time in HH:mm format.");
  Store::setSetting(db, "diary_timezone", "UTC");
  Store::setSetting(db, "diary_cutoff", "24:00");
  EXPECT_EQ(errorMessage([&] { DiaryStore::clock(db); }), "Use a valid 24-hour time.");
}

}  // namespace
}  // namespace pendrel
