// IntegrationKeychain: the secrets of the connected services in the desktop's keyring.
#pragma once

#include <QFuture>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "core/billing/provider_usage.h"

namespace pendrel {

// One secret per case, kept by the Secret Service: the OpenRouter key and
// the Toggl token once per user, the other providers' credentials once per
// ledger. Failures throw Ledger::CommandError "Could not access the <label>
// in the keyring. <the service's message>".
class IntegrationKeychain {
 public:
  enum class Kind { openRouter, toggl, fal, higgsfield, replicate, ollama };

  explicit IntegrationKeychain(Kind kind) : kind_(kind) {}
  explicit IntegrationKeychain(AIProvider provider);
  // The case of exactly one raw value (case-sensitive), else nothing.
  static std::optional<IntegrationKeychain> fromRawValue(std::string_view raw);

  Kind kind() const { return kind_; }
  // "openrouter", "toggl", ...
  std::string_view rawValue() const;
  // "OpenRouter management key", ...: names the secret in its item and in errors.
  std::string_view label() const;

  // The stored secret; nothing when there is no item or its bytes are not UTF-8. Never unlocks or prompts:
  // a locked item fails, and so does a keyring that has not answered within KeyringCalls::wait().
  std::optional<std::string> load(const std::optional<std::string>& ledger = std::nullopt) const;
  // Whether the per-user item exists and is unlocked, found on the keyring's
  // own thread without unlocking or prompting anything; false on any failure.
  QFuture<bool> hasSavedItem() const;
  // The lookup of load() without a ledger, on the keyring's own thread, however long the keyring takes.
  QFuture<std::optional<std::string>> loadInBackground() const;
  // The failure of a call the keyring has not answered in time.
  std::exception_ptr notAnswered() const;
  // Unlocks, prompting the user when the keyring asks for it, what save()
  // and remove() of the item will touch: the collection new items go to and
  // the item itself. Writers call it before they lock anything else (the
  // ledger), so that no lock is held while a password dialog waits; save()
  // and remove() right after then prompt nothing. Throws when the keyring
  // stays locked.
  void unlockForWriting(const std::optional<std::string>& ledger = std::nullopt) const;
  // Creates the item or replaces its secret.
  void save(std::string_view secret, const std::optional<std::string>& ledger = std::nullopt) const;
  // Deletes the item; a missing item is no failure.
  void remove(const std::optional<std::string>& ledger = std::nullopt) const;

  friend bool operator==(const IntegrationKeychain&, const IntegrationKeychain&) = default;

 private:
  Kind kind_;
};

}  // namespace pendrel
