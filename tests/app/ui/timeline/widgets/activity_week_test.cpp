// The week grid's pictures: the columns drawn side by side on the first paint look as each drawn alone.
#include <gtest/gtest.h>

#include <QImage>

#include "app/ui/timeline/activity_week.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

constexpr double hour = 3'600'000;

// A week of overlapping short rows, ignored ones among them, imported time on some days and one day without rows.
std::vector<DayActivity> busyWeek() {
  std::vector<DayActivity> days(7);
  for (int d = 0; d < 7; ++d) {
    DayActivity& day = days[std::size_t(d)];
    day.day = "1970-01-0" + std::to_string(d + 1);
    day.dayStart = d * 24 * hour;
    day.dayEnd = (d + 1) * 24 * hour;
    if (d == 3) continue;
    for (int i = 0; i < 60; ++i) {
      const double start = day.dayStart + (i * 0.37 + d) * hour;
      day.blocks.push_back({.id = std::to_string(i), .startedAt = start, .endedAt = start + (i % 5) * 0.1 * hour,
                            .closed = true, .ignored = i % 7 == 0});
    }
    if (d % 2 == 0) {
      day.blocks.push_back({.id = "t", .startedAt = day.dayStart + 20 * hour, .endedAt = day.dayEnd,
                            .timeSource = TimeSource::toggl});
    }
  }
  return days;
}

TEST(ActivityWeek, ColumnsDrawnTogetherOnTheFirstPaintLookAsEachDrawnAlone) {
  test::freshApplication();
  const std::vector<DayActivity> days = busyWeek();
  const DateTexts texts("en_US", *TimeZone::named("UTC"));
  ActivityWeekView shown(days, texts, 10 * 24 * hour, [](double) {});
  shown.resize(1060, 420);
  shown.show();
  shown.repaint();
  // Never shown, so its columns draw one by one as the picture is taken.
  ActivityWeekView alone(days, texts, 10 * 24 * hour, [](double) {});
  alone.resize(1060, 420);
  const QImage together = shown.grab().toImage();
  const QImage single = alone.grab().toImage();
  ASSERT_EQ(together.size(), single.size());
  EXPECT_TRUE(together == single);
  for (std::size_t i = 0; i < days.size(); ++i) {
    EXPECT_EQ(shown.columns()[i]->marks(), alone.columns()[i]->marks()) << days[i].day;
    EXPECT_EQ(shown.columns()[i]->marks().empty(), days[i].blocks.empty()) << days[i].day;
  }
}

}  // namespace
}  // namespace pendrel
