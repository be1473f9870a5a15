// GuiStall: the longest the GUI thread went without serving a 1 ms timer while the watch is alive.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace pendrel::bench {

// Made on the GUI thread before the work starts; read once the work ended.
class GuiStall {
 public:
  GuiStall() {
    QObject::connect(&beat_, &QTimer::timeout, [this] { note(); });
    since_.start();
    beat_.start(1);
  }
  // In milliseconds, the time from the last beat to now included.
  double longest() {
    note();
    return longest_;
  }

 private:
  void note() {
    const qint64 now = since_.elapsed();
    longest_ = std::max(longest_, double(now - last_));
    last_ = now;
  }
  QElapsedTimer since_;
  QTimer beat_;
  qint64 last_ = 0;
  double longest_ = 0;
};

}  // namespace pendrel::bench
