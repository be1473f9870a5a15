// The Today panel's day, load key and the ends of its loads.
#include "app/ui/kit/core/today_panel_state.h"

#include "app/model/core/decoding.h"
#include "core/engine/base/day.h"

namespace pendrel {

namespace {

constexpr std::int64_t millisPerMinute = 60'000;

}  // namespace

std::string todayIn(std::string_view timezone, std::int64_t now) {
  return Day::local(now, TimeZone::named(timezone).value_or(TimeZone::current())).iso();
}

std::int64_t untilNextMinute(std::int64_t now) {
  return millisPerMinute - (now - floorDiv(now, millisPerMinute) * millisPerMinute);
}

std::string todaySegmentTitle(DayCalendar::Source source) {
  return source == DayCalendar::Source::claude ? "Claude" : DayCalendar::title(source);
}

void TodayPanelState::setShown(bool shown) {
  shown_ = shown;
  // Hidden, the running load is given up; shown again, the panel loads afresh.
  loadedKey_.reset();
  running_ = 0;
}

std::string TodayPanelState::today() const { return todayIn(timezone_.value_or(""), now_); }

std::optional<std::string> TodayPanelState::key() const {
  if (!timezone_) return std::nullopt;
  return *timezone_ + "-" + today() + "-" + std::to_string(recorderRevision_) + "-" + std::to_string(modelRevision_) +
         "-" + std::to_string(reloadCount_);
}

std::optional<TodayPanelState::Load> TodayPanelState::nextLoad() {
  std::optional<std::string> wanted = key();
  if (!shown_ || !wanted || wanted == loadedKey_) return std::nullopt;
  loadedKey_ = std::move(wanted);
  running_ = ++lastLoad_;
  return Load{running_, today()};
}

void TodayPanelState::succeeded(const Load& load, std::string_view output) {
  if (!current(load)) return;
  try {
    day_ = Decoding::decode<DayActivity>(output, Decoding::Keys::verbatim);
    failedDay_.reset();
  } catch (const DecodingError&) {
    failedDay_ = load.day;
  }
}

void TodayPanelState::failed(const Load& load) {
  if (current(load)) failedDay_ = load.day;
}

TodayPanelState::Body TodayPanelState::body() const {
  const std::string shownDay = today();
  if (day_ && day_->day == shownDay) return Body::calendar;
  if (failedDay_ == shownDay) return Body::nothing;
  return Body::loading;
}

}  // namespace pendrel
