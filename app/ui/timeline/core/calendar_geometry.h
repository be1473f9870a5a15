// The day calendar's geometry: the hour range, heights, scroll anchors, axis labels, grid lines and block frames.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ui/timeline/core/day_calendar.h"

namespace pendrel::DayCalendar {

// Whole hours lower to upper, both lines drawn; the labels count elapsed hours
// from the day's start, so a day of 23 or 25 hours keeps 48 points per hour.
struct HourRange {
  int lower = 8;
  int upper = 19;

  int hours() const { return upper - lower; }
  friend bool operator==(const HourRange&, const HourRange&) = default;
};

// At least 8 to 19, widened to the items' first start and last end, within 0 to 24.
HourRange visibleRange(const std::vector<Column>& columns, const DayActivity& day);
// 48 points per hour of the range.
double contentHeight(HourRange range);
// The editable calendar's scroll area: at most twelve hours of content, and the 40-point header.
double scrollHeight(HourRange range);
// The header row: 40 points, 34 in the preview.
double headerHeight(bool preview);
// The widest an empty column of the editable calendar gets; none for every other column.
std::optional<double> widthLimit(bool preview, const Column& column);

// Where each column lies across a row `width` wide, after the hour axis: the
// limited columns take their limit (or an equal share when that is less),
// the others share what is left equally. Header and tracks both use it.
struct ColumnSpan {
  double x = 0;
  double width = 0;

  friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};
std::vector<ColumnSpan> columnSpans(double width, const std::vector<std::optional<double>>& limits);

// The row the calendar scrolls to: "calendar-top" for a preview anchored at
// the range's first hour, else "hour-" and the hour.
std::string anchorID(bool preview, int anchorHour, HourRange range);

// "08:00" for hour 8; the editable calendar leaves its first label blank, as the header covers that line.
std::string axisLabel(int hour, HourRange range, bool preview);
// How far a label moves down from its hour line: 7 points up to sit centred
// on it, except the preview's first, moved 1 point down to stay inside.
double axisLabelOffset(int hour, HourRange range, bool preview);

// The inner hour lines of a track: y = i × 48 + 0.5 for i = 1 … hours − 1.
std::vector<double> gridLines(HourRange range);
// The y of the current time in a track of the range, or none outside it.
std::optional<double> nowOffset(HourRange range, double now, const DayActivity& day);

// A block's rectangle inside its track; not clipped to the day.
struct BlockFrame {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  friend bool operator==(const BlockFrame&, const BlockFrame&) = default;
};
BlockFrame blockFrame(const Item& item, HourRange range, Placement placement, double trackWidth,
                      const DayActivity& day);

// The three faces of a block by its height: below 20 the title alone in the
// smaller caption font and no padding; below 32 the title; from 32 with the subtitle.
enum class Face { small, title, full };
Face faceOf(double height);

// "title · subtitle · start–end", the block's hover text.
std::string blockTooltip(const Appearance& look, const std::string& start, const std::string& end);
// "title, subtitle, start to end", the block's accessible text.
std::string blockAccessibleText(const Appearance& look, const std::string& start, const std::string& end);

}  // namespace pendrel::DayCalendar
