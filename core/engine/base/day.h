// Day: a calendar date with integer day arithmetic, its "YYYY-MM-DD" text, and its links to instants in a zone.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/base/time_zones.h"

namespace pendrel {

// Integer division rounding toward negative infinity, so that instants before
// 1970 and days before the calendar's start land on the right day.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// A date of the proleptic Gregorian calendar. Built from its fields nothing
// is checked; fromOrdinal, parse and local give valid days (years 1 to 9999).
// Arithmetic works on ordinals (0001-01-01 is 1) and never needs a calendar;
// only the conversions to and from instants consult the zone.
struct Day {
  std::int64_t year = 1;
  std::int64_t month = 1;
  std::int64_t day = 1;

  // The day with this ordinal (1 or more): 719163 is 1970-01-01.
  static Day fromOrdinal(std::int64_t ordinal);
  // Reads exactly "YYYY-MM-DD" in ASCII digits. Throws EngineError::invalid
  // with the message Python's date.fromisoformat gives.
  static Day parse(std::string_view text);
  // The fields of exactly "YYYY-MM-DD" in ASCII digits, unchecked (callers
  // give their own messages); nothing for any other shape.
  static std::optional<Day> fields(std::string_view text);
  // The calendar day of an instant (Unix milliseconds) in the zone.
  static Day local(std::int64_t millis, const TimeZone& zone);
  // "YYYY-MM" of an instant's month in the zone (named apart from the field).
  static std::string monthOf(std::int64_t millis, const TimeZone& zone);
  static bool isLeap(std::int64_t year);

  std::int64_t ordinal() const;
  // True for a date that exists: years 1 to 9999, the day within its month.
  bool isValid() const;
  // The day n days later (earlier for negative n).
  Day adding(std::int64_t days) const { return fromOrdinal(ordinal() + days); }
  // 0 for Monday through 6 for Sunday.
  int weekday() const { return static_cast<int>((ordinal() + 6) % 7); }
  // "YYYY-MM-DD", the year padded to at least four digits.
  std::string iso() const;
  Day firstOfMonth() const { return {year, month, 1}; }
  Day firstOfNextMonth() const { return month == 12 ? Day{year + 1, 1, 1} : Day{year, month + 1, 1}; }
  // Unix milliseconds of the day's start in the zone. When the clocks skip
  // midnight it is the first instant of the day; a repeated midnight is the
  // earlier one. Days are therefore 23 or 25 hours long around changes.
  std::int64_t midnight(const TimeZone& zone) const;

  friend bool operator==(const Day& a, const Day& b) = default;
  friend std::strong_ordering operator<=>(const Day& a, const Day& b) { return a.ordinal() <=> b.ordinal(); }
};

}  // namespace pendrel

template <>
struct std::hash<pendrel::Day> {
  std::size_t operator()(const pendrel::Day& d) const noexcept {
    std::size_t seed = std::hash<std::int64_t>()(d.year);
    for (std::int64_t field : {d.month, d.day}) seed = seed * 31 + std::hash<std::int64_t>()(field);
    return seed;
  }
};
