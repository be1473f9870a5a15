// The end of a snooze in zones with clock changes, and the start-up decision over a stored end.
#include "app/recorder/core/snooze.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using namespace std::chrono_literals;

// Unix seconds of a wall time in the zone.
Snooze::Instant local(const TimeZone& zone, DateTime wall) {
  return Snooze::Instant(std::chrono::seconds(Calendar(zone).seconds(wall)));
}

TEST(SnoozeTest, UntilTomorrowEndsAtTheStartOfTheNextCalendarDay) {
  struct Case {
    const char* zone;
    DateTime now;
    DateTime end;
    const char* why;
  };
  const Case cases[] = {
      {"Europe/Berlin", {2025, 6, 10, 23, 30, 0}, {2025, 6, 11, 0, 0, 0}, "half an hour before midnight"},
      {"Europe/Berlin", {2025, 6, 10, 0, 0, 0}, {2025, 6, 11, 0, 0, 0}, "at midnight itself: a whole day"},
      {"Europe/Berlin", {2025, 10, 26, 0, 30, 0}, {2025, 10, 27, 0, 0, 0}, "a 25-hour day: a day ahead is still today"},
      {"Europe/Berlin", {2025, 3, 29, 23, 30, 0}, {2025, 3, 30, 0, 0, 0}, "before a 23-hour day: the coming midnight"},
      {"Europe/Berlin", {2025, 3, 30, 23, 30, 0}, {2025, 3, 31, 0, 0, 0}, "late on the 23-hour day itself"},
      {"Europe/Berlin", {2025, 12, 31, 18, 0, 0}, {2026, 1, 1, 0, 0, 0}, "across the year"},
  };
  for (const Case& c : cases) {
    const TimeZone zone = *TimeZone::named(c.zone);
    EXPECT_EQ(Snooze::end(local(zone, c.now), std::nullopt, zone), local(zone, c.end)) << c.why;
  }
}

TEST(SnoozeTest, AMidnightTheClocksSkipEndsAtTheDaysFirstInstant) {
  // Havana moves from 00:00 to 01:00 on 2025-03-09: that day starts at 01:00 CDT, 05:00 UTC.
  const TimeZone havana = *TimeZone::named("America/Havana");
  const auto end = Snooze::end(local(havana, {2025, 3, 8, 22, 0, 0}), std::nullopt, havana);
  EXPECT_EQ(end, Snooze::Instant(std::chrono::seconds(1741496400)));
  EXPECT_EQ(Calendar(havana).dateTime(1741496400000).hour, 1);
}

TEST(SnoozeTest, MinutesCountFromNowWhateverTheZone) {
  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  const auto now = local(berlin, {2025, 10, 26, 2, 50, 0});
  EXPECT_EQ(Snooze::end(now, 15, berlin), now + 15min);
  EXPECT_EQ(Snooze::end(now, 120, berlin), now + 2h);
  EXPECT_EQ(Snooze::end(now, 0, berlin), now);
}

TEST(SnoozeTest, AStoredSnoozeIsWaitedForOnlyWhileItRuns) {
  const Snooze::Instant now(std::chrono::seconds(1749556800));
  EXPECT_EQ(Snooze::atStart(now + 1s, now, false), Snooze::AtStart::waitForEnd);
  EXPECT_EQ(Snooze::atStart(now + 1s, now, true), Snooze::AtStart::waitForEnd);
  EXPECT_EQ(Snooze::atStart(now, now, false), Snooze::AtStart::sample);
  EXPECT_EQ(Snooze::atStart(now - 1h, now, false), Snooze::AtStart::sample);
  EXPECT_EQ(Snooze::atStart(std::nullopt, now, false), Snooze::AtStart::sample);
  EXPECT_EQ(Snooze::atStart(std::nullopt, now, true), Snooze::AtStart::nothing);
  EXPECT_EQ(Snooze::atStart(now - 1h, now, true), Snooze::AtStart::nothing);
}

}  // namespace
}  // namespace pendrel
