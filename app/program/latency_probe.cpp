// The probe's timer, its gaps, and the line it writes each second.
#include "app/program/latency_probe.h"

#include <QDateTime>

#include <algorithm>
#include <fstream>

#include "app/update/release_info.h"

namespace pendrel {

LatencyProbe::LatencyProbe(std::string path, QObject* parent) : QObject(parent), path_(std::move(path)) {
  tick_.setTimerType(Qt::PreciseTimer);
  tick_.setInterval(period);
  connect(&tick_, &QTimer::timeout, this, &LatencyProbe::fired);
  flush_.setInterval(std::chrono::seconds(1));
  connect(&flush_, &QTimer::timeout, this, &LatencyProbe::write);
  clock_.start();
  tick_.start();
  flush_.start();
}

void LatencyProbe::startIfAsked(QObject* owner) {
  if (const auto path = Release::testSetting("QUILLFEN_TEST_LATENCY_LOG")) new LatencyProbe(*path, owner);
}

void LatencyProbe::fired() {
  const qint64 now = clock_.nsecsElapsed() / 1000;
  if (last_ >= 0) gaps_.push_back(now - last_);
  last_ = now;
}

void LatencyProbe::write() {
  if (gaps_.empty()) return;
  std::sort(gaps_.begin(), gaps_.end());
  std::ofstream(path_, std::ios::app) << QDateTime::currentMSecsSinceEpoch() << ' ' << gaps_.size() << ' '
                                      << gaps_[gaps_.size() / 2] << ' ' << gaps_.back() << '\n';
  gaps_.clear();
}

}  // namespace pendrel
