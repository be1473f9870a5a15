// A model over the real provider usage store: a temporary ledger, the keyring daemon and a local server answering as the providers do.
#pragma once

// GLib's headers name a member "signals", which Qt's keyword macro would rewrite: they come first.
#include "tests/app/platform/keychain/keyring.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <atomic>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/model/core/ledger.h"
#include "app/model/core/ledger_snapshots.h"
#include "app/model/ledger_model.h"
#include "app/model/provider_usage_store.h"
#include "app/platform/integration_keychain.h"
#include "core/engine/ledger/schema.h"
#include "tests/app/model/core/snapshot_cache_support.h"
#include "tests/app/model/fake_ledger_runner.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/core/services/provider_usage_fake.h"
#include "tests/support/http_server.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel::test {

inline const auto* const providerKeyring = ::testing::AddGlobalTestEnvironment(new Keyring);

// The fixture answer of a request target of fal or OpenRouter, by path and
// continuation; nothing for a target no fixture answers.
inline std::optional<std::string> fixtureAnswer(const std::string& target) {
  const auto has = [&](std::string_view part) { return target.find(part) != std::string::npos; };
  if (target.starts_with("/v1/models/usage")) return providerFixture(has("cursor=page-2") ? "fal-usage-2.json" : "fal-usage-1.json");
  if (target.starts_with("/v1/keys")) return providerFixture(has("cursor=keys-2") ? "fal-keys-2.json" : "fal-keys-1.json");
  if (target.starts_with("/api/v1/keys")) {
    return providerFixture(has("offset=0") ? "openrouter-keys-1.json" : "openrouter-keys-2.json");
  }
  if (target.starts_with("/api/v1/activity")) return providerFixture("openrouter-activity.json");
  return std::nullopt;
}

class ProviderFixture : public ::testing::Test {
 public:
  QApplication& application = test::application();
  TempFolder folder;
  std::string ledger = folder / "ledger.sqlite3";
  ScopedVariable database{"PENDREL_DB", ledger};
  ScopedVariable clock{"PENDREL_NOW", std::to_string(kFetchNow)};
  // The status every provider answer gets; 200 answers the fixtures.
  std::atomic<int> status{200};
  HttpTestServer server{[this](const HttpRequest& request, HttpExchange& exchange) {
    const std::optional<std::string> answer = fixtureAnswer(request.target);
    if (!answer) return exchange.reply(404, "{}");
    exchange.reply(status, status == 200 ? *answer : "{}");
  }};
  // A keyring save that fails, as a locked or broken keyring's does.
  std::atomic<bool> failSave{false};
  FakeSnapshotCommand snapshotCommand{TimeZone::current().identifier()};
  BuildThreads threads;
  std::shared_ptr<LedgerSnapshots> snapshots =
      std::make_shared<LedgerSnapshots>(ledger, folder / "cache", snapshotCommand.runner(), threads.launch());
  FakeLedgerRunner runner;
  std::shared_ptr<ProviderUsageStore> store = ProviderUsageStore::ofLedger(keyring(), hosts());
  std::unique_ptr<LedgerModel> model = std::make_unique<LedgerModel>(snapshots, runner.runner(), store);
  // Every busy, error, notice and message text the model published, in order.
  std::vector<std::string> texts;

  ProviderFixture() {
    {
      Database db = Schema::open(ledger);
      db.execute("INSERT INTO projects (name, client, kind) VALUES ('Alpha', 'Acme', 'billable')");
      db.execute("INSERT INTO projects (name, client, kind) VALUES ('Beta', NULL, 'billable')");
    }
    forgetItems();
    LedgerModel* m = model.get();
    auto note = [this](const std::optional<std::string>& text) {
      if (text) texts.push_back(*text);
    };
    QObject::connect(m, &LedgerModel::errorChanged, [m, note] { note(m->error()); });
    QObject::connect(m, &LedgerModel::noticeChanged, [m, note] { note(m->notice()); });
    QObject::connect(m, &LedgerModel::busyChanged, [m, note] { note(m->busy()); });
    QObject::connect(m, &LedgerModel::providerUsageMessagesChanged, [this, m] {
      for (const auto& [provider, message] : m->providerUsageMessages()) texts.push_back(message);
    });
  }
  ~ProviderFixture() override {
    model.reset();
    forgetItems();
  }

  ProviderUsageStore::Keyring keyring() {
    ProviderUsageStore::Keyring keyring = ProviderUsageStore::Keyring::system();
    keyring.save = [this, save = keyring.save](AIProvider provider, std::string_view secret,
                                                const ProviderUsageStore::Keyring::ItemLedger& place) {
      if (failSave) throw Ledger::CommandError("Could not access the fal billing key in the keyring. Refused.");
      save(provider, secret, place);
    };
    return keyring;
  }
  ProviderUsageAPI::Hosts hosts() const {
    ProviderUsageAPI::Hosts hosts;
    hosts.fill(server.root());
    return hosts;
  }
  // The provider's item as the store keeps it: OpenRouter's for the user, the others' for this ledger.
  std::optional<std::string> item(AIProvider provider) const {
    return IntegrationKeychain(provider).load(provider == AIProvider::openrouter ? std::nullopt
                                                                                 : std::optional(ledger));
  }
  void forgetItems() const {
    for (AIProvider provider : allProviders) {
      IntegrationKeychain(provider).remove(std::nullopt);
      IntegrationKeychain(provider).remove(ledger);
    }
  }

  void settle() { ASSERT_TRUE(processEventsUntil([&] { return !model->busy() && !model->loadingPeriod(); })); }
  // The stored cache's text, or nothing.
  std::optional<std::string> cache(AIProvider provider) const {
    Database db = Schema::open(ledger);
    const auto cached = ProviderUsage::cached(db, provider);
    return cached ? std::optional(ProviderUsage::storedText(*cached)) : std::nullopt;
  }
  ProviderUsage::Routes routes(AIProvider provider) const {
    Database db = Schema::open(ledger);
    return ProviderUsage::routes(db, provider);
  }
  // The secret stands in no text the model published, no argument vector and no ledger byte.
  void expectNowhere(const std::string& secret) const {
    for (const std::string& text : texts) EXPECT_EQ(text.find(secret), std::string::npos) << text;
    for (const auto& call : runner.calls) {
      for (const std::string& argument : call.arguments) EXPECT_EQ(argument.find(secret), std::string::npos);
      EXPECT_EQ(call.secretInput, std::nullopt);
    }
    for (const std::string& path : {ledger, ledger + "-wal"}) {
      std::ifstream file(path, std::ios::binary);
      std::stringstream bytes;
      bytes << file.rdbuf();
      EXPECT_EQ(bytes.str().find(secret), std::string::npos) << path;
    }
  }
};

}  // namespace pendrel::test
