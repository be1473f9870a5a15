// Day arithmetic on proleptic Gregorian ordinals, the strict "YYYY-MM-DD" parser, and day boundaries in a zone.
#include "core/engine/base/day.h"

#include <array>
#include <cstdio>
#include <string>

#include "core/engine/base/error.h"
#include "core/engine/base/text.h"

namespace pendrel {
namespace {

// Days before each month of a common year; index 13 is the whole year.
constexpr std::array<std::int64_t, 14> daysBeforeMonth = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr std::array<std::int64_t, 13> daysInMonth = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

std::int64_t daysIn(std::int64_t month, bool leap) {
  return daysInMonth.at(static_cast<std::size_t>(month)) + (month == 2 && leap ? 1 : 0);
}

std::int64_t daysBefore(std::int64_t month, bool leap) {
  return daysBeforeMonth.at(static_cast<std::size_t>(month)) + (month > 2 && leap ? 1 : 0);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::int64_t number(std::string_view digits) {
  std::int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

// The number in decimal, zero-padded to at least `width` digits.
std::string padded(std::int64_t value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
  return buffer;
}

}  // namespace

bool Day::isLeap(std::int64_t year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

std::int64_t Day::ordinal() const {
  const std::int64_t p = year - 1;
  return p * 365 + floorDiv(p, 4) - floorDiv(p, 100) + floorDiv(p, 400) + daysBefore(month, isLeap(year)) + day;
}

Day Day::fromOrdinal(std::int64_t ordinal) {
  const std::int64_t r = ordinal - 1;
  const std::int64_t q400 = floorDiv(r, 146097);
  const std::int64_t r1 = r - q400 * 146097;
  const std::int64_t q100 = r1 / 36524, r2 = r1 % 36524;
  const std::int64_t q4 = r2 / 1461, r3 = r2 % 1461;
  const std::int64_t q1 = r3 / 365, r4 = r3 % 365;
  const std::int64_t year = q400 * 400 + q100 * 100 + q4 * 4 + q1 + 1;
  // The last day of a leap year, or of a 400-year cycle.
  if (q1 == 4 || q100 == 4) return {year - 1, 12, 31};
  const bool leap = q1 == 3 && (q4 != 24 || q100 == 3);
  std::int64_t month = (r4 + 50) >> 5;
  std::int64_t before = daysBefore(month, leap);
  if (before > r4) {
    --month;
    before -= daysIn(month, leap);
  }
  return {year, month, r4 - before + 1};
}

bool Day::isValid() const {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysIn(month, isLeap(year));
}

std::optional<Day> Day::fields(std::string_view text) {
  bool shaped = text.size() == 10 && text[4] == '-' && text[7] == '-';
  for (std::size_t i = 0; shaped && i < text.size(); ++i) shaped = i == 4 || i == 7 || isDigit(text[i]);
  if (!shaped) return std::nullopt;
  return Day{number(text.substr(0, 4)), number(text.substr(5, 2)), number(text.substr(8, 2))};
}

Day Day::parse(std::string_view text) {
  const std::optional<Day> read = fields(text);
  if (!read) throw EngineError::invalid("Invalid isoformat string: " + pythonRepr(text));
  const Day result = *read;
  if (result.year < 1) throw EngineError::invalid("year " + std::to_string(result.year) + " is out of range");
  if (result.month < 1 || result.month > 12) throw EngineError::invalid("month must be in 1..12");
  if (result.day < 1 || result.day > daysIn(result.month, isLeap(result.year))) {
    throw EngineError::invalid("day is out of range for month");
  }
  return result;
}

Day Day::local(std::int64_t millis, const TimeZone& zone) {
  const DateTime local = TimeZones::calendar(zone).dateTime(millis);
  return {local.year, local.month, local.day};
}

std::string Day::monthOf(std::int64_t millis, const TimeZone& zone) {
  const Day day = local(millis, zone);
  return padded(day.year, 4) + "-" + padded(day.month, 2);
}

std::string Day::iso() const { return padded(year, 4) + "-" + padded(month, 2) + "-" + padded(day, 2); }

std::int64_t Day::midnight(const TimeZone& zone) const {
  return TimeZones::calendar(zone).seconds({year, month, day}) * 1000;
}

}  // namespace pendrel
