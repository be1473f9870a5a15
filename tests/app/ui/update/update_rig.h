// UpdateRig: an UpdateChecker over fakes: a scripted feed and preparation on its worker threads, recorded alerts,
// swaps, quits and opened addresses, and a clock whose waits the test ends.
#pragma once

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "app/ui/update/update_checker.h"
#include "core/engine/base/base64.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"

namespace pendrel::test {

// Steps a worker takes one after another, handed over by the test.
template <class Step>
class Script {
 public:
  void push(Step step) {
    std::lock_guard lock(mutex_);
    steps_.push_back(std::move(step));
    ready_.notify_all();
  }

  // The next step, or nothing once `stop` is set first.
  std::optional<Step> next(const std::atomic<bool>& stop) {
    std::unique_lock lock(mutex_);
    while (steps_.empty()) {
      if (stop) return std::nullopt;
      ready_.wait_for(lock, std::chrono::milliseconds(5));
    }
    Step step = std::move(steps_.front());
    steps_.pop_front();
    return step;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Step> steps_;
};

inline const std::string architecture = "linux-test";

// A feed whose release this copy could check and install.
inline UpdateFeed installableFeed(const std::string& version) {
  UpdateFeed feed;
  feed.version = version;
  feed.notes = "Notes of " + version + ".";
  feed.page = "https://quillfen.example/releases/" + version;
  feed.downloads = std::map<std::string, std::string>{{architecture, "https://quillfen.example/" + version + ".tar.gz"}};
  feed.sha256 = std::map<std::string, std::string>{{architecture, std::string(64, 'a')}};
  feed.signatures = std::map<std::string, std::string>{{architecture, base64(std::string(64, 's'))}};
  return feed;
}

struct PrepareStep {
  enum class Kind { progress, finish, fail } kind;
  double fraction = 0;
  std::string text;
};

inline PrepareStep progressStep(double fraction) { return {PrepareStep::Kind::progress, fraction, {}}; }
inline PrepareStep finishStep(const std::string& staged) { return {PrepareStep::Kind::finish, 0, staged}; }
inline PrepareStep failStep(const std::string& message) { return {PrepareStep::Kind::fail, 0, message}; }

class UpdateRig {
 public:
  using FeedStep = std::variant<UpdateFeed, std::string>;
  struct Wait {
    std::chrono::milliseconds duration;
    std::function<void()> wake;
  };

  explicit UpdateRig(std::string installed = "1.0.0") {
    application();
    UpdateChecker::Services services;
    services.fetchFeed = [this](const std::atomic<bool>& stop) {
      if (feedSource) return feedSource(stop);
      ++requests;
      auto step = feedSteps.next(stop);
      if (!step) throw std::runtime_error("stopped");
      if (auto* error = std::get_if<std::string>(&*step)) throw std::runtime_error(*error);
      return std::get<UpdateFeed>(*step);
    };
    services.replacementProblem = [this] { return problem; };
    services.prepare = [this](const UpdateFeed& feed, const UpdateInstaller::Progress& progress,
                              const std::atomic<bool>& stop) -> std::string {
      {
        std::lock_guard lock(mutex_);
        prepared_.push_back(feed.version);
      }
      for (;;) {
        auto step = prepareSteps.next(stop);
        if (!step) {
          sawStop = true;
          throw std::runtime_error("stopped");
        }
        if (step->kind == PrepareStep::Kind::progress) {
          progress(step->fraction);
          ++reports;
        }
        if (step->kind == PrepareStep::Kind::finish) return step->text;
        if (step->kind == PrepareStep::Kind::fail) throw std::runtime_error(step->text);
      }
    };
    services.scheduleSwap = [this](const std::string& staged, const std::string& version) {
      if (swapError) throw std::runtime_error(*swapError);
      swaps.push_back(staged + " " + version);
    };
    services.quit = [this] { ++quits; };
    services.openAddress = [this](const std::string& address) { opened.push_back(address); };
    services.ask = [this](const UpdateAlert& alert) {
      alerts.push_back(alert);
      if (answers.empty()) return alert.buttons.empty() ? 0 : 1;
      auto answer = std::move(answers.front());
      answers.pop_front();
      return answer(alert);
    };
    services.sleep = [this](std::chrono::milliseconds duration, std::function<void()> wake) {
      waits.push_back({duration, std::move(wake)});
      return std::make_unique<QObject>();
    };
    services.installedVersion = std::move(installed);
    services.architecture = architecture;
    checker = std::make_unique<UpdateChecker>(std::move(services));
  }

  // The checker's workers write to the members below; they must have ended before those go.
  ~UpdateRig() { checker.reset(); }

  // The versions prepare was called with, in order.
  std::vector<std::string> prepared() const {
    std::lock_guard lock(mutex_);
    return prepared_;
  }

  // Waits until the running check has ended.
  bool checkEnded() {
    return processEventsUntil([this] { return !checker->checking(); });
  }

  // A manual check answered with the step.
  bool checkNow(FeedStep step) {
    checker->checkNow();
    feedSteps.push(std::move(step));
    return checkEnded();
  }

  // The next automatic check (the first starts the schedule), answered with the step.
  bool automaticCheck(FeedStep step) {
    checker->start();
    const auto wait = waits.back();
    wait.wake();
    feedSteps.push(std::move(step));
    return checkEnded();
  }

  // Has the preparation report the fraction and waits until the report has reached the checker.
  void report(double fraction) {
    const int before = reports;
    prepareSteps.push(progressStep(fraction));
    processEventsUntil([&] { return reports > before; });
    QCoreApplication::sendPostedEvents();
  }

  bool installIs(const InstallState& state) {
    return processEventsUntil([&] { return checker->install() == state; });
  }

  // When set before the first check, the feed comes from here instead of feedSteps.
  std::function<UpdateFeed(const std::atomic<bool>& stop)> feedSource;
  std::atomic<int> requests = 0;
  std::atomic<int> reports = 0;
  std::atomic<bool> sawStop = false;
  Script<FeedStep> feedSteps;
  Script<PrepareStep> prepareSteps;
  std::optional<std::string> problem;
  std::optional<std::string> swapError;
  std::vector<std::string> swaps;
  int quits = 0;
  std::vector<std::string> opened;
  std::vector<UpdateAlert> alerts;
  // Each alert's answer, in turn; the default closes it with its last button.
  std::deque<std::function<int(const UpdateAlert&)>> answers;
  std::vector<Wait> waits;
  std::unique_ptr<UpdateChecker> checker;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> prepared_;
};

}  // namespace pendrel::test
