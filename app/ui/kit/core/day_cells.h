// Day cells: how a cell of a date strip is judged against the clock, and how much of its bar it fills.
#pragma once

#include <cstdint>
#include <optional>

#include "core/engine/base/time_zones.h"

namespace pendrel {

struct DayCellState {
  // The strip's selected instant falls on the cell's day.
  bool selected = false;
  // The cell's day starts after `now`; today never does.
  bool future = false;
  // The cell's day holds `now`.
  bool today = false;
};

// The state of the cell for the instant `date` (Unix milliseconds), every
// day judged in the strip's own zone rather than the machine's.
DayCellState dayCellState(std::int64_t date, std::optional<std::int64_t> selected, const TimeZone& zone,
                          std::int64_t now);

// The filled share of a progress bar: the progress clamped to 0…1, with a
// negative progress or one that is not a number filling nothing.
double progressFraction(double progress);

}  // namespace pendrel
