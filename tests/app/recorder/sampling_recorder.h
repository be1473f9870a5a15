// SamplingFixture: a sampling recorder on a fake desktop, whose ticks and clocks the test drives.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QThreadPool>
#include <chrono>
#include <memory>

#include "app/recorder/focus_recorder.h"
#include "app/runner/ledger_runner.h"
#include "tests/app/platform/fake_desktop_probe.h"
#include "tests/app/qt_application.h"

namespace pendrel::test {

class SamplingRecorder : public FocusRecorder {
 public:
  using FocusRecorder::FocusRecorder;
  using FocusRecorder::sampleNow;
  using FocusRecorder::setEnabled;
  using FocusRecorder::publishKeepDetails;
  using FocusRecorder::setRules;
  using FocusRecorder::useClocks;
};

// The recorder samples from the start, as after beginning sampling at uptime
// 0; each tick reads the clocks the test set: the wall clock runs in step
// with the uptime.
class SamplingFixture : public ::testing::Test {
 protected:
  SamplingFixture() {
    recorder.useClocks({[this] { return wallStart + std::chrono::duration_cast<Instant::duration>(clock); },
                        [this] { return clock; }});
    recorder.setEnabled(true);
  }
  // Title reads may still run on the pool; they use the probe the recorder
  // owns. The recorder's own commands and profile reads may still run on the
  // ledger's pools, and must not outlive the process's statics.
  ~SamplingFixture() override {
    QThreadPool::globalInstance()->waitForDone();
    Ledger::waitForAll();
  }

  void tick() { recorder.sampleNow(); }

  QApplication& application = freshApplication();
  FakeDesktopProbe* probe = nullptr;
  std::chrono::nanoseconds clock{0};
  const Instant wallStart = Instant(std::chrono::seconds(1'765'000'000));
  SamplingRecorder recorder{[this] {
    auto made = std::make_unique<FakeDesktopProbe>();
    probe = made.get();
    return made;
  }()};
};

}  // namespace pendrel::test
