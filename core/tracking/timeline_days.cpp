// Focus calendar days over the zone's Gregorian calendar.
#include "core/tracking/timeline_days.h"

#include "core/engine/base/error.h"
#include "core/engine/base/values.h"

namespace pendrel::Focus {
namespace {

// The local date of the day's noon: noon exists on every day a clock change
// touches, so this is the day itself wherever the day exists at all.
Day noon(const Day& day, const TimeZone& zone) {
  const Calendar calendar = TimeZones::calendar(zone);
  return Day::local(calendar.seconds({day.year, day.month, day.day, 12, 0, 0}) * 1000, zone);
}

}  // namespace

Day day(std::string_view text) {
  const std::optional<Day> result = Day::fields(text);
  if (!result) throw EngineError::invalid("Invalid isoformat string: '" + std::string(text) + "'");
  if (!result->isValid()) throw EngineError::invalid("day is out of range for month");
  return *result;
}

Day today(const TimeZone& zone) { return Day::local(Values::nowMillis(), zone); }

std::int64_t midnight(const Day& day, std::int64_t offset, const TimeZone& zone) {
  return Day{day.year, day.month, day.day + offset}.midnight(zone);
}

std::string isoDay(const Day& day, std::int64_t offset, const TimeZone& zone) {
  return noon(day, zone).adding(offset).iso();
}

int weekday(const Day& day, const TimeZone& zone) { return noon(day, zone).weekday(); }

}  // namespace pendrel::Focus
