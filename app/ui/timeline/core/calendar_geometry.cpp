// Calendar geometry: every size and position the frame and the tracks draw with, from the day and the range.
#include "app/ui/timeline/core/calendar_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pendrel::DayCalendar {

HourRange visibleRange(const std::vector<Column>& columns, const DayActivity& day) {
  std::optional<double> first;
  std::optional<double> last;
  for (const Column& column : columns) {
    for (const Item& item : column.items) {
      first = std::min(first.value_or(item.start), item.start);
      last = std::max(last.value_or(item.end), item.end);
    }
  }
  if (!first) return {};
  return {std::max(0, std::min(8, int(std::floor(hourOf(*first, day))))),
          std::min(24, std::max(19, int(std::ceil(hourOf(*last, day)))))};
}

double contentHeight(HourRange range) { return hourHeight * range.hours(); }

double scrollHeight(HourRange range) { return std::min(visibleHeight, contentHeight(range)) + 40; }

double headerHeight(bool preview) { return preview ? 34 : 40; }

std::optional<double> widthLimit(bool preview, const Column& column) {
  if (!preview && column.items.empty()) return 120;
  return std::nullopt;
}

std::vector<ColumnSpan> columnSpans(double width, const std::vector<std::optional<double>>& limits) {
  const double available = std::max(0.0, width - axisWidth);
  const double equal = limits.empty() ? 0 : available / double(limits.size());
  double limited = 0;
  std::size_t open = 0;
  for (const auto& limit : limits) {
    if (limit) {
      limited += std::min(*limit, equal);
    } else {
      ++open;
    }
  }
  const double shared = open ? (available - limited) / double(open) : 0;
  std::vector<ColumnSpan> spans;
  double x = axisWidth;
  for (const auto& limit : limits) {
    const double span = limit ? std::min(*limit, equal) : shared;
    spans.push_back({x, span});
    x += span;
  }
  return spans;
}

std::string anchorID(bool preview, int anchorHour, HourRange range) {
  if (preview && anchorHour == range.lower) return "calendar-top";
  return "hour-" + std::to_string(anchorHour);
}

std::string axisLabel(int hour, HourRange range, bool preview) {
  if (!preview && hour == range.lower) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%02d:00", hour);
  return text;
}

double axisLabelOffset(int hour, HourRange range, bool preview) { return preview && hour == range.lower ? 1 : -7; }

std::vector<double> gridLines(HourRange range) {
  std::vector<double> lines;
  for (int i = 1; i < range.hours(); ++i) lines.push_back(i * hourHeight + 0.5);
  return lines;
}

std::optional<double> nowOffset(HourRange range, double now, const DayActivity& day) {
  const double hour = hourOf(now, day);
  if (hour < range.lower || hour > range.upper) return std::nullopt;
  return (hour - range.lower) * hourHeight;
}

BlockFrame blockFrame(const Item& item, HourRange range, Placement placement, double trackWidth,
                      const DayActivity& day) {
  const double slotWidth = trackWidth / std::max(placement.slotCount, 1);
  const double height = std::max(minimumBlock, (item.end - item.start) / 3'600'000 * hourHeight - 2);
  return {slotWidth * placement.slot + 2, (hourOf(item.start, day) - range.lower) * hourHeight + 1,
          std::max(slotWidth - 4, 8.0), height};
}

Face faceOf(double height) {
  if (height < 20) return Face::small;
  return height < 32 ? Face::title : Face::full;
}

std::string blockTooltip(const Appearance& look, const std::string& start, const std::string& end) {
  return look.title + " \u00b7 " + look.subtitle + " \u00b7 " + start + "\u2013" + end;
}

std::string blockAccessibleText(const Appearance& look, const std::string& start, const std::string& end) {
  return look.title + ", " + look.subtitle + ", " + start + " to " + end;
}

}  // namespace pendrel::DayCalendar
