// ProviderUsageStore: the AI providers' usage as the ledger keeps it, read from each provider's interface.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/billing/provider_usage.h"

namespace pendrel {

// Reading a provider's usage and clearing it. Every call ends by calling
// `done` once on the GUI thread, with its failure if it failed.
class ProviderUsageStore {
 public:
  using Done = std::function<void(std::exception_ptr)>;

  virtual ~ProviderUsageStore() = default;

  // Fetches the provider's usage with the credential, else the stored one,
  // and replaces what the ledger holds for it. Without any credential it
  // does nothing and succeeds, or fails "Reconnect <provider> in
  // Integrations." when one is required.
  virtual void read(AIProvider provider, std::optional<std::string> credential, bool saveCredential,
                    bool requireCredential, Done done) = 0;
  // Removes what the ledger holds of the provider's usage.
  virtual void clear(AIProvider provider, Done done) = 0;

  // Until the providers' readers exist: every call succeeds at once and changes nothing.
  static std::shared_ptr<ProviderUsageStore> none();
};

}  // namespace pendrel
