// Status labels, the snooze countdown and the snooze menu entries.
#include "app/navigation/tracking_status.h"

#include <date/tz.h>

#include <algorithm>

namespace pendrel {

std::string RecorderStatus::label() const {
  switch (kind) {
    case Kind::recording: return "Tracking " + application;
    case Kind::paused: return "Snoozed";
    case Kind::idle: return "Idle";
    case Kind::away: return "Session inactive";
    case Kind::waiting: return "Tracking";
  }
  return {};
}

namespace TrackingStatusText {

std::string label(const TrackingState& state, Instant now, const date::time_zone* zone) {
  if (state.enabled) return state.status.label();
  if (!state.snoozedUntil) return state.error.value_or(RecorderStatus{RecorderStatus::Kind::waiting, {}}.label());
  if (!zone) zone = date::current_zone();
  const Instant until = *state.snoozedUntil;
  const auto day = [zone](Instant instant) {
    return date::floor<date::days>(zone->to_local(date::floor<std::chrono::seconds>(instant)));
  };
  if (day(until) != day(now)) return "Snoozed until tomorrow";
  const long long secs = std::max<long long>(0, std::chrono::duration_cast<std::chrono::seconds>(until - now).count());
  const std::string prefix = "Snoozed \u00B7 ";
  if (secs >= 3600) {
    return prefix + std::to_string(secs / 3600) + " h " + std::to_string(secs % 3600 / 60) + " min";
  }
  if (secs >= 60) return prefix + std::to_string(secs / 60 + (secs % 60 != 0 ? 1 : 0)) + " min";
  return prefix + std::to_string(secs) + " s";
}

}  // namespace TrackingStatusText

namespace SnoozeMenuItems {

std::string title(int minutes) {
  if (minutes < 60) return "For " + std::to_string(minutes) + " minutes";
  return "For " + std::to_string(minutes / 60) + (minutes == 60 ? " hour" : " hours");
}

std::vector<SnoozeMenuItem> items(const TrackingState& state, bool withRules) {
  using Kind = SnoozeMenuItem::Kind;
  std::vector<SnoozeMenuItem> items;
  if (state.snoozing()) {
    items.push_back({Kind::resume, "Resume tracking now", std::nullopt});
  } else {
    items.push_back({Kind::heading, "Snooze tracking", std::nullopt});
    for (int minutes : durations) items.push_back({Kind::snooze, title(minutes), minutes});
    items.push_back({Kind::snooze, "Until tomorrow", std::nullopt});
  }
  if (withRules) {
    items.push_back({Kind::divider, {}, std::nullopt});
    items.push_back({Kind::rules, "Don\u2019t track an app or site\u2026", std::nullopt});
  }
  return items;
}

}  // namespace SnoozeMenuItems

}  // namespace pendrel
