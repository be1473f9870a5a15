// FakeRecorder: a recorder whose published state a test sets and whose rule changes it answers by hand.
#pragma once

#include <QPromise>
#include <memory>
#include <string>
#include <vector>

#include "app/recorder/focus_recorder.h"
#include "tests/app/platform/fake_desktop_probe.h"

namespace pendrel::test {

class FakeRecorder : public FocusRecorder {
 public:
  // The probe stays the recorder's; `reason` says why titles cannot be read.
  explicit FakeRecorder(std::optional<std::string> reason = std::nullopt)
      : FocusRecorder(probe(std::move(reason))) {}

  using FocusRecorder::setAutoRules;
  using FocusRecorder::setAutoRulesOff;
  using FocusRecorder::setChromeProfileCatalog;
  using FocusRecorder::setReady;
  using FocusRecorder::setRules;
  using FocusRecorder::setSlackWorkspaceClients;
  using FocusRecorder::setLastSlackContext;

  struct Change {
    std::vector<std::string> words;
    std::shared_ptr<QPromise<void>> promise;
  };
  std::vector<Change> changes;

  QFuture<void> applyRuleChange(std::vector<std::string> words) override {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    changes.push_back({std::move(words), promise});
    return promise->future();
  }
  // Ends the last change: with a failure's message, or successfully.
  void finishLast(std::optional<std::string> failure = std::nullopt) {
    auto promise = changes.back().promise;
    if (failure) promise->setException(std::make_exception_ptr(std::runtime_error(*failure)));
    promise->finish();
  }

 private:
  static std::unique_ptr<DesktopProbe> probe(std::optional<std::string> reason) {
    auto made = std::make_unique<FakeDesktopProbe>();
    made->reason = std::move(reason);
    return made;
  }
};

}  // namespace pendrel::test
