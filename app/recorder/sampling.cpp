// FocusRecorder's sampling step: what is in front now, and how idle the user is.
#include "app/recorder/core/sampling_step.h"
#include "app/recorder/focus_recorder.h"

namespace pendrel {

// Returns at once: a browser tick hands over to the tab read, every other
// tick is recorded here and now.
void FocusRecorder::sample() {
  if (!enabled_ || isDemo()) return;
  if (!suspended_.empty()) {
    const Status away{Status::Kind::away, {}};
    if (!(status_ == away)) setStatus(away);
    return;
  }
  const auto front = desktop_->frontmost();
  const auto app = front ? SamplingStep::foreground(front->id, front->name) : std::nullopt;
  // A desktop that cannot tell the idle time is taken as used: samples go on being recorded.
  const std::chrono::milliseconds idle(desktop_->idleMilliseconds().value_or(0));
  FocusObservation observation{.at = clocks_.wall(), .uptime = clocks_.uptime(), .app = app, .idle = idle};
  if (SamplingStep::readsTab(app, front && front->pid, idle)) {
    readChromeTab(std::move(observation), *front);
    return;
  }
  // Whatever a running tab read brings back no longer belongs to what is in front.
  pendingTabRead_.reset();
  record(std::move(observation), front, {});
}

}  // namespace pendrel
