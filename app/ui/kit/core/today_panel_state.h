// TodayPanelState: which day the Today panel shows, when it loads that day, and what it shows meanwhile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/model/core/timeline_records.h"
#include "app/ui/kit/core/day_calendar_source.h"

namespace pendrel {

// The day ("YYYY-MM-DD") of the instant `now` (Unix milliseconds) in the zone
// named `timezone`, or in the machine's zone when no zone has that name.
std::string todayIn(std::string_view timezone, std::int64_t now);

// Milliseconds from `now` to the start of the next minute, 1 to 60000.
std::int64_t untilNextMinute(std::int64_t now);

// The title of a source's segment in the panel: the source's own, except that
// Claude's stays short beside the others.
std::string todaySegmentTitle(DayCalendar::Source source);

// The panel's memory of one day's activity, and the loads that keep it
// current. A load is keyed by the zone, today, both revisions and the retry
// count: while the panel is shown, a new key starts a new load and every
// older load is superseded; a superseded load changes nothing when it ends.
// Nothing loads until the panel has a zone.
class TodayPanelState {
 public:
  // One started load of `day`; only the newest one counts when it ends.
  struct Load {
    std::uint64_t id = 0;
    std::string day;
  };
  // What stands below the header and the error block.
  enum class Body { calendar, nothing, loading };

  explicit TodayPanelState(std::int64_t now) : now_(now) {}

  void setTimezone(std::string timezone) { timezone_ = std::move(timezone); }
  void setNow(std::int64_t now) { now_ = now; }
  void setRecorderRevision(long long revision) { recorderRevision_ = revision; }
  void setModelRevision(long long revision) { modelRevision_ = revision; }
  // Asks for the same day again, although nothing else changed.
  void retry() { ++reloadCount_; }
  // Showing starts a load; hiding supersedes the running one.
  void setShown(bool shown);

  // Today in the ledger's zone at the panel's `now`.
  std::string today() const;
  // zone-today-recorder-model-retries; nothing without a zone.
  std::optional<std::string> key() const;
  // The load to start now: one when the panel is shown and has a zone, and
  // no load has started for the current key since it was shown.
  std::optional<Load> nextLoad();

  // Ends a load with the command's output: decoded as one day's activity it
  // becomes the shown day, otherwise the day is marked failed.
  void succeeded(const Load& load, std::string_view output);
  // Ends a load whose command failed: the day is marked failed.
  void failed(const Load& load);

  const std::optional<DayActivity>& day() const { return day_; }
  const std::optional<std::string>& failedDay() const { return failedDay_; }
  long long reloadCount() const { return reloadCount_; }
  // The error block stands while today's last load failed.
  bool showsError() const { return failedDay_ == today(); }
  Body body() const;

 private:
  bool current(const Load& load) const { return running_ == load.id; }

  std::int64_t now_;
  std::optional<std::string> timezone_;
  long long recorderRevision_ = 0;
  long long modelRevision_ = 0;
  long long reloadCount_ = 0;
  bool shown_ = false;

  std::optional<DayActivity> day_;
  std::optional<std::string> failedDay_;

  // The key of the load started last while shown; none once hidden.
  std::optional<std::string> loadedKey_;
  // The load whose end counts; 0 when none does.
  std::uint64_t running_ = 0;
  std::uint64_t lastLoad_ = 0;
};

}  // namespace pendrel
