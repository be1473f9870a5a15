// The Timeline page's period arithmetic in the ledger's zone.
#include "app/ui/timeline/core/timeline_period.h"

#include <algorithm>
#include <cmath>

#include "core/engine/base/day.h"

namespace pendrel::FocusTimeline {

namespace {

std::int64_t millis(double instant) { return static_cast<std::int64_t>(std::floor(instant)); }

}  // namespace

std::string_view name(ActivitySpan span) { return span == ActivitySpan::week ? "Week" : "Day"; }

ActivitySpan parseSpan(std::optional<std::string_view> text) {
  return text == std::string_view("Week") ? ActivitySpan::week : ActivitySpan::day;
}

TimeZone pageZone(std::string_view timezone) { return TimeZone::named(timezone).value_or(TimeZone::current()); }

double Period::start() const {
  Day day = Day::local(millis(date), zone);
  if (span == ActivitySpan::week) day = day.adding(-day.weekday());
  return double(day.midnight(zone));
}

bool Period::isCurrent(double now) const {
  Period present = *this;
  present.date = now;
  return present.start() == start();
}

std::string Period::dateKey() const { return Day::local(millis(start()), zone).iso(); }

std::string Period::rangeKey() const { return std::string(name(span)) + "-" + dateKey(); }

std::vector<std::string> Period::loadArguments() const {
  return {"focus", "timeline", "--day", dateKey(), span == ActivitySpan::week ? "--week" : "--with-human-time"};
}

double Period::moved(int step, double now) const {
  const Calendar calendar(zone);
  const std::int64_t whole = millis(date);
  const DateTime local = calendar.dateTime(whole);
  const Day day = Day{local.year, local.month, local.day}.adding(std::int64_t(step) * (span == ActivitySpan::week ? 7 : 1));
  if (!day.isValid()) return date;
  const std::int64_t seconds = calendar.seconds({day.year, day.month, day.day, local.hour, local.minute, local.second});
  // The fraction of the second travels along.
  const double moved = double(seconds) * 1000 + (date - double(floorDiv(whole, 1000) * 1000));
  return std::min(moved, now);
}

std::vector<double> Period::stripDays() const {
  Day day = Day::local(millis(date), zone);
  const Day monday = day.adding(-day.weekday());
  std::vector<double> days;
  for (int i = 0; i < 14; ++i) days.push_back(double(monday.adding(i).midnight(zone)));
  return days;
}

std::string loadKey(const Period& period, long long recorderRevision, long long modelRevision, long long reloadCount) {
  return period.rangeKey() + "-" + std::to_string(recorderRevision) + "-" + std::to_string(modelRevision) + "-" +
         std::to_string(reloadCount);
}

}  // namespace pendrel::FocusTimeline
