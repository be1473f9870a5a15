// A model whose commands a test answers and whose snapshot a test shows, and a recorder over a desktop it sets.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>
#include <vector>

#include "app/model/core/ledger_snapshots.h"
#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "tests/app/model/core/snapshot_cache_support.h"
#include "tests/app/model/fake_ledger_runner.h"
#include "tests/app/platform/fake_desktop_probe.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/app/recorder/test_recorder.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

struct WelcomeModel : LedgerModel {
  using LedgerModel::LedgerModel;
  using LedgerModel::display;
  using LedgerModel::setBusy;
};

class WelcomeFixture : public ::testing::Test {
 protected:
  QApplication& app = freshApplication();
  TempFolder folder;
  std::string ledger = folder.write("ledger.sqlite3", "a ledger");
  FakeSnapshotCommand snapshotCommand{"UTC"};
  BuildThreads threads;
  std::shared_ptr<LedgerSnapshots> snapshots =
      std::make_shared<LedgerSnapshots>(ledger, folder / "cache", snapshotCommand.runner(), threads.launch());
  FakeLedgerRunner runner;
  WelcomeModel model{snapshots, runner.runner(), nullptr};
  FakeDesktopProbe* desktop = new FakeDesktopProbe;
  TestRecorder recorder{std::unique_ptr<DesktopProbe>(desktop)};
  std::vector<std::string> revealed;

  ~WelcomeFixture() override { Ledger::waitForAll(); }

  // A week in UTC of a ledger whose self client is Me and whose currency is USD.
  void showSnapshot() {
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->start = "2025-06-02";
    snapshot->endExclusive = "2025-06-09";
    snapshot->timezone = "UTC";
    snapshot->selfClient = "Me";
    snapshot->currency = "USD";
    model.display(snapshot);
  }
  // Later snapshots list a project of this name first.
  void listProject(const std::string& name) {
    snapshotCommand.answer([this, name](int call, const std::vector<std::string>& arguments) {
      JSON document = JSON::parse(snapshotCommand.document(arguments, call));
      at(document, "projects.0.name") = name;
      return std::optional<std::string>(document.pythonText());
    });
  }
};

}  // namespace pendrel::test
