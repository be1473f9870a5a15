// The week grid's values: its label, each day's counts and texts, and the marks of its rows on a 24-hour scale.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/model/core/timeline_records.h"
#include "app/ui/kit/core/date_texts.h"

namespace pendrel::ActivityWeek {

// The least height of a day's header, also the ruler's top inset.
inline constexpr double headerHeight = 44;
// The height of a day's 24 hours: 12 per hour.
inline constexpr double gridHeight = 288;

// "This week" without days, else the first to the last day as "d MMM yyyy".
std::string weekLabel(const std::vector<DayActivity>& days, const DateTexts& texts);
// Whether any day has a row.
bool hasRows(const std::vector<DayActivity>& days);
// The ruler's labels, 00:00 to 18:00 every six hours, then 24:00.
std::vector<std::string> rulerLabels();

// The day's title: weekday, day and month in full.
std::string dayTitle(const DayActivity& day, const DateTexts& texts);
// Per source with rows: its label, ", " and "1 entry" or "N entries".
std::vector<std::string> countTexts(const DayActivity& day);
// The counts joined by ", ", or "No entries".
std::string accessibilityValue(const DayActivity& day);
// The title and the counts joined by " · ".
std::string helpText(const DayActivity& day, const DateTexts& texts);

// A row's rectangle in a canvas of the day.
struct Mark {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool ignored = false;
  TimeSource source = TimeSource::automatic;

  friend bool operator==(const Mark&, const Mark&) = default;
};

// The y of the five hour lines in a canvas `height` high.
std::vector<double> hourLines(double height);
// The marks in drawing order: the recorded lane, then the imported one,
// each in the day's order. The scale is the wall clock in the zone; a lane
// 6 wide or less draws nothing.
std::vector<Mark> marks(const DayActivity& day, double width, double height, const TimeZone& zone);

}  // namespace pendrel::ActivityWeek
