// The recorder's status as the views show it: the status labels, the snooze countdown and the snooze menu entries.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace date {
class time_zone;
}

namespace pendrel {

// What the recorder is doing.
struct RecorderStatus {
  enum class Kind { recording, paused, idle, away, waiting };
  Kind kind = Kind::paused;
  // The recorded application's display name, for `recording` only.
  std::string application;

  static RecorderStatus recording(std::string application) { return {Kind::recording, std::move(application)}; }

  // "Tracking " and the application, "Snoozed", "Idle", "Session inactive" or "Tracking".
  std::string label() const;

  friend bool operator==(const RecorderStatus&, const RecorderStatus&) = default;
};

using Instant = std::chrono::system_clock::time_point;

// The part of the recorder's state that the status text and the snooze menu read.
struct TrackingState {
  bool enabled = false;
  std::optional<Instant> snoozedUntil;
  RecorderStatus status;
  // The recorder's last error, such as a start that failed.
  std::optional<std::string> error;

  // Snoozed and not sampling: the menu then offers only resuming.
  bool snoozing() const { return snoozedUntil && !enabled; }
};

namespace TrackingStatusText {

// The one-line status: while sampling the recorder's status label; while snoozed a countdown to the
// snooze's end, with days counted in `zone` (the user's zone when none is given); otherwise, starting or
// failed to start, the recorder's error, else "Tracking", as tracking is always on: never "Snoozed"
// without a snooze.
std::string label(const TrackingState& state, Instant now, const date::time_zone* zone = nullptr);

}  // namespace TrackingStatusText

// One entry of the snooze menu.
struct SnoozeMenuItem {
  enum class Kind { resume, heading, snooze, divider, rules };
  Kind kind;
  std::string title;
  // The snooze's length for a `snooze` entry; nothing means until tomorrow.
  std::optional<int> minutes;

  friend bool operator==(const SnoozeMenuItem&, const SnoozeMenuItem&) = default;
};

namespace SnoozeMenuItems {

inline constexpr int durations[] = {15, 30, 60, 120};

// "For 15 minutes", "For 1 hour", "For 2 hours".
std::string title(int minutes);
// The entries in menu order; the rule entry and its divider only when a rules action exists.
std::vector<SnoozeMenuItem> items(const TrackingState& state, bool withRules);

}  // namespace SnoozeMenuItems

}  // namespace pendrel
