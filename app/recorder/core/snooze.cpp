// Snooze: the end of a snooze and the start-up decision.
#include "app/recorder/core/snooze.h"

#include "core/engine/base/day.h"

namespace pendrel::Snooze {

Instant end(Instant now, std::optional<int> minutes, const TimeZone& zone) {
  if (minutes) return now + std::chrono::minutes(*minutes);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  return Instant(std::chrono::milliseconds(Day::local(millis, zone).adding(1).midnight(zone)));
}

AtStart atStart(std::optional<Instant> snoozedUntil, Instant now, bool shuttingDown) {
  if (snoozedUntil && *snoozedUntil > now) return AtStart::waitForEnd;
  return shuttingDown ? AtStart::nothing : AtStart::sample;
}

}  // namespace pendrel::Snooze
