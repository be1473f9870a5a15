// The system clocks of the sampler: a wall clock and an uptime clock that never runs back.
#include "app/recorder/core/focus_clocks.h"

#include <gtest/gtest.h>
#include <time.h>

namespace pendrel {
namespace {

TEST(FocusClocksTest, SystemClocks) {
  const FocusClocks clocks = FocusClocks::system();
  const auto wall = clocks.wall();
  EXPECT_LT(std::chrono::abs(wall - std::chrono::system_clock::now()), std::chrono::seconds(5));
  // The uptime clock is the monotonic one, not the boot-time one.
  timespec monotonic{};
  clock_gettime(CLOCK_MONOTONIC, &monotonic);
  const auto first = clocks.uptime();
  const auto second = clocks.uptime();
  EXPECT_LE(std::chrono::seconds(monotonic.tv_sec) + std::chrono::nanoseconds(monotonic.tv_nsec), first);
  EXPECT_LE(first, second);
  EXPECT_LT(second - first, std::chrono::seconds(5));
}

}  // namespace
}  // namespace pendrel
