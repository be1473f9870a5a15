// Judging day cells in a zone.
#include "app/ui/kit/core/day_cells.h"

#include <algorithm>
#include <cmath>

#include "core/engine/base/day.h"

namespace pendrel {

DayCellState dayCellState(std::int64_t date, std::optional<std::int64_t> selected, const TimeZone& zone,
                          std::int64_t now) {
  const Day day = Day::local(date, zone);
  return {
      .selected = selected && Day::local(*selected, zone) == day,
      .future = day.midnight(zone) > now,
      .today = Day::local(now, zone) == day,
  };
}

double progressFraction(double progress) {
  if (std::isnan(progress) || progress < 0) return 0;
  return std::min(progress, 1.0);
}

}  // namespace pendrel
