// Week strip values: the seven day cells of the overview's strip of logged human time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/time_zones.h"

namespace pendrel {

struct WeekStripDay {
  // The day's midnight in the strip's zone, Unix milliseconds.
  std::int64_t date = 0;
  // The logged time ("1 h 30 min"), or "–" for a day still to come.
  std::string detail;
  // The share of an eight-hour day, at most 1; none for a day still to come.
  std::optional<double> progress;
};

struct WeekStripValues {
  std::vector<WeekStripDay> days;
  // The date of the cell that is today; none in another week.
  std::optional<std::int64_t> selected;
  TimeZone zone;
};

// Seven cells from the day `start` ("YYYY-MM-DD"), whatever weekday it is,
// judged in the zone named `timezone` (the machine's zone when the name is
// unknown) at `now` (Unix milliseconds). `dailyHumanMillis` maps a day's
// text to its logged human time; a past day missing from it logged nothing.
// Nothing when `start` is not a valid day.
std::optional<WeekStripValues> weekStripValues(std::string_view start, std::string_view timezone,
                                               const std::map<std::string, double, std::less<>>& dailyHumanMillis,
                                               std::int64_t now);

}  // namespace pendrel
