// ProviderUsageStore: the AI providers' usage as the ledger keeps it, read from each provider's interface.
#pragma once

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/billing/provider_usage.h"
#include "core/services/provider_usage_api.h"

namespace pendrel {

// Reading a provider's usage, forgetting it and routing its keys. Each call
// works on a pool thread, on a ledger connection of its own at the resolved
// ledger path, and ends by calling `done` once on the GUI thread with its
// failure if it failed; not at all once `receiver` is gone.
class ProviderUsageStore {
 public:
  using Done = std::function<void(std::exception_ptr)>;

  // The keyring items of the providers' credentials: OpenRouter's is the
  // user's (no ledger), every other provider's is bound to the ledger path.
  struct Keyring {
    using ItemLedger = std::optional<std::string>;
    std::function<std::optional<std::string>(AIProvider, const ItemLedger&)> load;
    // The one step that may prompt; it runs before the ledger is locked.
    std::function<void(AIProvider, const ItemLedger&)> unlockForWriting;
    std::function<void(AIProvider, std::string_view secret, const ItemLedger&)> save;
    std::function<void(AIProvider, const ItemLedger&)> remove;

    // The Secret Service through IntegrationKeychain.
    static Keyring system();
  };

  virtual ~ProviderUsageStore() = default;

  // Fetches the provider's usage with the credential, else the stored one,
  // and replaces what the ledger holds for it; with `saveCredential` the
  // credential is stored in the same transaction, so only together with the
  // usage it read. Without any credential it does nothing and succeeds, or
  // fails "Reconnect <provider> in Integrations." when one is required.
  virtual void read(AIProvider provider, std::optional<std::string> credential, bool saveCredential,
                    bool requireCredential, const QObject* receiver, Done done) = 0;
  // Forgets the provider's usage and key routes and, for every provider but
  // OpenRouter, its credential, in one transaction.
  virtual void clear(AIProvider provider, const QObject* receiver, Done done) = 0;
  // Routes a key of the synced account to a project, or unroutes it without one.
  virtual void assign(AIProvider provider, std::string keyID, std::optional<std::string> project,
                      std::optional<std::string> alias, const QObject* receiver, Done done) = 0;

  // The store of the ledger that Values resolves, asked afresh on every
  // call; fetches go to the hosts of the table.
  static std::shared_ptr<ProviderUsageStore> ofLedger(
      Keyring keyring = Keyring::system(), ProviderUsageAPI::Hosts hosts = ProviderUsageAPI::defaultHosts());
};

}  // namespace pendrel
