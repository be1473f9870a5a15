// The checks, the preparation and the restart, and the hand-over from the worker threads to the GUI thread.
#include "app/ui/update/update_checker.h"

#include <QCoreApplication>
#include <QPointer>

#include <exception>
#include <utility>

namespace pendrel {
namespace {

// Calls `then` with the checker on the GUI thread later, unless the checker is gone by then.
void postTo(QPointer<UpdateChecker> guard, std::function<void(UpdateChecker&)> then) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [guard = std::move(guard), then = std::move(then)] {
        if (guard) then(*guard);
      },
      Qt::QueuedConnection);
}

}  // namespace

UpdateChecker::UpdateChecker(Services services, QObject* parent) : QObject(parent), services_(std::move(services)) {
  // At most one check and one preparation run at a time.
  workers_.setMaxThreadCount(2);
}

UpdateChecker::~UpdateChecker() {
  stop_ = true;
  workers_.waitForDone();
}

bool UpdateChecker::isReady() const {
  return install_.kind == InstallState::Kind::ready && available_ && readyVersion_ == available_->version;
}

void UpdateChecker::setInstall(InstallState state) {
  if (state == install_) return;
  install_ = std::move(state);
  emit changed();
}

void UpdateChecker::start() {
  if (started_) return;
  started_ = true;
  wait_ = services_.sleep(services_.firstDelay, [this] { automaticCheck(); });
}

void UpdateChecker::automaticCheck() {
  // The wait that woke this is deleted once its signal has returned.
  if (wait_) wait_.release()->deleteLater();
  // Automatic checks show nothing; the next one waits from the end of this one.
  fetch([this](const Outcome&) { wait_ = services_.sleep(interval, [this] { automaticCheck(); }); });
}

void UpdateChecker::checkNow() {
  const Waiter report = [this](const Outcome& outcome) {
    if (outcome.error) {
      services_.ask(UpdateAlerts::checkFailed(*outcome.error));
    } else if (!outcome.feed) {
      services_.ask(UpdateAlerts::upToDate(services_.installedVersion));
    } else {
      show(*outcome.feed);
    }
  };
  if (!checking_) {
    fetch(report);
    return;
  }
  // The running check may end while this alert is open; its outcome is then shown when the alert closes.
  services_.ask(UpdateAlerts::stillChecking());
  if (checking_) {
    fetch(report);
  } else if (lastOutcome_) {
    report(*lastOutcome_);
  }
}

void UpdateChecker::fetch(Waiter waiter) {
  waiters_.push_back(std::move(waiter));
  if (checking_) return;
  checking_ = true;
  emit changed();
  run([guard = QPointer(this), fetchFeed = services_.fetchFeed, stop = &stop_] {
    Outcome outcome;
    try {
      outcome.feed = fetchFeed(*stop);
    } catch (const std::exception& error) {
      outcome.error = error.what();
    }
    postTo(guard, [outcome](UpdateChecker& checker) { checker.checked(outcome); });
  });
}

void UpdateChecker::checked(const Outcome& outcome) {
  Outcome result = outcome;
  if (outcome.feed) {
    if (UpdateFeed::isNewer(outcome.feed->version, services_.installedVersion)) {
      available_ = outcome.feed;
    } else {
      available_.reset();
    }
    result.feed = available_;
    emit changed();
    if (available_) prepare(*available_);
  }
  lastOutcome_ = result;
  checking_ = false;
  emit changed();
  // A waiter's alert runs an event loop, in which a new check may begin with waiters of its own.
  const std::vector<Waiter> waiters = std::exchange(waiters_, {});
  for (const Waiter& waiter : waiters) waiter(result);
}

void UpdateChecker::show(UpdateFeed feed) {
  const UpdateAlerts::Offer offer{feed.version,
                                  services_.installedVersion,
                                  feed.notes,
                                  services_.replacementProblem(),
                                  feed.installer(services_.architecture).has_value(),
                                  install_.kind == InstallState::Kind::failed ? std::optional(install_.message)
                                                                              : std::nullopt,
                                  isReady()};
  if (services_.ask(UpdateAlerts::update(offer)) != 0) return;
  if (UpdateAlerts::isManual(offer)) {
    download(feed);
  } else if (isReady()) {
    // The preparation may have ended while the alert was open.
    restartToUpdate();
  } else {
    restartWhenReady_ = true;
    prepare(feed);
  }
}

void UpdateChecker::noticeClicked(UpdateFeed feed) {
  if (isReady()) {
    restartToUpdate();
  } else {
    show(std::move(feed));
  }
}

void UpdateChecker::restartToUpdate() {
  if (!isReady() || swapping_) return;
  restartWhenReady_ = false;
  try {
    services_.scheduleSwap(install_.staged, *readyVersion_);
  } catch (const std::exception& error) {
    const std::string message = error.what();
    setInstall(InstallState::failed(message));
    services_.ask(UpdateAlerts::swapFailed(message));
    return;
  }
  swapping_ = true;
  services_.quit();
}

void UpdateChecker::download(const UpdateFeed& feed) {
  if (const auto address = feed.download(services_.architecture)) services_.openAddress(*address);
}

void UpdateChecker::prepare(const UpdateFeed& feed) {
  if (services_.replacementProblem() || !feed.installer(services_.architecture)) return;
  if (isReady() && readyVersion_ == feed.version) {
    if (restartWhenReady_) restartToUpdate();
    return;
  }
  if (preparing_) return;
  setInstall(InstallState::downloading(0));
  preparing_ = true;
  run([guard = QPointer(this), feed, prepare = services_.prepare, stop = &stop_] {
    const UpdateInstaller::Progress progress = [guard](double fraction) {
      postTo(guard, [fraction](UpdateChecker& checker) { checker.progressed(fraction); });
    };
    try {
      const std::string staged = prepare(feed, progress, *stop);
      postTo(guard, [feed, staged](UpdateChecker& checker) { checker.prepared(feed, staged); });
    } catch (const std::exception& error) {
      postTo(guard, [feed, message = std::string(error.what())](UpdateChecker& checker) {
        checker.failed(feed, message);
      });
    }
  });
}

void UpdateChecker::progressed(double fraction) { setInstall(install_.afterProgress(fraction)); }

void UpdateChecker::prepared(const UpdateFeed& feed, const std::string& staged) {
  preparing_ = false;
  if (available_ && available_->version != feed.version) {
    // A newer check result arrived meanwhile: this copy is dropped and that one prepared.
    setInstall(InstallState::idle());
    prepare(UpdateFeed(*available_));
    return;
  }
  readyVersion_ = feed.version;
  setInstall(InstallState::ready(staged));
  if (restartWhenReady_) restartToUpdate();
}

void UpdateChecker::failed(const UpdateFeed& feed, const std::string& message) {
  setInstall(InstallState::failed(message));
  preparing_ = false;
  if (!restartWhenReady_) return;
  restartWhenReady_ = false;
  if (services_.ask(UpdateAlerts::updateFailed(message)) == 0) download(feed);
}

void UpdateChecker::run(std::function<void()> work) { workers_.start(std::move(work)); }

}  // namespace pendrel
