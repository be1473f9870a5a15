// Model geometry: the hour range, heights, anchors, axis labels, grid lines and block frames of the worked examples.
#include <gtest/gtest.h>

#include "app/ui/timeline/core/calendar_geometry.h"
#include "core/engine/base/day.h"

namespace pendrel::DayCalendar {
namespace {

constexpr double minute = 60000;
constexpr double hour = 3'600'000;

DayActivity epochDay() { return {.day = "1970-01-01", .dayStart = 0, .dayEnd = 24 * hour}; }

Item spanning(double start, double end) {
  static const FocusRow anything;
  return {"i", start, end, 0, BlockKind{&anything}};
}

std::vector<Column> one(std::vector<Item> items) { return {Column{"you", "You", "", 1, std::move(items)}}; }

TEST(CalendarGeometry, TheRangeCoversEightToNineteenAndWidensToTheItems) {
  const DayActivity day = epochDay();
  const struct {
    const char* what;
    std::vector<Item> items;
    HourRange range;
    double content;
    double scroll;
  } cases[] = {
      {"an empty day", {}, {8, 19}, 528, 568},
      {"06:30 to 21:10", {spanning(6.5 * hour, 21 * hour + 10 * minute)}, {6, 22}, 768, 616},
      {"only 10:00 to 15:00", {spanning(10 * hour, 15 * hour)}, {8, 19}, 528, 568},
      {"ending at the day's end", {spanning(10 * hour, 24 * hour)}, {8, 24}, 768, 616},
      {"starting before the day", {spanning(-hour, 10 * hour)}, {0, 19}, 912, 616},
  };
  for (const auto& c : cases) {
    const HourRange range = visibleRange(one(c.items), day);
    EXPECT_EQ(range, c.range) << c.what;
    EXPECT_EQ(contentHeight(range), c.content) << c.what;
    EXPECT_EQ(scrollHeight(range), c.scroll) << c.what;
  }
}

TEST(CalendarGeometry, AxisLabelsCountElapsedHoursAndTheTimelineLeavesTheFirstBlank) {
  const HourRange range{8, 19};
  EXPECT_EQ(axisLabel(8, range, false), "");
  EXPECT_EQ(axisLabel(9, range, false), "09:00");
  EXPECT_EQ(axisLabel(8, range, true), "08:00");
  EXPECT_EQ(axisLabelOffset(8, range, true), 1);
  EXPECT_EQ(axisLabelOffset(9, range, true), -7);
  EXPECT_EQ(axisLabelOffset(8, range, false), -7);
  EXPECT_EQ(headerHeight(false), 40);
  EXPECT_EQ(headerHeight(true), 34);
}

TEST(CalendarGeometry, OnA23HourDayTenOClockSitsOnTheNineOClockLine) {
  // Europe/Berlin skips 02:00 to 03:00 on 2025-03-30.
  const TimeZone berlin = *TimeZone::named("Europe/Berlin");
  const Day date = Day::parse("2025-03-30");
  const DayActivity day{.day = "2025-03-30", .dayStart = double(date.midnight(berlin)),
                        .dayEnd = double(date.adding(1).midnight(berlin))};
  ASSERT_EQ(day.dayEnd - day.dayStart, 23 * hour);
  const double tenLocal = day.dayStart + 9 * hour;
  const Item block = spanning(tenLocal, tenLocal + hour);
  const HourRange range = visibleRange(one({block}), day);
  EXPECT_EQ(blockFrame(block, range, {}, 300, day).y, (9 - range.lower) * hourHeight + 1);
  EXPECT_EQ(axisLabel(9, range, true), "09:00");
}

TEST(CalendarGeometry, AnchorsNameTheTopRowOnlyForAPreviewAtItsFirstHour) {
  EXPECT_EQ(anchorID(true, 8, {8, 19}), "calendar-top");
  EXPECT_EQ(anchorID(true, 9, {8, 19}), "hour-9");
  EXPECT_EQ(anchorID(false, 8, {8, 19}), "hour-8");
}

TEST(CalendarGeometry, OnlyEmptyTimelineColumnsAreLimited) {
  const Column empty{"billing-you", "Billing \u00b7 you", "", 1, {}};
  EXPECT_EQ(widthLimit(false, empty), 120);
  EXPECT_EQ(widthLimit(true, empty), std::nullopt);
  EXPECT_EQ(widthLimit(false, one({spanning(0, hour)})[0]), std::nullopt);
}

TEST(CalendarGeometry, UnlimitedColumnsShareWhatTheAxisAndLimitedColumnsLeave) {
  EXPECT_EQ(columnSpans(644, {std::nullopt, 120.0, std::nullopt}),
            (std::vector<ColumnSpan>{{44, 240}, {284, 120}, {404, 240}}));
  // Too narrow for the limit: every column gets an equal share.
  EXPECT_EQ(columnSpans(244, {std::nullopt, 120.0}), (std::vector<ColumnSpan>{{44, 100}, {144, 100}}));
  EXPECT_EQ(columnSpans(400, {120.0}), (std::vector<ColumnSpan>{{44, 120}}));
}

TEST(CalendarGeometry, GridLinesAreTheInnerHourBoundaries) {
  EXPECT_TRUE(gridLines({8, 9}).empty());
  EXPECT_EQ(gridLines({8, 10}), std::vector<double>{48.5});
  const std::vector<double> lines = gridLines({8, 19});
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines.front(), 48.5);
  EXPECT_EQ(lines.back(), 480.5);
}

TEST(CalendarGeometry, TheNowLineLiesInsideTheRangeOnly) {
  const DayActivity day = epochDay();
  EXPECT_EQ(nowOffset({8, 19}, 9.5 * hour, day), 72);
  EXPECT_EQ(nowOffset({8, 19}, 20 * hour, day), std::nullopt);
  EXPECT_EQ(nowOffset({8, 24}, 30 * hour, day), 16 * hourHeight);
  EXPECT_EQ(nowOffset({8, 19}, 30 * hour, day), std::nullopt);
  EXPECT_EQ(nowOffset({0, 19}, -hour, day), 0);
}

TEST(CalendarGeometry, BlocksSitByTimeAndSlot) {
  const DayActivity day = epochDay();
  const HourRange range{8, 19};
  const struct {
    const char* what;
    Item item;
    Placement placement;
    double width;
    BlockFrame frame;
  } cases[] = {
      {"9:30 to 10:15", spanning(9.5 * hour, 10.25 * hour), {}, 300, {2, 73, 296, 34}},
      {"slot 1 of 3 in 300", spanning(9.5 * hour, 10.25 * hour), {1, 3}, 300, {102, 73, 96, 34}},
      {"ten minutes are 14 high", spanning(9 * hour, 9 * hour + 10 * minute), {}, 300, {2, 49, 296, 14}},
      {"zero length", spanning(9 * hour, 9 * hour), {}, 300, {2, 49, 296, 14}},
      {"a narrow slot still gets 8", spanning(9 * hour, 10 * hour), {2, 3}, 30, {22, 49, 8, 46}},
      {"before the day: hour 0, whole height", spanning(-hour, hour), {}, 300, {2, -383, 296, 94}},
      {"at the day's end: hour 24", spanning(24 * hour, 25 * hour), {}, 300, {2, 769, 296, 46}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(blockFrame(c.item, range, c.placement, c.width, day), c.frame) << c.what;
  }
}

TEST(CalendarGeometry, FacesChangeAtTwentyAndThirtyTwoPoints) {
  EXPECT_EQ(faceOf(14), Face::small);
  EXPECT_EQ(faceOf(19.9), Face::small);
  EXPECT_EQ(faceOf(20), Face::title);
  EXPECT_EQ(faceOf(31.9), Face::title);
  EXPECT_EQ(faceOf(32), Face::full);
}

TEST(CalendarGeometry, HoverAndAccessibleTextsJoinTitleSubtitleAndTimes) {
  const Appearance look{"Site", "Editor", {}, {}, false};
  EXPECT_EQ(blockTooltip(look, "9:30 AM", "10:15 AM"), "Site \u00b7 Editor \u00b7 9:30 AM\u201310:15 AM");
  EXPECT_EQ(blockAccessibleText(look, "9:30 AM", "10:15 AM"), "Site, Editor, 9:30 AM to 10:15 AM");
}

}  // namespace
}  // namespace pendrel::DayCalendar
