// Time zones: lookup, offsets past the zone file's listed changes, the skipped/repeated wall-time rule, calendars.
#include "core/engine/base/time_zones.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "tests/core/engine/zone_support.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(TimeZoneTest, KnowsTheSystemDatabaseAndUTC) {
  for (std::string_view name : {"UTC", "Etc/UTC", "Europe/Berlin", "Asia/Kolkata", "America/Santiago", "America/Havana"}) {
    auto zone = TimeZone::named(name);
    ASSERT_TRUE(zone.has_value()) << name;
    EXPECT_EQ(zone->identifier(), name);
  }
  for (std::string_view name : {"", "Mars/Olympus", "Europe/Berlin ", "../../etc/passwd", "/usr/share/zoneinfo/UTC",
                                "right/UTC", "posixrules"}) {
    EXPECT_FALSE(TimeZone::named(name).has_value()) << name;
  }
  EXPECT_EQ(TimeZone::utc().identifier(), "UTC");
  EXPECT_EQ(zoneNamed("Europe/Berlin"), zoneNamed("Europe/Berlin"));
  EXPECT_FALSE(zoneNamed("Europe/Berlin") == TimeZone::utc());
}

TEST(TimeZoneTest, TheMachinesZoneFollowsTZ) {
  const test::ScopedVariable named("TZ", "Europe/Rome");
  EXPECT_EQ(TimeZone::current().identifier(), "Europe/Rome");
  const test::ScopedVariable colon("TZ", ":Asia/Kolkata");
  EXPECT_EQ(TimeZone::current().identifier(), "Asia/Kolkata");
  // A variable that names no zone of the database leaves the system's choice.
  const test::ScopedVariable unknown("TZ", "Mars/Olympus");
  EXPECT_NE(TimeZone::current().identifier(), "Mars/Olympus");
}

// Each source counts only when it names a zone of the database; the next one is asked otherwise.
TEST(TimeZoneTest, TheSystemsZoneComesFromTheFirstSourceThatNamesOne) {
  const test::TempFolder folder;
  const auto link = [&](const std::string& name, const std::string& target) {
    std::filesystem::create_symlink(target, folder / name);
    return folder / name;
  };
  const std::string berlin = link("absolute", "/usr/share/zoneinfo/Europe/Berlin");
  const std::string relative = link("relative", "../../usr/share/zoneinfo/America/Argentina/Buenos_Aires");
  const std::string unknown = link("unknown", "/usr/share/zoneinfo/Mars/Olympus");
  const std::string outside = link("outside", "/etc/hostname");
  const std::string tokyo = folder.write("tokyo", "Asia/Tokyo\n");
  const std::string blank = folder.write("blank", "  \n");
  const std::string none = folder / "missing";
  struct Case {
    const char* variable;
    std::string link;
    std::string file;
    std::string zone;
  };
  const Case cases[] = {
      {"Asia/Kolkata", berlin, tokyo, "Asia/Kolkata"},
      {":Asia/Kolkata", berlin, tokyo, "Asia/Kolkata"},
      {"Mars/Olympus", berlin, tokyo, "Europe/Berlin"},
      {"", berlin, tokyo, "Europe/Berlin"},
      {nullptr, berlin, tokyo, "Europe/Berlin"},
      {nullptr, relative, tokyo, "America/Argentina/Buenos_Aires"},
      {nullptr, unknown, tokyo, "Asia/Tokyo"},
      {nullptr, outside, tokyo, "Asia/Tokyo"},
      {nullptr, tokyo, tokyo, "Asia/Tokyo"},  // a plain file is no link
      {nullptr, none, tokyo, "Asia/Tokyo"},
      {nullptr, none, blank, "UTC"},
      {nullptr, none, none, "UTC"},
      {"UTC", berlin, tokyo, "UTC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeZone::system(c.variable, c.link, c.file).identifier(), c.zone)
        << (c.variable ? c.variable : "(unset)") << " " << c.link << " " << c.file;
  }
}

TEST(TimeZoneTest, OffsetsIncludingYearsPastTheListedChanges) {
  struct Case {
    std::string_view zone;
    std::int64_t seconds;
    std::int64_t offset;
  };
  // Offsets from Python's zoneinfo, which reads the zone file's closing rule too.
  const Case cases[] = {
      {"UTC", 0, 0},
      {"Europe/Berlin", 1704067200, 3600},     // 2024-01-01
      {"Europe/Berlin", 1719792000, 7200},     // 2024-07-01
      {"Europe/Berlin", 2224828800, 7200},     // 2040-07-02
      {"Europe/Berlin", -2208988800, 3600},    // 1900-01-01
      {"Asia/Kolkata", 1719792000, 19800},
      {"America/Santiago", 1719792000, -14400},  // southern winter
      {"America/Santiago", 1704067200, -10800},  // southern summer
      {"America/Santiago", 2240611200, -10800},  // 2041-01-01
  };
  for (const auto& c : cases) {
    EXPECT_EQ(zoneNamed(c.zone).offsetSeconds(c.seconds), c.offset) << c.zone << " " << c.seconds;
  }
}

TEST(TimeZoneTest, SkippedWallTimesTakeTheChangeAndRepeatedOnesTheEarlierInstant) {
  struct Case {
    std::string_view zone;
    DateTime local;
    std::int64_t seconds;
  };
  const Case cases[] = {
      {"Europe/Berlin", {2024, 3, 31, 1, 59, 59}, 1711846799},
      {"Europe/Berlin", {2024, 3, 31, 2, 0, 0}, 1711846800},   // skipped: 03:00 CEST
      {"Europe/Berlin", {2024, 3, 31, 2, 30, 0}, 1711846800},  // skipped
      {"Europe/Berlin", {2024, 3, 31, 3, 0, 0}, 1711846800},
      {"Europe/Berlin", {2024, 10, 27, 2, 30, 0}, 1729989000},  // repeated: CEST
      {"Europe/Berlin", {2024, 10, 27, 3, 0, 0}, 1729994400},
      {"Europe/Berlin", {2040, 3, 25, 2, 30, 0}, 2216250000},  // past the listed changes
      {"America/Havana", {2024, 3, 10, 0, 30, 0}, 1710046800},  // skipped midnight hour
      {"America/Havana", {2024, 11, 3, 0, 30, 0}, 1730608200},  // repeated midnight hour
      {"Asia/Kolkata", {2024, 6, 1, 0, 0, 0}, 1717180200},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TimeZones::calendar(zoneNamed(c.zone)).seconds(c.local), c.seconds)
        << c.zone << " " << c.local.year << "-" << c.local.month << "-" << c.local.day << " " << c.local.hour << ":"
        << c.local.minute;
  }
}

