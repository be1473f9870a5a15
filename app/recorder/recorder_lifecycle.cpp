// FocusRecorder's lifecycle: the start, the observers, system events, sampling on and off, and the finish.
#include <QGuiApplication>
#include <QPromise>
#include <array>
#include <memory>

#include "app/recorder/core/snooze.h"
#include "app/recorder/core/suspensions.h"
#include "app/recorder/focus_recorder.h"
#include "app/runner/app_notifications.h"
#include "app/runner/ledger_runner.h"

namespace pendrel {

// The lock is taken before the first wait, so of two calls at once only the
// first gets past it; a failed start drops it, so a later call starts over.
void FocusRecorder::prepare() {
  if (lease_) return;
  // Without a desktop to look at there is nothing to record: the reason
  // shows, and the model and the windows work on.
  if (auto reason = desktop_->unavailableReason()) {
    setError(std::move(reason));
    return;
  }
  observe();
  installChromeBridge();
  refreshChromeProfiles();
  try {
    lease_ = std::make_unique<RecordingLease>();
  } catch (...) {
    setError(Ledger::failureDescription(std::current_exception()));
    return;
  }
  recover();
}

// Blocks an interrupted earlier run left open are closed before anything new is recorded.
void FocusRecorder::recover() {
  Ledger::run({"focus", "recover"}, std::nullopt, std::nullopt, this, [this](const Ledger::Outcome& outcome) {
    if (outcome.error) {
      releaseLease(outcome.error);
      return;
    }
    config({"focus", "config"}, [this](std::exception_ptr failure, FocusConfig config) {
      if (failure) {
        releaseLease(failure);
        return;
      }
      started(config);
    });
  });
}

void FocusRecorder::releaseLease(const std::exception_ptr& failure) {
  lease_.reset();
  setError(Ledger::failureDescription(failure));
}

void FocusRecorder::started(const FocusConfig& config) {
  listenToSystem();
  setReady(true);
  apply(config);
  setRevision(revision_ + 1);
  // The recorder is the app's pause switch; tracking off in the ledger is switched back on.
  if (!config.enabled) savePreference(true);
  switch (Snooze::atStart(snoozedUntil_, clocks_.wall(), shuttingDown_)) {
    case Snooze::AtStart::waitForEnd:
      scheduleResume(*snoozedUntil_);
      break;
    case Snooze::AtStart::sample:
      clearSnooze();
      beginSampling();
      break;
    case Snooze::AtStart::nothing:
      break;
  }
}

// Registered once for the process and never removed: the recorder lives as long as it.
void FocusRecorder::observe() {
  if (observing_) return;
  observing_ = true;
  AppNotifications& notifications = AppNotifications::instance();
  connect(&notifications, &AppNotifications::projectsChanged, this, [this] {
    if (ready_) applyRuleChange({"config"});
  });
  connect(&notifications, &AppNotifications::codexThreadsChanged, this,
          [this](const std::map<std::string, std::string>& threads) { codexThreadProjects_ = threads; });
  const auto reread = [this] {
    if (ready_ && !shuttingDown_) applyRuleChange({"config"});
  };
  if (!systemEvents_) systemEvents_ = std::make_unique<SystemEvents>();
  connect(systemEvents_.get(), &SystemEvents::rulesChanged, this, reread);
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(application, &QGuiApplication::applicationStateChanged, this, [reread](Qt::ApplicationState state) {
      if (state == Qt::ApplicationActive) reread();
    });
  }
}

void FocusRecorder::listenToSystem() {
  if (listening_) return;
  listening_ = true;
  connect(systemEvents_.get(), &SystemEvents::event, this, &FocusRecorder::systemEvent);
  connect(desktop_.get(), &DesktopProbe::activated, this,
          [this] { systemEvent(QString::fromUtf8(Suspensions::activated.data(), Suspensions::activated.size())); });
}

void FocusRecorder::systemEvent(const QString& name) {
  QMetaObject::invokeMethod(
      this, [this, name = name.toStdString()] { handleSystemEvent(name); }, Qt::QueuedConnection);
}

void FocusRecorder::handleSystemEvent(const std::string& name) {
  if (Suspensions::update(suspended_, name) == Suspensions::Effect::suspend) {
    pendingTabRead_.reset();
    queue(session_.stop());
  }
  // The resume timer counts monotonic time, which stands still while the
  // machine sleeps: after a wake it is set again from the wall clock.
  if (name == Suspensions::wake && snoozedUntil_ && resumeTimer_.isActive()) scheduleResume(*snoozedUntil_);
  if (enabled_) sampleUnlessDemo();
}

void FocusRecorder::sampleUnlessDemo() {
  if (!isDemo()) sample();
}

void FocusRecorder::beginSampling() {
  setEnabled(true);
  if (isDemo()) {
    setStatus({Status::Kind::waiting, {}});
    return;
  }
  lastCheckpoint_ = clocks_.uptime();
  sample();
  timer_.start();
}

void FocusRecorder::stopSampling() {
  if (!enabled_) return;
  if (suspended_.empty()) sampleUnlessDemo();
  pendingTabRead_.reset();
  timer_.stop();
  setEnabled(false);
  setStatus({});
  queue(session_.stop());
}

void FocusRecorder::deliverPending() {
  if (const auto& open = session_.activeBlock()) {
    lastCheckpoint_ = clocks_.uptime();
    queue({*open});
  }
  flush();
}

QFuture<void> FocusRecorder::finish() {
  auto done = std::make_shared<QPromise<void>>();
  done->start();
  shuttingDown_ = true;
  stopSampling();
  const auto deliver = [this, done] {
    afterDelivery([this, done] {
      if (pending_.empty()) {
        done->finish();
        return;
      }
      flush();
      afterDelivery([done] { done->finish(); });
    });
  };
  if (preferenceUpdate_ && !preferenceUpdate_->isFinished()) {
    preferenceUpdate_->then(this, deliver);
  } else {
    deliver();
  }
  return done->future();
}

// A delivery ends with its last revision or error change; the check runs
// after the emitter has put its state in order.
void FocusRecorder::afterDelivery(std::function<void()> next) {
  if (!flushing_) {
    next();
    return;
  }
  struct Wait {
    std::array<QMetaObject::Connection, 2> connections;
    bool over = false;
  };
  auto wait = std::make_shared<Wait>();
  const auto check = [this, next = std::move(next), wait] {
    if (wait->over || flushing_) return;
    wait->over = true;
    for (const auto& connection : wait->connections) disconnect(connection);
    next();
  };
  wait->connections[0] = connect(this, &FocusRecorder::revisionChanged, this, check, Qt::QueuedConnection);
  wait->connections[1] = connect(this, &FocusRecorder::errorChanged, this, check, Qt::QueuedConnection);
}

}  // namespace pendrel
