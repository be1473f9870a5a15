// Building the week strip's cells from the days' logged milliseconds.
#include "app/ui/kit/core/week_strip_values.h"

#include <algorithm>

#include "app/model/core/display_format.h"
#include "core/engine/base/day.h"
#include "core/engine/base/json_repr.h"

namespace pendrel {

namespace {

constexpr double millisPerHour = 3'600'000;
// Eight hours fill the bar.
constexpr double progressPerHour = 0.125;
const char* const toCome = "\u2013";

}  // namespace

std::optional<WeekStripValues> weekStripValues(std::string_view start, std::string_view timezone,
                                               const std::map<std::string, double, std::less<>>& dailyHumanMillis,
                                               std::int64_t now) {
  const std::optional<Day> first = Day::fields(start);
  if (!first || !first->isValid()) return std::nullopt;
  WeekStripValues values{.days = {}, .selected = {}, .zone = TimeZone::named(timezone).value_or(TimeZone::current())};
  const Day today = Day::local(now, values.zone);
  for (int offset = 0; offset < 7; ++offset) {
    const Day day = first->adding(offset);
    WeekStripDay cell{.date = day.midnight(values.zone), .detail = toCome, .progress = std::nullopt};
    if (cell.date <= now) {
      const auto logged = dailyHumanMillis.find(day.iso());
      const double hours = (logged == dailyHumanMillis.end() ? 0.0 : logged->second) / millisPerHour;
      // The shortest text that reads back as the same double, as the duration formatter takes decimals.
      cell.detail = hoursText(reprText(JSON(hours)));
      cell.progress = std::min(hours * progressPerHour, 1.0);
    }
    if (!values.selected && day == today) values.selected = cell.date;
    values.days.push_back(std::move(cell));
  }
  return values;
}

}  // namespace pendrel
