// Day cells judged in the strip's zone, and the clamped progress.
#include "app/ui/kit/core/day_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/engine/base/day.h"

namespace pendrel {
namespace {

constexpr std::int64_t minute = 60'000;

TEST(DayCellsTest, SelectionTodayAndFutureAreJudgedInTheStripsZone) {
  const TimeZone tokyo = *TimeZone::named("Asia/Tokyo");
  const std::int64_t midnight = Day{2025, 3, 26}.midnight(tokyo);
  const std::int64_t now = midnight + 14 * 60 * minute;
  // 00:10 and 23:30 of one Tokyo day, which UTC splits over two days.
  const DayCellState sameDay = dayCellState(midnight + 10 * minute, midnight + (23 * 60 + 30) * minute, tokyo, now);
  EXPECT_TRUE(sameDay.selected);
  EXPECT_TRUE(sameDay.today);
  EXPECT_FALSE(sameDay.future);
  EXPECT_FALSE(dayCellState(midnight, midnight - minute, tokyo, now).selected);
  EXPECT_FALSE(dayCellState(midnight, std::nullopt, tokyo, now).selected);

  const DayCellState tomorrow = dayCellState(midnight + 24 * 60 * minute, std::nullopt, tokyo, now);
  EXPECT_TRUE(tomorrow.future);
  EXPECT_FALSE(tomorrow.today);
  // Today is never to come, even a minute after midnight.
  EXPECT_FALSE(dayCellState(midnight + 60 * minute, std::nullopt, tokyo, midnight + minute).future);
  const DayCellState yesterday = dayCellState(midnight - minute, std::nullopt, tokyo, now);
  EXPECT_FALSE(yesterday.future);
  EXPECT_FALSE(yesterday.today);
  // In UTC the same instants fall on the day before.
  EXPECT_FALSE(dayCellState(midnight + 10 * minute, midnight + (23 * 60 + 30) * minute, TimeZone::utc(), now).selected);
}

TEST(DayCellsTest, ProgressIsClampedWithNotANumberAsNothing) {
  const std::pair<double, double> cases[] = {
      {0.5, 0.5}, {1.5, 1}, {1, 1}, {0, 0}, {-0.2, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 1},
      {-std::numeric_limits<double>::infinity(), 0},
  };
  for (const auto& [progress, fraction] : cases) EXPECT_EQ(progressFraction(progress), fraction) << progress;
  EXPECT_EQ(34 * progressFraction(0.5), 17);
}

}  // namespace
}  // namespace pendrel
