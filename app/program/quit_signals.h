// QuitSignals: SIGTERM, SIGINT and SIGHUP brought into the event loop as quit requests.
#pragma once

#include <signal.h>

#include <QObject>
#include <array>

class QSocketNotifier;

namespace pendrel {

// A signal handler may do almost nothing, so it only writes the signal's
// number into a pipe; the event loop reads it and tells the rest. One object
// at a time; the handlers in place before it come back when it goes.
class QuitSignals : public QObject {
  Q_OBJECT

 public:
  explicit QuitSignals(QObject* parent = nullptr);
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

 signals:
  // Asked to end by the signal with this number.
  void received(int signal);

 private:
  void drain();

  std::array<int, 2> pipe_{-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  std::array<struct sigaction, 3> previous_{};
};

}  // namespace pendrel