TEST(CalendarTest, FieldsThatRunOverCarry) {
  const Calendar utc = TimeZones::calendar(TimeZone::utc());
  struct Case {
    DateTime local;
    std::int64_t seconds;
  };
  const Case cases[] = {
      {{2024, 13, 1}, 1735689600},            // 2025-01-01
      {{2024, 0, 1}, 1701388800},             // 2023-12-01
      {{2024, 1, 32}, 1706745600},            // 2024-02-01
      {{2024, 3, 0}, 1709164800},             // 2024-02-29
      {{2024, 2, 29, 24}, 1709251200},        // 2024-03-01
      {{2024, 1, 1, 0, 90, 61}, 1704072661},  // 01:31:01
      {{1969, 12, 31, 23, 59, 59}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(utc.seconds(c.local), c.seconds) << c.seconds;
}

TEST(CalendarTest, DateTimeOfAnInstant) {
  struct Case {
    std::string_view zone;
    std::int64_t millis;
    DateTime local;
  };
  const Case cases[] = {
      {"UTC", -1, {1969, 12, 31, 23, 59, 59}},
      {"UTC", 999, {1970, 1, 1, 0, 0, 0}},
      {"Europe/Berlin", 1711846800000, {2024, 3, 31, 3, 0, 0}},
      {"Europe/Berlin", 1711846799999, {2024, 3, 31, 1, 59, 59}},
      {"Asia/Kolkata", 1717180200000, {2024, 6, 1, 0, 0, 0}},
      {"America/Santiago", 1719792000000, {2024, 6, 30, 20, 0, 0}},
  };
  for (const auto& c : cases) {
    const DateTime local = TimeZones::calendar(zoneNamed(c.zone)).dateTime(c.millis);
    const std::int64_t got[] = {local.year, local.month, local.day, local.hour, local.minute, local.second};
    const std::int64_t want[] = {c.local.year, c.local.month, c.local.day, c.local.hour, c.local.minute, c.local.second};
    EXPECT_TRUE(std::equal(std::begin(got), std::end(got), std::begin(want))) << c.zone << " " << c.millis;
  }
}

TEST(TimeZoneTest, LookupsFromManyThreadsAgree) {
  std::vector<std::thread> threads;
  std::vector<std::int64_t> offsets(8);
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    threads.emplace_back([&offsets, i] {
      const auto zone = TimeZone::named(i % 2 ? "Pacific/Chatham" : "Australia/Lord_Howe");
      offsets[i] = zone ? zone->offsetSeconds(1719792000) : -1;
    });
  }
  for (auto& thread : threads) thread.join();
  for (std::size_t i = 0; i < offsets.size(); ++i) EXPECT_EQ(offsets[i], i % 2 ? 45900 : 37800) << i;
}

}  // namespace
}  // namespace pendrel
