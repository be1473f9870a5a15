// The week grid's texts and mark geometry.
#include "app/ui/timeline/core/week_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/engine/base/time_zones.h"

namespace pendrel::ActivityWeek {

namespace {

constexpr TimeSource sources[] = {TimeSource::automatic, TimeSource::toggl};

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
  return out;
}

// Seconds since the wall clock's midnight.
double timeOfDay(double millis, const Calendar& calendar) {
  const DateTime local = calendar.dateTime(static_cast<std::int64_t>(std::floor(millis)));
  return double(local.hour * 3600 + local.minute * 60 + local.second);
}

}  // namespace

std::string weekLabel(const std::vector<DayActivity>& days, const DateTexts& texts) {
  if (days.empty()) return "This week";
  return texts.interval(days.front().dayStart, days.back().dayStart, "dMMMy");
}

bool hasRows(const std::vector<DayActivity>& days) {
  return std::any_of(days.begin(), days.end(), [](const DayActivity& day) { return !day.blocks.empty(); });
}

std::vector<std::string> rulerLabels() {
  std::vector<std::string> labels;
  for (int i = 0; i < 4; ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:00", i * 6);
    labels.emplace_back(text);
  }
  labels.emplace_back("24:00");
  return labels;
}

std::string dayTitle(const DayActivity& day, const DateTexts& texts) { return texts.formatted(day.dayStart, "EEEEdMMMM"); }

std::vector<std::string> countTexts(const DayActivity& day) {
  std::vector<std::string> texts;
  for (TimeSource source : sources) {
    const auto count = std::count_if(day.blocks.begin(), day.blocks.end(),
                                     [source](const FocusRow& row) { return row.timeSource == source; });
    if (count > 0) {
      texts.push_back(calendarLabel(source) + ", " + std::to_string(count) + (count == 1 ? " entry" : " entries"));
    }
  }
  return texts;
}

std::string accessibilityValue(const DayActivity& day) {
  const std::vector<std::string> counts = countTexts(day);
  return counts.empty() ? std::string("No entries") : joined(counts, ", ");
}

std::string helpText(const DayActivity& day, const DateTexts& texts) {
  std::vector<std::string> parts{dayTitle(day, texts)};
  for (std::string& count : countTexts(day)) parts.push_back(std::move(count));
  return joined(parts, " \u00b7 ");
}

std::vector<double> hourLines(double height) {
  std::vector<double> lines;
  for (int i = 0; i <= 4; ++i) lines.push_back(std::min(i * height * 0.25 + 0.5, height - 0.5));
  return lines;
}

std::vector<Mark> marks(const DayActivity& day, double width, double height, const TimeZone& zone) {
  std::vector<TimeSource> lanes;
  for (TimeSource source : sources) {
    if (std::any_of(day.blocks.begin(), day.blocks.end(),
                    [source](const FocusRow& row) { return row.timeSource == source; }))
      lanes.push_back(source);
  }
  std::vector<Mark> out;
  if (lanes.empty()) return out;
  const double laneWidth = width / double(lanes.size());
  if (laneWidth <= 6) return out;
  const Calendar calendar(zone);
  for (std::size_t k = 0; k < lanes.size(); ++k) {
    const double x = double(k) * laneWidth + 3;
    for (const FocusRow& row : day.blocks) {
      if (row.timeSource != lanes[k]) continue;
      const double y = row.startedAt >= day.dayEnd ? height : timeOfDay(row.startedAt, calendar) / 86400 * height;
      const double bottom = row.endedAt >= day.dayEnd ? 1 : timeOfDay(row.endedAt, calendar) / 86400;
      const double drawn = std::min(std::max(bottom * height - y, 3.0), height - y);
      out.push_back({x, y, laneWidth - 6, drawn, row.ignored, row.timeSource});
    }
  }
  return out;
}

}  // namespace pendrel::ActivityWeek
