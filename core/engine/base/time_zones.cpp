// Time zones over the system zoneinfo files, with one rule for skipped and repeated wall times.
#include "core/engine/base/time_zones.h"

#include <date/date.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "core/engine/base/day.h"
#include "core/engine/base/zone_file.h"
#include "core/platform/files.h"

// The POSIX-rule header names hh_mm_ss unqualified under using-directives for
// both date and std::chrono, which C++20 makes ambiguous; a declaration in its
// own namespace settles the lookup.
namespace Posix {
using date::hh_mm_ss;
}
#include <date/ptz.h>

namespace pendrel {

namespace {

constexpr std::int64_t secondsPerDay = 86400;
// Days from 0001-01-01 (ordinal 1) to 1970-01-01.
constexpr std::int64_t unixEpochOrdinal = 719163;
// 9999-12-31T23:59:59Z: the last instant the calendar deals in.
constexpr std::int64_t lastSecond = 253402300799;
// 9999-01-01T00:00Z: the period holding it is the last one a zone file lists.
constexpr std::int64_t lastYearStart = 253370764800;

}  // namespace

// A zone file lists its changes up to a year (2037 in the system files);
// instants from its last listed change on follow its closing POSIX rule, so
// daylight saving time goes on after it.
struct TimeZone::Rules {
  std::string identifier;
  std::optional<ZoneFile> zone;  // nothing: UTC
  std::optional<Posix::time_zone> tail;
  std::int64_t tailStart = 0;

  bool inTail(std::int64_t seconds) const { return tail && seconds >= tailStart && seconds <= lastSecond; }
};

namespace {

// The zones read so far, under their names. Made on first use: a zone may be
// asked for while another file's statics are made, before this file's.
struct Zones {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<const TimeZone::Rules>, std::less<>> named;
};

Zones& zones() {
  static Zones read;
  return read;
}

// Where the closing rule puts a wall time, told as a zone file's lookup tells it.
ZoneFile::WallTime tailWallTime(const Posix::time_zone& rule, std::int64_t localSeconds) {
  const auto info = rule.get_info(date::local_seconds{std::chrono::seconds{localSeconds}});
  const auto kind = info.result == date::local_info::unique        ? ZoneFile::WallTime::Kind::unique
                    : info.result == date::local_info::nonexistent ? ZoneFile::WallTime::Kind::skipped
                                                                   : ZoneFile::WallTime::Kind::repeated;
  return {kind,
          {info.first.begin.time_since_epoch().count(), info.first.end.time_since_epoch().count(),
           info.first.offset.count()}};
}

std::shared_ptr<const TimeZone::Rules> loadRules(std::string_view identifier) {
  auto rules = std::make_shared<TimeZone::Rules>();
  rules->identifier = identifier;
  if (identifier == "UTC") return rules;
  rules->zone = ZoneFile::read(identifier);
  if (!rules->zone) return nullptr;
  const std::string& footer = rules->zone->closingRule();
  if (footer.find(',') != std::string::npos) {
    try {
      rules->tail.emplace(footer);
      rules->tailStart = rules->zone->period(lastYearStart).begin;
    } catch (const std::exception&) {
      // A rule the parser does not know (hours beyond 0..24): the listed transitions still hold.
      rules->tail.reset();
    }
  }
  return rules;
}

}  // namespace

TimeZone TimeZone::utc() {
  static const TimeZone zone = *named("UTC");
  return zone;
}

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
  if (identifier.empty()) return std::nullopt;
  Zones& read = zones();
  std::lock_guard<std::mutex> guard(read.lock);
  auto found = read.named.find(identifier);
  if (found != read.named.end()) return TimeZone(found->second);
  auto rules = loadRules(identifier);
  if (!rules) return std::nullopt;
  read.named.emplace(std::string(identifier), rules);
  return TimeZone(rules);
}

TimeZone TimeZone::current() { return system(std::getenv("TZ"), "/etc/localtime", "/etc/timezone"); }

TimeZone TimeZone::system(const char* variable, const std::string& localtimeLink, const std::string& timezoneFile) {
  if (variable && *variable) {
    const std::string_view text = variable;
    if (auto zone = named(text.starts_with(':') ? text.substr(1) : text)) return *zone;
  }
  std::error_code error;
  const std::string link = std::filesystem::read_symlink(localtimeLink, error).string();
  constexpr std::string_view database = "zoneinfo/";
  if (const auto at = link.find(database); !error && at != std::string::npos) {
    if (auto zone = named(std::string_view(link).substr(at + database.size()))) return *zone;
  }
  if (auto text = readRegularFile(timezoneFile, 256)) {
    while (!text->empty() && std::isspace(static_cast<unsigned char>(text->back()))) text->pop_back();
    if (auto zone = named(*text)) return *zone;
  }
  return utc();
}

const std::string& TimeZone::identifier() const { return rules_->identifier; }

std::int64_t TimeZone::offsetSeconds(std::int64_t unixSeconds) const {
  if (!rules_->zone) return 0;
  if (!rules_->inTail(unixSeconds)) return rules_->zone->period(unixSeconds).offset;
  return rules_->tail->get_info(date::sys_seconds{std::chrono::seconds{unixSeconds}}).offset.count();
}

std::int64_t TimeZone::instant(std::int64_t localSeconds) const {
  if (!rules_->zone) return localSeconds;
  ZoneFile::WallTime wall = rules_->zone->wallTime(localSeconds);
  if (wall.kind == ZoneFile::WallTime::Kind::unique && rules_->inTail(wall.first.begin)) {
    wall = tailWallTime(*rules_->tail, localSeconds);
  }
  if (wall.kind == ZoneFile::WallTime::Kind::skipped) return wall.first.end;
  // Unique, or repeated: the first period's offset gives the earlier instant.
  return localSeconds - wall.first.offset;
}

DateTime Calendar::dateTime(std::int64_t millis) const {
  const std::int64_t seconds = floorDiv(millis, 1000);
  const std::int64_t local = seconds + zone_.offsetSeconds(seconds);
  const std::int64_t days = floorDiv(local, secondsPerDay);
  const std::int64_t time = local - days * secondsPerDay;
  const Day day = Day::fromOrdinal(days + unixEpochOrdinal);
  return {day.year, day.month, day.day, time / 3600, time % 3600 / 60, time % 60};
}

std::int64_t Calendar::seconds(const DateTime& local) const {
  const std::int64_t months = local.month - 1;
  const Day first{local.year + floorDiv(months, 12), months - floorDiv(months, 12) * 12 + 1, 1};
  const std::int64_t days = first.ordinal() - unixEpochOrdinal + local.day - 1;
  return zone_.instant(days * secondsPerDay + local.hour * 3600 + local.minute * 60 + local.second);
}

Calendar TimeZones::calendar(const TimeZone& zone) { return Calendar(zone); }

}  // namespace pendrel
