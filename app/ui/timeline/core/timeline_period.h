// The Timeline page's period: its span, start, keys, moves and the days of its date strip.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/base/time_zones.h"

namespace pendrel::FocusTimeline {

// The period length; its name is what the "activitySpan" setting stores.
enum class ActivitySpan { day, week };

// "Day" or "Week".
std::string_view name(ActivitySpan span);
// The span of a stored name; anything else, or nothing, reads as the day.
ActivitySpan parseSpan(std::optional<std::string_view> text);

// The zone named by the ledger, else the machine's.
TimeZone pageZone(std::string_view timezone);

// Instants are Unix milliseconds. Weeks run Monday 00:00 to the next Monday
// 00:00 in the zone.
struct Period {
  ActivitySpan span = ActivitySpan::day;
  // The selected instant.
  double date = 0;
  TimeZone zone = TimeZone::utc();

  // The day's start, or the Monday that starts the week.
  double start() const;
  // Whether `now` lies in the same day or week.
  bool isCurrent(double now) const;
  // The start's calendar day, "YYYY-MM-DD": for a week its Monday.
  std::string dateKey() const;
  // "Day-2025-03-14" or "Week-2025-03-10".
  std::string rangeKey() const;
  // The words of the timeline command that loads the period.
  std::vector<std::string> loadArguments() const;
  // The date moved by `step` days (or weeks), by wall clock, never past `now`.
  double moved(int step, double now) const;
  // The 14 day starts from the Monday of the date's week.
  std::vector<double> stripDays() const;
};

// The period's load key: the range key, then both revisions and the reload count.
std::string loadKey(const Period& period, long long recorderRevision, long long modelRevision, long long reloadCount);

}  // namespace pendrel::FocusTimeline
