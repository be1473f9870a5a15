// BootClockTimer: a repeating timer whose clock keeps counting while the machine sleeps.
#pragma once

#include <QObject>

#include <chrono>

class QSocketNotifier;

namespace pendrel {

// QTimer counts on a clock that stops during suspend, so a minute that ends
// while the machine sleeps would wait a further minute after waking. This
// timer counts on CLOCK_BOOTTIME: an interval that ended during sleep fires
// as soon as the event loop runs again, once however many were missed. The
// first firing is one interval after construction.
class BootClockTimer : public QObject {
  Q_OBJECT

 public:
  // Throws std::system_error when the kernel gives no timer.
  BootClockTimer(std::chrono::milliseconds interval, QObject* parent = nullptr);
  ~BootClockTimer() override;

 signals:
  void timeout();

 private:
  void expired();

  int descriptor_ = -1;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace pendrel
