// The ledger's provider usage store: credential, fetch, and the cache and credential written in one transaction.
#include "app/model/provider_usage_store.h"

#include <set>
#include <utility>

#include "app/model/core/ledger.h"
#include "app/model/model_tasks.h"
#include "app/platform/integration_keychain.h"
#include "core/all/core.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/schema.h"

namespace pendrel {
namespace {

// The ledger every client resolves, computed afresh: the environment may have changed.
std::string ledgerPath() { return Values::resolvedPath(Values::databasePath()); }

// OpenRouter's credential is the user's; the others' belong to one ledger.
std::optional<std::string> itemLedger(AIProvider provider, const std::string& path) {
  if (provider == AIProvider::openrouter) return std::nullopt;
  return path;
}

Database openLedger(const std::string& path) {
  // Building the operation table registers the steps every open runs.
  Core::operations();
  return Schema::open(path);
}

class LedgerUsage final : public ProviderUsageStore {
 public:
  LedgerUsage(Keyring keyring, ProviderUsageAPI::Hosts hosts) : keyring_(std::move(keyring)), hosts_(std::move(hosts)) {}

  void read(AIProvider provider, std::optional<std::string> credential, bool saveCredential, bool requireCredential,
            const QObject* receiver, Done done) override {
    work(receiver, std::move(done), [keyring = keyring_, hosts = hosts_, provider, credential = std::move(credential),
                                     saveCredential, requireCredential] {
      const std::string path = ledgerPath();
      const std::optional<std::string> item = itemLedger(provider, path);
      const std::optional<std::string> secret = credential ? credential : keyring.load(provider, item);
      if (!secret) {
        if (requireCredential) {
          throw Ledger::CommandError("Reconnect " + std::string(name(provider)) + " in Integrations.");
        }
        return;
      }
      // A credential of the wrong form fails here, before any file or request.
      const ProviderUsageAPI fetcher(provider, *secret, ReportOperations::now(), ProviderUsageAPI::httpGet, hosts);
      Database db = openLedger(path);
      std::set<std::string> mapped;
      if (provider == AIProvider::openrouter) {
        for (const auto& [key, attribution] : ProviderUsage::routes(db, provider)) mapped.insert(key);
      }
      const ProviderUsage::Cache cache = fetcher.fetch(mapped);
      if (saveCredential) keyring.unlockForWriting(provider, item);
      db.transaction(true, [&] {
        ProviderUsage::replace(db, provider, cache);
        if (saveCredential) keyring.save(provider, *secret, item);
      });
    });
  }

  void clear(AIProvider provider, const QObject* receiver, Done done) override {
    work(receiver, std::move(done), [keyring = keyring_, provider] {
      const std::string path = ledgerPath();
      const std::optional<std::string> item = itemLedger(provider, path);
      // OpenRouter's item is left to its key setting.
      const bool forget = item.has_value();
      if (forget) keyring.unlockForWriting(provider, item);
      Database db = openLedger(path);
      db.transaction(true, [&] {
        ProviderUsage::clear(db, provider);
        if (forget) keyring.remove(provider, item);
      });
    });
  }

  void assign(AIProvider provider, std::string keyID, std::optional<std::string> project,
              std::optional<std::string> alias, const QObject* receiver, Done done) override {
    work(receiver, std::move(done),
         [provider, keyID = std::move(keyID), project = std::move(project), alias = std::move(alias)] {
           Database db = openLedger(ledgerPath());
           ProviderUsage::assign(db, provider, keyID, project, alias);
         });
  }

 private:
  // Runs the body on the pool and hands its failure, or none, to `done` on the GUI thread.
  template <class Body>
  static void work(const QObject* receiver, Done done, Body body) {
    ModelTasks::offload(
        receiver,
        [body = std::move(body)]() -> std::exception_ptr {
          try {
            body();
            return nullptr;
          } catch (...) {
            return std::current_exception();
          }
        },
        [done = std::move(done)](std::exception_ptr failure) { done(std::move(failure)); });
  }

  Keyring keyring_;
  ProviderUsageAPI::Hosts hosts_;
};

}  // namespace

ProviderUsageStore::Keyring ProviderUsageStore::Keyring::system() {
  return {
      [](AIProvider provider, const ItemLedger& ledger) { return IntegrationKeychain(provider).load(ledger); },
      [](AIProvider provider, const ItemLedger& ledger) { IntegrationKeychain(provider).unlockForWriting(ledger); },
      [](AIProvider provider, std::string_view secret, const ItemLedger& ledger) {
        IntegrationKeychain(provider).save(secret, ledger);
      },
      [](AIProvider provider, const ItemLedger& ledger) { IntegrationKeychain(provider).remove(ledger); },
  };
}

std::shared_ptr<ProviderUsageStore> ProviderUsageStore::ofLedger(Keyring keyring, ProviderUsageAPI::Hosts hosts) {
  return std::make_shared<LedgerUsage>(std::move(keyring), std::move(hosts));
}

}  // namespace pendrel
