// The Timeline page's state: navigation, loads and their ends, and classify requests.
#include "app/ui/timeline/core/timeline_state.h"

#include <algorithm>

#include "app/model/core/decoding.h"

namespace pendrel::FocusTimeline {

TimelineState::TimelineState(ActivitySpan span, std::string timezone, Clock clock)
    : clock_(std::move(clock)),
      timezone_(std::move(timezone)),
      date_(clock_()),
      span_(span),
      days_(std::make_shared<const std::vector<DayActivity>>()) {
  shownRange_ = period().rangeKey();
}

void TimelineState::moveTo(double date) {
  date_ = date;
  // Groups open in one period mean nothing in another.
  if (const std::string range = period().rangeKey(); range != shownRange_) {
    shownRange_ = range;
    expanded_.clear();
  }
}

bool TimelineState::applyJump(std::optional<double> jump) {
  if (!jump) return false;
  span_ = ActivitySpan::day;
  moveTo(std::min(*jump, now()));
  return true;
}

void TimelineState::movePeriod(int step) { moveTo(period().moved(step, now())); }

void TimelineState::openDay(double day) {
  span_ = ActivitySpan::day;
  moveTo(std::min(day, now()));
}

void TimelineState::setSpan(ActivitySpan span) {
  span_ = span;
  moveTo(date_);
}

void TimelineState::setFilter(FocusFilter filter) {
  if (filter == filter_) return;
  filter_ = filter;
  expanded_.clear();
}

void TimelineState::toggle(const FocusEntryGroup::Key& key) {
  if (!expanded_.erase(key)) expanded_.insert(key);
}

std::string TimelineState::loadKey() const {
  return FocusTimeline::loadKey(period(), recorderRevision_, modelRevision_, reloadCount_);
}

std::optional<TimelineState::Load> TimelineState::nextLoad() {
  std::string key = loadKey();
  if (key == startedKey_) return std::nullopt;
  startedKey_ = std::move(key);
  running_ = ++lastLoad_;
  const Period shown = period();
  return Load{running_, shown.rangeKey(), span_, shown.loadArguments()};
}

void TimelineState::succeeded(const Load& load, std::string_view output) {
  if (load.id != running_) return;
  try {
    std::vector<DayActivity> days;
    if (load.span == ActivitySpan::week) {
      days = Decoding::decode<WeekTimeline>(output, Decoding::Keys::verbatim).days;
    } else {
      days.push_back(Decoding::decode<DayActivity>(output, Decoding::Keys::verbatim));
    }
    days_ = std::make_shared<const std::vector<DayActivity>>(std::move(days));
    loadedRange_ = load.range;
    error_.reset();
  } catch (const DecodingError& error) {
    error_ = error.what();
  }
}

void TimelineState::failed(const Load& load, std::string message) {
  if (load.id == running_) error_ = std::move(message);
}

void TimelineState::retry() {
  error_.reset();
  ++reloadCount_;
}

std::shared_ptr<const DayActivity> TimelineState::firstDay() const {
  if (days_->empty()) return nullptr;
  return std::shared_ptr<const DayActivity>(days_, &days_->front());
}

TimelineState::Content TimelineState::content() const {
  if (!loaded()) return error_ ? Content::nothing : Content::loading;
  if (span_ == ActivitySpan::week) return Content::week;
  return days_->empty() ? Content::nothing : Content::day;
}

std::optional<std::vector<std::string>> TimelineState::change(const std::vector<FocusRow>& rows,
                                                              const std::vector<std::string>& options) {
  if (rows.empty()) {
    ++reloadCount_;
    return std::nullopt;
  }
  if (saving_) return std::nullopt;
  saving_ = true;
  error_.reset();
  return classifyArguments(rows, options);
}

void TimelineState::classified() {
  ++reloadCount_;
  saving_ = false;
}

void TimelineState::classifyFailed(std::string message) {
  error_ = std::move(message);
  saving_ = false;
}

}  // namespace pendrel::FocusTimeline
