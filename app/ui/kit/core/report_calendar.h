// ReportCalendar: Gregorian arithmetic on "yyyy-MM-dd" day strings, in UTC so a day means the same date everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/engine/base/time_zones.h"

namespace pendrel::ReportCalendar {

struct DayParts {
  std::int64_t year = 0;
  std::int64_t month = 0;
  std::int64_t day = 0;
  friend bool operator==(const DayParts&, const DayParts&) = default;
};

// The three numbers of a day string: exactly three pieces between hyphens,
// each ASCII digits with an optional leading "+", the month 1...12 and the day
// 1...31 (not checked against the month). Nothing for anything else.
std::optional<DayParts> parts(std::string_view day);
// "%04ld-%02ld-%02ld" of the three numbers: 5, 1, 5 gives "0005-01-05".
std::string text(std::int64_t year, std::int64_t month, std::int64_t day);
// 12:00 UTC of the day as Unix milliseconds, a day past the month's end rolling
// into the next month (2024-02-30 is 1 March); nothing when parts fails or
// the year lies beyond what milliseconds can hold.
std::optional<std::int64_t> date(std::string_view day);
// The day string `days` days later (earlier when negative), written afresh so
// a lenient input comes back normalised; the input itself when it is not a
// usable day.
std::string adding(std::int64_t days, std::string_view day);
// The day string of the calendar day on which the instant falls in the zone.
std::string day(std::int64_t millis, const TimeZone& zone);
// 1 for Monday through 7 for Sunday; 1 when the day is not usable.
int isoWeekday(std::string_view day);

}  // namespace pendrel::ReportCalendar
