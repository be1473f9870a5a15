// ZoneFile against the date library's own reading of the same system files:
// the names it takes, and every period and wall time around each listed change.
#include "core/engine/base/zone_file.h"

#include <date/tz.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace pendrel {
namespace {

std::int64_t seconds(date::sys_seconds instant) { return instant.time_since_epoch().count(); }

bool dateKnows(const std::string& name) {
  try {
    date::locate_zone(name);
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

void expectPeriod(const ZoneFile::Period& period, const date::sys_info& info, const std::string& where) {
  EXPECT_EQ(period.begin, seconds(info.begin)) << where;
  EXPECT_EQ(period.end, seconds(info.end)) << where;
  EXPECT_EQ(period.offset, info.offset.count()) << where;
}

TEST(ZoneFileTest, TakesTheNamesTheDateLibraryLists) {
  std::vector<std::string> names = {"",        "Europe",     "Europe/",       "Europe/Berlin/", "./UTC",
                                    "/UTC",    "right/UTC",  "posixrules",    "posix/UTC",      "Factory",
                                    "zone.tab", "tzdata.zi", "Europe//Berlin", "Europe/../Europe/Berlin",
                                    "europe/berlin", "Mars/Olympus", "../../etc/passwd", std::string("UTC\0x", 5)};
  const std::filesystem::path root = "/usr/share/zoneinfo";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    names.push_back(std::filesystem::relative(entry.path(), root).string());
  }
  std::size_t known = 0;
  for (const auto& name : names) {
    const bool expected = dateKnows(name);
    known += expected;
    EXPECT_EQ(ZoneFile::read(name).has_value(), expected) << name;
  }
  EXPECT_GT(known, 300u);
}

// Each listed change of every zone from 1800 to the last one: the periods on
// both sides, and wall times from two hours before to two hours after it.
TEST(ZoneFileTest, PeriodsAndWallTimesMatchTheDateLibraryInEveryZone) {
  const std::int64_t probes[] = {-7200, -3601, -3600, -1801, -1800, -1, 0, 1, 1799, 1800, 3599, 3600, 7200};
  std::size_t changes = 0;
  for (const auto& zone : date::get_tzdb().zones) {
    const std::string name(zone.name());
    const auto file = ZoneFile::read(name);
    ASSERT_TRUE(file.has_value()) << name;
    for (const auto instant : {std::int64_t{-1096193779200}, std::int64_t{253370764800}, std::int64_t{971890876799}}) {
      expectPeriod(file->period(instant), zone.get_info(date::sys_seconds{std::chrono::seconds{instant}}),
                   name + " at " + std::to_string(instant));
    }
    auto info = zone.get_info(date::sys_days{date::year{1800} / 1 / 1});
    for (int change = 0; change < 2000 && info.end < date::sys_days{date::year{2100} / 1 / 1}; ++change) {
      const std::int64_t at = seconds(info.end);
      const std::string where = name + " change at " + std::to_string(at);
      const auto next = zone.get_info(info.end);
      expectPeriod(file->period(at - 1), info, where);
      expectPeriod(file->period(at), next, where);
      for (const std::int64_t probe : probes) {
        for (const auto offset : {info.offset.count(), next.offset.count()}) {
          const std::int64_t local = at + offset + probe;
          const auto expected = zone.get_info(date::local_seconds{std::chrono::seconds{local}});
          const auto wall = file->wallTime(local);
          const std::string at = where + " wall " + std::to_string(local);
          const auto kind = expected.result == date::local_info::unique        ? ZoneFile::WallTime::Kind::unique
                            : expected.result == date::local_info::nonexistent ? ZoneFile::WallTime::Kind::skipped
                                                                               : ZoneFile::WallTime::Kind::repeated;
          EXPECT_EQ(wall.kind, kind) << at;
          expectPeriod(wall.first, expected.first, at);
        }
      }
      if (::testing::Test::HasFailure()) return;
      info = next;
      ++changes;
    }
  }
  EXPECT_GT(changes, 20000u);
}

TEST(ZoneFileTest, KeepsTheClosingRuleOfTheFile) {
  EXPECT_EQ(ZoneFile::read("Europe/Berlin")->closingRule(), "CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(ZoneFile::read("Asia/Kolkata")->closingRule(), "IST-5:30");
  EXPECT_EQ(ZoneFile::read("UTC")->closingRule(), "UTC0");
}

}  // namespace
}  // namespace pendrel
