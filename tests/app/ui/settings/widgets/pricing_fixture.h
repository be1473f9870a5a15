// A settings window over a model with a scripted command runner, recorded provider usage and no keyring, and
// snapshots the test shows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/model/core/ledger_snapshots.h"
#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/model/provider_usage_store.h"
#include "app/ui/settings/settings_window.h"
#include "tests/app/model/core/snapshot_cache_support.h"
#include "tests/app/model/fake_ledger_runner.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/app/ui/settings/widgets/settings_fixture.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

struct PricingModel : LedgerModel {
  using LedgerModel::LedgerModel;
  using LedgerModel::display;
  using LedgerModel::setBusy;
  using LedgerModel::setOpenRouterConnected;
  using LedgerModel::setTogglConnected;
  using LedgerModel::setTogglProjects;
};

// Every call is recorded and succeeds.
class RecordedUsage final : public ProviderUsageStore {
 public:
  struct Assignment {
    AIProvider provider;
    std::string keyID;
    std::optional<std::string> project;
    std::optional<std::string> alias;
  };
  std::vector<std::pair<AIProvider, std::optional<std::string>>> reads;
  std::vector<AIProvider> clears;
  std::vector<Assignment> assignments;

  void read(AIProvider provider, std::optional<std::string> credential, bool, bool, const QObject*,
            Done done) override {
    reads.emplace_back(provider, std::move(credential));
    done(nullptr);
  }
  void clear(AIProvider provider, const QObject*, Done done) override {
    clears.push_back(provider);
    done(nullptr);
  }
  void assign(AIProvider provider, std::string keyID, std::optional<std::string> project,
              std::optional<std::string> alias, const QObject*, Done done) override {
    assignments.push_back({provider, std::move(keyID), std::move(project), std::move(alias)});
    done(nullptr);
  }
};

class PricingFixture : public ::testing::Test {
 protected:
  QApplication& app = freshApplication();
  TempFolder folder;
  // No session bus, so no keyring: nothing a test does reaches the account's.
  ScopedVariable noBus{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder / "no-bus")};
  FakeSnapshotCommand snapshotCommand{"UTC"};
  BuildThreads threads;
  std::shared_ptr<LedgerSnapshots> snapshots = std::make_shared<LedgerSnapshots>(
      folder.write("ledger.sqlite3", "a ledger"), folder / "cache", snapshotCommand.runner(), threads.launch());
  FakeLedgerRunner runner;
  std::shared_ptr<RecordedUsage> usage = std::make_shared<RecordedUsage>();
  PricingModel model{snapshots, runner.runner(), usage};
  SettingsRecorder recorder;
  // Every busy text, notice and error the model published, in order.
  std::vector<std::string> texts;

  PricingFixture() {
    const auto note = [this](const std::optional<std::string>& text) {
      if (text) texts.push_back(*text);
    };
    QObject::connect(&model, &LedgerModel::busyChanged, [this, note] { note(model.busy()); });
    QObject::connect(&model, &LedgerModel::noticeChanged, [this, note] { note(model.notice()); });
    QObject::connect(&model, &LedgerModel::errorChanged, [this, note] { note(model.error()); });
  }
  ~PricingFixture() override { Ledger::waitForAll(); }

  // Waits until no operation runs.
  void settle() { ASSERT_TRUE(processEventsUntil([&] { return !model.busy() && !model.loadingPeriod(); })); }
  bool published(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }
};

}  // namespace pendrel::test
