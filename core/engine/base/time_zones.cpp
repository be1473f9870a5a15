// Time zones over HowardHinnant date/tz and the system zoneinfo, with one rule for skipped and repeated wall times.
#include "core/engine/base/time_zones.h"

#include <date/tz.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

#include "core/engine/base/day.h"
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
// Far above any zone file the system ships (a few KiB each).
constexpr std::size_t zoneFileLimit = std::size_t{1} << 20;

// The closing line of a TZif file: the POSIX rule for instants after its
// last transition ("CET-1CEST,M3.5.0,M10.5.0/3"), empty when there is none.
std::string footerRule(const std::string& identifier) {
  const std::string bytes = readRegularFile("/usr/share/zoneinfo/" + identifier, zoneFileLimit).value_or("");
  if (bytes.size() < 6 || bytes.compare(0, 4, "TZif") != 0 || bytes[4] < '2' || bytes.back() != '\n') return "";
  const std::size_t start = bytes.rfind('\n', bytes.size() - 2);
  return start == std::string::npos ? "" : bytes.substr(start + 1, bytes.size() - start - 2);
}

}  // namespace

// The library reads a zone's transitions from its file but not the file's
// closing POSIX rule, so on its own it would drop daylight saving time after
// the last listed transition (2037 in the system files). Instants from that
// transition on follow the closing rule instead.
struct TimeZone::Rules {
  std::string identifier;
  const date::time_zone* zone = nullptr;  // nullptr: UTC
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

std::shared_ptr<const TimeZone::Rules> loadRules(std::string_view identifier) {
  auto rules = std::make_shared<TimeZone::Rules>();
  rules->identifier = identifier;
  if (identifier == "UTC") return rules;
  try {
    rules->zone = date::locate_zone(identifier);
  } catch (const std::exception&) {
    return nullptr;
  }
  const std::string footer = footerRule(rules->zone->name());
  if (footer.find(',') != std::string::npos) {
    try {
      rules->tail.emplace(footer);
      const auto last = rules->zone->get_info(date::sys_days{date::year{9999} / 1 / 1});
      rules->tailStart = last.begin.time_since_epoch().count();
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
  const date::sys_seconds instant{std::chrono::seconds{unixSeconds}};
  const auto info = rules_->inTail(unixSeconds) ? rules_->tail->get_info(instant) : rules_->zone->get_info(instant);
  return info.offset.count();
}

std::int64_t TimeZone::instant(std::int64_t localSeconds) const {
  if (!rules_->zone) return localSeconds;
  const date::local_seconds wallTime{std::chrono::seconds{localSeconds}};
  auto info = rules_->zone->get_info(wallTime);
  if (info.result == date::local_info::unique && rules_->inTail(info.first.begin.time_since_epoch().count())) {
    info = rules_->tail->get_info(wallTime);
  }
  if (info.result == date::local_info::nonexistent) return info.first.end.time_since_epoch().count();
  // Unique, or repeated: the first period's offset gives the earlier instant.
  return localSeconds - info.first.offset.count();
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
