// Focus calendar days: the timeline's day argument, local midnights, day texts and weekdays in a zone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/engine/base/day.h"
#include "core/engine/base/time_zones.h"

namespace pendrel::Focus {

// The date of a "YYYY-MM-DD" text of ASCII digits. Throws EngineError::invalid
// "Invalid isoformat string: '<text>'" for any other shape and "day is out of
// range for month" for a date the Gregorian calendar does not have.
Day day(std::string_view text);
// Today's date in the zone.
Day today(const TimeZone& zone);
// Unix milliseconds of the local midnight that starts the day `offset` days
// after `day` (before, for a negative offset). Day numbers beyond a month
// carry into the next months.
std::int64_t midnight(const Day& day, std::int64_t offset, const TimeZone& zone);
// "YYYY-MM-DD" of the day `offset` days after `day`, counted from its noon.
std::string isoDay(const Day& day, std::int64_t offset, const TimeZone& zone);
// 0 for Monday through 6 for Sunday, of the day's noon.
int weekday(const Day& day, const TimeZone& zone);

}  // namespace pendrel::Focus
