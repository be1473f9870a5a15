// A ledger model over a scripted runner, a counting snapshot command and recorded provider usage, with every text it published.
#pragma once

// GLib's headers name a member "signals", which Qt's keyword macro would rewrite: they come first.
#include "tests/app/platform/keychain/keyring.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/model/core/ledger.h"
#include "app/model/core/ledger_snapshots.h"
#include "app/model/core/snapshot.h"
#include "app/model/ledger_model.h"
#include "app/platform/integration_keychain.h"
#include "tests/app/model/core/snapshot_cache_support.h"
#include "tests/app/model/fake_ledger_runner.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

inline const auto* const keyring = ::testing::AddGlobalTestEnvironment(new Keyring);

// Provider usage that records each call and fails for the providers a test names.
class FakeProviderUsage final : public ProviderUsageStore {
 public:
  std::vector<std::pair<AIProvider, std::optional<std::string>>> reads;
  std::vector<AIProvider> clears;
  std::map<AIProvider, std::string> readFailures;
  std::optional<std::string> clearFailure;

  void read(AIProvider provider, std::optional<std::string> credential, bool, bool, const QObject*,
            Done done) override {
    reads.emplace_back(provider, std::move(credential));
    const auto failure = readFailures.find(provider);
    done(failure == readFailures.end() ? nullptr
                                       : std::make_exception_ptr(Ledger::CommandError(failure->second)));
  }
  void clear(AIProvider provider, const QObject*, Done done) override {
    clears.push_back(provider);
    done(clearFailure ? std::make_exception_ptr(Ledger::CommandError(*clearFailure)) : nullptr);
  }
  void assign(AIProvider, std::string, std::optional<std::string>, std::optional<std::string>, const QObject*,
              Done done) override {
    done(nullptr);
  }
};

const IntegrationKeychain openRouterItem(IntegrationKeychain::Kind::openRouter);
const IntegrationKeychain togglItem(IntegrationKeychain::Kind::toggl);

class ModelFixture : public ::testing::Test {
 public:
  QApplication& application = test::application();
  TempFolder folder;
  std::string ledger = folder.write("ledger.sqlite3", "a ledger");
  FakeSnapshotCommand snapshotCommand{TimeZone::current().identifier()};
  BuildThreads threads;
  std::shared_ptr<LedgerSnapshots> snapshots =
      std::make_shared<LedgerSnapshots>(ledger, folder / "cache", snapshotCommand.runner(), threads.launch());
  FakeLedgerRunner runner;
  std::shared_ptr<FakeProviderUsage> usage = std::make_shared<FakeProviderUsage>();
  std::unique_ptr<LedgerModel> model;
  // Every text the model published, in order.
  std::vector<std::string> texts;

  ModelFixture() {
    openRouterItem.remove();
    togglItem.remove();
    runner.answer({"sync"}, R"({"directories": {"codex": ["/home/ann/.codex"]}, "files_deferred": 0})");
    model = std::make_unique<LedgerModel>(snapshots, runner.runner(), usage);
    LedgerModel* m = model.get();
    auto note = [this](const std::optional<std::string>& text) {
      if (text) texts.push_back(*text);
    };
    QObject::connect(m, &LedgerModel::errorChanged, [m, note] { note(m->error()); });
    QObject::connect(m, &LedgerModel::noticeChanged, [m, note] { note(m->notice()); });
    QObject::connect(m, &LedgerModel::busyChanged, [m, note] { note(m->busy()); });
    QObject::connect(m, &LedgerModel::sourceMessageChanged, [m, note] { note(m->sourceMessage()); });
    QObject::connect(m, &LedgerModel::openRouterMessageChanged, [m, note] { note(m->openRouterMessage()); });
    QObject::connect(m, &LedgerModel::togglKeychainMessageChanged, [m, note] { note(m->togglKeychainMessage()); });
    QObject::connect(m, &LedgerModel::gitHubLoginChanged, [m, note] { note(m->gitHubLogin()); });
    QObject::connect(m, &LedgerModel::providerUsageMessagesChanged, [this, m] {
      for (const auto& [provider, message] : m->providerUsageMessages()) texts.push_back(message);
    });
    QObject::connect(m, &LedgerModel::togglProjectsChanged, [this, m] {
      if (m->togglProjects()) {
        for (const TogglProject& project : *m->togglProjects()) texts.push_back(project.name);
      }
    });
  }
  ~ModelFixture() override {
    openRouterItem.remove();
    togglItem.remove();
  }

  // Waits until no operation runs.
  void settle() { ASSERT_TRUE(processEventsUntil([&] { return !model->busy() && !model->loadingPeriod(); })); }
  // Shows the week's snapshot, built by the counting command.
  void showSnapshot() {
    model->reload();
    settle();
    ASSERT_NE(model->snapshot(), nullptr);
  }
  // The secret stands in no vector, as no argument and no text the model published or shows.
  void expectNowhere(const std::string& secret) {
    for (const auto& call : runner.calls) {
      for (const std::string& argument : call.arguments) EXPECT_EQ(argument.find(secret), std::string::npos);
    }
    for (const std::string& text : texts) EXPECT_EQ(text.find(secret), std::string::npos) << text;
    for (const auto& read : usage->reads) EXPECT_TRUE(!read.second || read.first == AIProvider::openrouter);
  }
  std::vector<std::vector<std::string>> commandsAfter(std::size_t first) const {
    const auto all = runner.vectors();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())), all.end()};
  }
};

// A further model inside one test, with its own runner, cache and texts.
struct ModelHarness : ModelFixture {
  void TestBody() override {}
};

}  // namespace pendrel::test
