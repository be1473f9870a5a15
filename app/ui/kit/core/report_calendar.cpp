// ReportCalendar: day strings read leniently and written in one form, over the core's proleptic Gregorian days.
#include "app/ui/kit/core/report_calendar.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "core/engine/base/day.h"

namespace pendrel::ReportCalendar {
namespace {

constexpr std::int64_t millisPerDay = 86'400'000;
constexpr std::int64_t unixEpochOrdinal = 719163;
// Years whose days still fit Unix milliseconds with room to add to them.
constexpr std::int64_t yearLimit = 100'000'000;

std::optional<std::int64_t> number(std::string_view piece) {
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty() || piece.front() < '0' || piece.front() > '9') return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  if (error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
  return value;
}

// The day's ordinal with the day counted on from the first of its month.
std::optional<std::int64_t> ordinal(std::string_view day) {
  const auto fields = parts(day);
  if (!fields || fields->year > yearLimit || fields->year < -yearLimit) return std::nullopt;
  return Day{fields->year, fields->month, 1}.ordinal() + fields->day - 1;
}

std::string dayText(const Day& day) { return text(day.year, day.month, day.day); }

}  // namespace

std::optional<DayParts> parts(std::string_view day) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t hyphen = day.find('-', start);
    pieces.push_back(day.substr(start, hyphen == std::string_view::npos ? std::string_view::npos : hyphen - start));
    if (hyphen == std::string_view::npos || pieces.size() > 3) break;
    start = hyphen + 1;
  }
  if (pieces.size() != 3) return std::nullopt;
  const auto year = number(pieces[0]);
  const auto month = number(pieces[1]);
  const auto dayOfMonth = number(pieces[2]);
  if (!year || !month || !dayOfMonth || *month < 1 || *month > 12 || *dayOfMonth < 1 || *dayOfMonth > 31) {
    return std::nullopt;
  }
  return DayParts{*year, *month, *dayOfMonth};
}

std::string text(std::int64_t year, std::int64_t month, std::int64_t day) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%04ld-%02ld-%02ld", static_cast<long>(year), static_cast<long>(month),
                static_cast<long>(day));
  return buffer;
}

std::optional<std::int64_t> date(std::string_view day) {
  const auto days = ordinal(day);
  if (!days) return std::nullopt;
  return (*days - unixEpochOrdinal) * millisPerDay + millisPerDay / 2;
}

std::string adding(std::int64_t days, std::string_view day) {
  const auto start = ordinal(day);
  const std::int64_t limit = yearLimit * 366;
  if (!start || days > limit || days < -limit) return std::string(day);
  return dayText(Day::fromOrdinal(*start + days));
}

std::string day(std::int64_t millis, const TimeZone& zone) { return dayText(Day::local(millis, zone)); }

int isoWeekday(std::string_view day) {
  const auto days = ordinal(day);
  // Ordinal 1 (0001-01-01) was a Monday; floored so that years before it count too.
  return days ? static_cast<int>(*days - 1 - floorDiv(*days - 1, 7) * 7) + 1 : 1;
}

}  // namespace pendrel::ReportCalendar
