// TimelineState: the Timeline page's state, its loads and its classify requests, without a toolkit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/model/core/timeline_records.h"
#include "app/ui/timeline/core/timeline_entries.h"
#include "app/ui/timeline/core/timeline_period.h"

namespace pendrel::FocusTimeline {

// One page's state from its creation on. Every writer of the date keeps it
// at or before the clock. A load is keyed by the period, both revisions and
// the reload count; a newer key supersedes the running load, and a
// superseded load changes nothing when it ends, neither data nor error.
class TimelineState {
 public:
  // The current instant, Unix milliseconds.
  using Clock = std::function<double()>;

  // One started load; only the newest one counts when it ends.
  struct Load {
    std::uint64_t id = 0;
    std::string range;
    ActivitySpan span = ActivitySpan::day;
    std::vector<std::string> arguments;
  };
  // What the content area shows.
  enum class Content { loading, nothing, week, day };

  TimelineState(ActivitySpan span, std::string timezone, Clock clock);

  // The ledger's zone identifier; an unknown one means the machine's zone.
  void setTimezone(std::string timezone) { timezone_ = std::move(timezone); }
  const std::string& timezone() const { return timezone_; }
  void setRecorderRevision(long long revision) { recorderRevision_ = revision; }
  void setModelRevision(long long revision) { modelRevision_ = revision; }

  double now() const { return clock_(); }
  Period period() const { return {span_, date_, pageZone(timezone_)}; }
  bool periodIsCurrent() const { return period().isCurrent(now()); }
  double date() const { return date_; }
  ActivitySpan span() const { return span_; }

  // Shows the jump's day in the day span; false for no jump.
  bool applyJump(std::optional<double> jump);
  // One period back (-1) or forward (+1).
  void movePeriod(int step);
  // "Today" or "This week".
  void showNow() { date_ = now(); }
  // A day picked in the date strip.
  void pickDay(double day) { date_ = std::min(day, now()); }
  // A day opened from the week grid.
  void openDay(double day);
  // A span segment; the date stays.
  void setSpan(ActivitySpan span);

  FocusFilter filter() const { return filter_; }
  // Every group collapses on a new filter.
  void setFilter(FocusFilter filter);
  bool expanded(const FocusEntryGroup::Key& key) const { return expanded_.count(key) > 0; }
  void toggle(const FocusEntryGroup::Key& key);

  // The period's load key.
  std::string loadKey() const;
  // The load to start now: one per key.
  std::optional<Load> nextLoad();
  // Ends a load with the command's output, decoded as a week or a day.
  void succeeded(const Load& load, std::string_view output);
  // Ends a load whose command failed.
  void failed(const Load& load, std::string message);
  // Retry: clears the error and loads again.
  void retry();

  // The last successful load's days: one for a day, seven for a week.
  const std::vector<DayActivity>& days() const { return *days_; }
  // The first loaded day, sharing the loaded list's life.
  std::shared_ptr<const DayActivity> firstDay() const;
  const std::optional<std::string>& loadedRange() const { return loadedRange_; }
  const std::optional<std::string>& error() const { return error_; }
  bool loaded() const { return loadedRange_ == period().rangeKey(); }
  Content content() const;
  long long reloadCount() const { return reloadCount_; }

  bool saving() const { return saving_; }
  // The classify command for the rows and options, or nothing: no rows only
  // reloads, and a request while another runs is dropped.
  std::optional<std::vector<std::string>> change(const std::vector<FocusRow>& rows,
                                                 const std::vector<std::string>& options);
  // The classify command succeeded: the period reloads.
  void classified();
  void classifyFailed(std::string message);

  // The rows a project made in the quick project sheet is assigned.
  const std::vector<FocusRow>& assignAfterCreate() const { return assignAfterCreate_; }
  void setAssignAfterCreate(std::vector<FocusRow> rows) { assignAfterCreate_ = std::move(rows); }

 private:
  void moveTo(double date);

  Clock clock_;
  std::string timezone_;
  double date_;
  ActivitySpan span_;
  FocusFilter filter_ = FocusFilter::tracked;
  std::set<FocusEntryGroup::Key> expanded_;
  std::shared_ptr<const std::vector<DayActivity>> days_;
  std::optional<std::string> loadedRange_;
  std::optional<std::string> error_;
  bool saving_ = false;
  long long reloadCount_ = 0;
  long long recorderRevision_ = 0;
  long long modelRevision_ = 0;
  std::vector<FocusRow> assignAfterCreate_;
  std::optional<std::string> startedKey_;
  std::string shownRange_;
  std::uint64_t running_ = 0;
  std::uint64_t lastLoad_ = 0;
};

}  // namespace pendrel::FocusTimeline
