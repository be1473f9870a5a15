// Snooze: when a snooze ends, and what a starting recorder does with a stored one.
#pragma once

#include <chrono>
#include <optional>

#include "core/engine/base/time_zones.h"

namespace pendrel::Snooze {

using Instant = std::chrono::system_clock::time_point;

// Now plus the minutes; with none, the start of the next calendar day in
// the zone, whatever the length of today. A day whose midnight the clocks
// skip starts at its first instant.
Instant end(Instant now, std::optional<int> minutes, const TimeZone& zone);

enum class AtStart {
  // The stored snooze still runs: wait for its end, do not sample.
  waitForEnd,
  // No snooze in force: drop what is stored and sample.
  sample,
  // The application is quitting: start nothing.
  nothing,
};

// What a recorder that has just read its configuration does about the
// snooze end stored from an earlier run.
AtStart atStart(std::optional<Instant> snoozedUntil, Instant now, bool shuttingDown);

}  // namespace pendrel::Snooze
