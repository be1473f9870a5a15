// Periods: cache slots, menu titles, and the day arithmetic of each range (weeks start on Monday).
#include "app/model/core/period.h"

#include <algorithm>

namespace pendrel {

namespace {

// An unknown identifier still needs a calendar: the system's zone stands in.
TimeZone zoneFor(std::string_view identifier) {
  if (auto zone = TimeZone::named(identifier)) return *zone;
  return TimeZone::current();
}

Day today(std::string_view timezone, std::int64_t now) { return Day::local(now, zoneFor(timezone)); }

std::int64_t daysInMonth(std::int64_t year, std::int64_t month) {
  return Day{year, month, 1}.firstOfNextMonth().adding(-1).day;
}

Day firstOfQuarter(const Day& day) { return {day.year, (day.month - 1) / 3 * 3 + 1, 1}; }

}  // namespace

const std::array<Period, 6>& Period::presets() {
  static const std::array<Period, 6> all = {Kind::week,      Kind::month,   Kind::lastWeek,
                                            Kind::lastMonth, Kind::quarter, Kind::last12Months};
  return all;
}

std::string Period::cacheSlot() const {
  switch (kind) {
    case Kind::custom:
      return "Custom range";
    case Kind::week:
      return "This week";
    case Kind::month:
      return "This month";
    case Kind::lastWeek:
      return "Last week";
    case Kind::lastMonth:
      return "Last month";
    case Kind::quarter:
      return "Current quarter";
    case Kind::last12Months:
      return "Latest 12 months";
  }
  return "";
}

std::string Period::title(std::string_view timezone, std::int64_t now) const {
  if (kind != Kind::quarter) return cacheSlot();
  const Day day = today(timezone, now);
  return "Current quarter (Q" + std::to_string((day.month - 1) / 3 + 1) + ")";
}

LedgerRange Period::range(std::string_view timezone, std::int64_t now) const {
  const Day day = today(timezone, now);
  const Day monday = day.adding(-day.weekday());
  Day start;
  Day end;
  switch (kind) {
    case Kind::custom:
      start = first;
      end = last.adding(1);
      break;
    case Kind::week:
      start = monday;
      end = monday.adding(7);
      break;
    case Kind::month:
      start = day.firstOfMonth();
      end = day.firstOfNextMonth();
      break;
    case Kind::lastWeek:
      start = monday.adding(-7);
      end = monday;
      break;
    case Kind::lastMonth:
      end = day.firstOfMonth();
      start = end.adding(-1).firstOfMonth();
      break;
    case Kind::quarter:
      start = firstOfQuarter(day);
      end = start.firstOfNextMonth().firstOfNextMonth().firstOfNextMonth();
      break;
    case Kind::last12Months: {
      end = day.adding(1);
      const std::int64_t year = end.year - 1;
      start = {year, end.month, std::min(end.day, daysInMonth(year, end.month))};
      break;
    }
  }
  return {start.iso(), end.iso(), std::string(timezone)};
}

}  // namespace pendrel
