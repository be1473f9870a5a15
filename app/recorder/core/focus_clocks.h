// FocusClocks: the wall clock and the uptime clock that samples are stamped with.
#pragma once

#include <chrono>
#include <functional>

namespace pendrel {

// The two clocks of the sampler, passed in so that tests can drive them.
// The uptime clock is monotonic and stands still while the system sleeps,
// which is what lets the activity session tell a suspended machine (wall
// time moved, uptime did not) from a slow tick.
struct FocusClocks {
  std::function<std::chrono::system_clock::time_point()> wall;
  std::function<std::chrono::nanoseconds()> uptime;

  // The system's clocks: CLOCK_REALTIME and CLOCK_MONOTONIC (not
  // CLOCK_BOOTTIME, which keeps counting during suspend).
  static FocusClocks system();
};

}  // namespace pendrel
