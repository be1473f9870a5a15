// A settings window over a model whose snapshot, busy text and errors a test sets, and a recorder that answers as told.
#pragma once

#include <gtest/gtest.h>

#include <QFuture>
#include <QPromise>
#include <QTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/ledger.h"
#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/navigation/settings_tab.h"
#include "app/runner/ledger_runner.h"
#include "app/ui/settings/settings_window.h"
#include "tests/app/platform/fake_desktop_probe.h"
#include "tests/app/qt_application.h"
#include "tests/app/recorder/test_recorder.h"

namespace pendrel::test {

struct SettingsModel : LedgerModel {
  using LedgerModel::display;
  using LedgerModel::setBusy;
};

// Rule changes are recorded and answered at once, with the failure when one
// is set, or held until the test ends them.
struct SettingsRecorder : TestRecorder {
  SettingsRecorder() : TestRecorder(unreachableDesktop()) {}
  using FocusRecorder::publishKeepDetails;

  std::vector<std::vector<std::string>> changes;
  std::optional<std::string> failure;
  bool hold = false;
  std::optional<QPromise<void>> held;

  QFuture<void> applyRuleChange(std::vector<std::string> words) override {
    changes.push_back(words);
    if (failure) return QtFuture::makeExceptionalFuture(std::make_exception_ptr(Ledger::CommandError(*failure)));
    if (hold) {
      held.emplace();
      held->start();
      return held->future();
    }
    // Applying the answered configuration publishes the new setting.
    if (words.size() == 3 && words[0] == "details") publishKeepDetails(words[2] == "on");
    return QtFuture::makeReadyFuture();
  }

  static std::unique_ptr<DesktopProbe> unreachableDesktop() {
    auto desktop = std::make_unique<FakeDesktopProbe>();
    desktop->reason = "No display.";
    return desktop;
  }
};

class SettingsFixture : public ::testing::Test {
 protected:
  QApplication& app = freshApplication();
  SettingsRecorder recorder;
  SettingsModel model;
  std::vector<std::string> revealed;

  ~SettingsFixture() override { Ledger::waitForAll(); }

  std::unique_ptr<SettingsWindow> makeWindow() {
    return std::make_unique<SettingsWindow>(recorder, model, nullptr,
                                            [this](const std::string& path) { revealed.push_back(path); });
  }

  void showSnapshot(std::string database = "/home/ann/.local/share/pendrel/ledger.sqlite3") {
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->database = std::move(database);
    model.display(snapshot);
  }
};

}  // namespace pendrel::test
