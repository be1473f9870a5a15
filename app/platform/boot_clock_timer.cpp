// BootClockTimer: a timerfd on CLOCK_BOOTTIME, read when the event loop sees it ready.
#include "app/platform/boot_clock_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <QSocketNotifier>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace pendrel {

BootClockTimer::BootClockTimer(std::chrono::milliseconds interval, QObject* parent) : QObject(parent) {
  descriptor_ = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
  if (descriptor_ < 0) throw std::system_error(errno, std::generic_category(), "timerfd_create");
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(interval);
  const timespec every{static_cast<time_t>(seconds.count()),
                      static_cast<long>(std::chrono::nanoseconds(interval - seconds).count())};
  const itimerspec schedule{every, every};
  if (::timerfd_settime(descriptor_, 0, &schedule, nullptr) < 0) {
    const int error = errno;
    ::close(descriptor_);
    throw std::system_error(error, std::generic_category(), "timerfd_settime");
  }
  notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &BootClockTimer::expired);
}

BootClockTimer::~BootClockTimer() {
  delete notifier_;
  ::close(descriptor_);
}

void BootClockTimer::expired() {
  // The count of intervals that ended since the last read; any number means one firing.
  std::uint64_t ended = 0;
  if (::read(descriptor_, &ended, sizeof ended) == sizeof ended && ended > 0) emit timeout();
}

}  // namespace pendrel
