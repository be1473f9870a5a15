// GuiStall: the longest the GUI thread went without serving a 1 ms timer while the watch is alive.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace pendrel::bench {

// Nanoseconds the calling thread has spent ready to run but waiting for a CPU, as the kernel's scheduler
// statistics count them; 0 where the kernel keeps none.
class RunQueueWait {
 public:
  RunQueueWait() : fd_(::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)) {}
  ~RunQueueWait() {
    if (fd_ >= 0) ::close(fd_);
  }
  RunQueueWait(const RunQueueWait&) = delete;
  RunQueueWait& operator=(const RunQueueWait&) = delete;

  long long nanoseconds() const {
    char text[96];
    const ssize_t n = fd_ < 0 ? -1 : ::pread(fd_, text, sizeof text - 1, 0);
    if (n <= 0) return 0;
    text[n] = '\0';
    // "<time on a CPU> <time waiting for one> <time slices>"
    char* end = nullptr;
    std::strtoll(text, &end, 10);
    return std::strtoll(end, nullptr, 10);
  }

 private:
  int fd_;
};

// Made on the GUI thread before the work starts; read once the work ended.
class GuiStall {
 public:
  GuiStall() {
    QObject::connect(&beat_, &QTimer::timeout, [this] { note(); });
    since_.start();
    lastWait_ = wait_.nanoseconds();
    beat_.start(1);
  }
  // In milliseconds, the time from the last beat to now included.
  double longest() {
    note();
    return longest_;
  }
  // The longest gap less the time the thread waited for a CPU meanwhile: the thread's own work and waits, which
  // is what the application decides, apart from the other processes of a loaded machine.
  double longestOwn() {
    note();
    return longestOwn_;
  }

 private:
  void note() {
    const qint64 now = since_.nsecsElapsed();
    const long long waited = wait_.nanoseconds();
    const double gap = double(now - last_) / 1e6;
    longest_ = std::max(longest_, gap);
    longestOwn_ = std::max(longestOwn_, gap - double(waited - lastWait_) / 1e6);
    last_ = now;
    lastWait_ = waited;
  }
  RunQueueWait wait_;
  QElapsedTimer since_;
  QTimer beat_;
  qint64 last_ = 0;
  long long lastWait_ = 0;
  double longest_ = 0;
  double longestOwn_ = 0;
};

}  // namespace pendrel::bench
