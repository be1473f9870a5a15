// LatencyProbe: how long the GUI thread leaves a short timer waiting, logged once a second for test runs.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <string>
#include <vector>

namespace pendrel {

// A precise timer every 4 ms on the GUI thread; each second it appends one
// line to the file: the wall-clock time in milliseconds since 1970, the
// number of gaps between firings, and the median and longest gap in
// microseconds. A gap well over 4 ms is time the thread spent elsewhere.
class LatencyProbe : public QObject {
  Q_OBJECT

 public:
  static constexpr std::chrono::milliseconds period{4};

  LatencyProbe(std::string path, QObject* parent = nullptr);

  // Starts a probe owned by `owner` when a test build is given QUILLFEN_TEST_LATENCY_LOG.
  static void startIfAsked(QObject* owner);

 private:
  void fired();
  void write();

  std::string path_;
  QTimer tick_;
  QTimer flush_;
  QElapsedTimer clock_;
  qint64 last_ = -1;
  std::vector<qint64> gaps_;
};

}  // namespace pendrel
