// Time zones of the system database, and the Gregorian calendar that converts instants and wall times in each.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pendrel {

// A zone of the system's time-zone database (/usr/share/zoneinfo), or UTC.
// Zones are told apart by identifier; each is loaded once per process and
// shared by every copy.
class TimeZone {
 public:
  // The zone's offsets and clock changes, private to the loader.
  struct Rules;

  // UTC, which needs no database.
  static TimeZone utc();
  // The zone the database knows by this identifier ("Europe/Berlin", "UTC");
  // nothing for an empty or unknown identifier.
  static std::optional<TimeZone> named(std::string_view identifier);
  // The machine's zone, the one place that names it for every program and
  // the app: the TZ variable when it names a zone of the database (with or
  // without a leading ":"), else the zone /etc/localtime links to, else the
  // one /etc/timezone names, else UTC.
  static TimeZone current();
  // The same rule over given sources: the variable's value (nullptr when
  // unset), the path of the link into a "zoneinfo/" folder, and the path of
  // the file whose text (blanks around it dropped) names a zone.
  static TimeZone system(const char* variable, const std::string& localtimeLink, const std::string& timezoneFile);

  const std::string& identifier() const;
  // Seconds east of UTC in force at the instant (Unix seconds).
  std::int64_t offsetSeconds(std::int64_t unixSeconds) const;
  // The instant (Unix seconds) of a wall time given as seconds since local
  // 1970-01-01T00:00. The one rule for clock changes: a wall time that a
  // change skips maps to the first instant after the gap (the change
  // itself), and one that occurs twice maps to the earlier instant.
  std::int64_t instant(std::int64_t localSeconds) const;

  friend bool operator==(const TimeZone& a, const TimeZone& b) { return a.identifier() == b.identifier(); }

 private:
  explicit TimeZone(std::shared_ptr<const Rules> rules) : rules_(std::move(rules)) {}

  std::shared_ptr<const Rules> rules_;
};

// A wall-clock date and time to the second.
struct DateTime {
  std::int64_t year = 1970;
  std::int64_t month = 1;
  std::int64_t day = 1;
  std::int64_t hour = 0;
  std::int64_t minute = 0;
  std::int64_t second = 0;
};

// The proleptic Gregorian calendar in one zone.
class Calendar {
 public:
  explicit Calendar(TimeZone zone) : zone_(std::move(zone)) {}

  const TimeZone& timeZone() const { return zone_; }
  // The wall-clock date and time of an instant in Unix milliseconds; a
  // fraction of a second counts toward the earlier second.
  DateTime dateTime(std::int64_t millis) const;
  // The instant (Unix seconds) of a wall-clock date and time, by the zone's
  // clock-change rule. Fields that run over carry as calendar arithmetic
  // does: month 13 is January of the next year, day 32 of January is
  // 1 February, hour 24 is midnight of the next day.
  std::int64_t seconds(const DateTime& local) const;

 private:
  TimeZone zone_;
};

namespace TimeZones {

// A Gregorian calendar set to the zone, for the caller to keep.
Calendar calendar(const TimeZone& zone);

}  // namespace TimeZones

}  // namespace pendrel
