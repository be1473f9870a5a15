// IntegrationKeychain: generic items of one schema in the Secret Service, through libsecret.
#include "app/platform/integration_keychain.h"

// glib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
// The object-path calls let the unlock step work without proxies of collections, which GIO never fully frees.
#define SECRET_API_SUBJECT_TO_CHANGE
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "app/model/core/ledger.h"
#include "app/platform/keyring_calls.h"
#include "app/runner/ledger_runner.h"
#include "core/platform/sha256.h"
#include "core/platform/unicode.h"

namespace pendrel {
namespace {

struct Case {
  IntegrationKeychain::Kind kind;
  std::string_view raw;
  std::string_view label;
};

constexpr std::array<Case, 6> cases{{
    {IntegrationKeychain::Kind::openRouter, "openrouter", "OpenRouter management key"},
    {IntegrationKeychain::Kind::toggl, "toggl", "Toggl Track API token"},
    {IntegrationKeychain::Kind::fal, "fal", "fal billing key"},
    {IntegrationKeychain::Kind::higgsfield, "higgsfield", "Higgsfield API credential"},
    {IntegrationKeychain::Kind::replicate, "replicate", "Replicate API token"},
    {IntegrationKeychain::Kind::ollama, "ollama", "Ollama Cloud API key"},
}};

const Case& caseOf(IntegrationKeychain::Kind kind) { return cases[static_cast<std::size_t>(kind)]; }

const SecretSchema schema = {"com.velmorrow.pendrel",
                             SECRET_SCHEMA_NONE,
                             {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                              {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                              {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                             0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

struct ErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using Error = std::unique_ptr<GError, ErrorFree>;

// The two attributes of an item: the service of the case, and the label,
// followed for a ledger by the digest of its exact path text.
struct Item {
  std::string service;
  std::string account;

  Item(const Case& of, const std::optional<std::string>& ledger)
      : service("com.velmorrow.pendrel." + std::string(of.raw)),
        account(ledger ? std::string(of.label) + " " + SHA256::hex(*ledger) : std::string(of.label)) {}

  struct AttributesFree {
    void operator()(GHashTable* attributes) const { g_hash_table_unref(attributes); }
  };
  std::unique_ptr<GHashTable, AttributesFree> attributes() const {
    return std::unique_ptr<GHashTable, AttributesFree>(
        secret_attributes_build(&schema, "service", service.c_str(), "account", account.c_str(), nullptr));
  }
};

Ledger::CommandError failure(const Case& of, std::string_view detail) {
  return Ledger::CommandError("Could not access the " + std::string(of.label) + " in the keyring. " +
                              std::string(detail));
}

[[noreturn]] void fail(const Case& of, std::string_view detail) { throw failure(of, detail); }

[[noreturn]] void fail(const Case& of, const GError& error) {
  fail(of, error.message && *error.message ? error.message : "Error " + std::to_string(error.code));
}

constexpr std::string_view unanswered = "The keyring did not answer.";

struct ServiceFree {
  void operator()(SecretService* service) const { g_object_unref(service); }
};
using Service = std::unique_ptr<SecretService, ServiceFree>;

// The process's one connection to the Secret Service, made on first use outside any call's own main context.
// Every call goes through it: libsecret's password calls would make a second one inside their own context, and the
// signal subscriptions tied to that context are never freed when the connection goes.
Service connection(const Case& of, GCancellable* cancellable) {
  GError* error = nullptr;
  Service service(secret_service_get_sync(SECRET_SERVICE_NONE, cancellable, &error));
  if (error) fail(of, *Error(error));
  return service;
}

// The items of the attributes, found without unlocking or prompting anything.
GList* search(const Item& item, SecretSearchFlags flags, GCancellable* cancellable, GError** error) {
  return secret_service_search_sync(nullptr, &schema, item.attributes().get(), flags, cancellable, error);
}

// The secret of the first unlocked item; a locked keyring is never unlocked here, and fails.
std::optional<std::string> lookup(const Case& of, const std::optional<std::string>& ledger,
                                  GCancellable* cancellable) {
  const Item item(of, ledger);
  GError* error = nullptr;
  GList* found = search(item, SECRET_SEARCH_LOAD_SECRETS, cancellable, &error);
  if (error) fail(of, *Error(error));
  std::optional<std::string> secret;
  bool locked = false;
  for (GList* each = found; each && !secret; each = each->next) {
    SecretItem* stored = SECRET_ITEM(each->data);
    locked = locked || secret_item_get_locked(stored);
    if (SecretValue* value = secret_item_get_secret(stored)) {
      gsize length = 0;
      const gchar* bytes = secret_value_get(value, &length);
      secret.emplace(bytes, length);
      secret_value_unref(value);
    }
  }
  g_list_free_full(found, g_object_unref);
  if (!secret && locked) fail(of, "The keyring is locked.");
  if (secret && !unicode::isValidUTF8(*secret)) return std::nullopt;
  return secret;
}

// Fails as a write would when the keyring does not answer within KeyringCalls::wait(): every write asks it first,
// so that none waits on a keyring that hangs. Reading an alias is a round trip that never unlocks or prompts.
void reach(const Case& of) {
  // The call may outlive this wait: it holds only the case's kind.
  const auto answered = KeyringCalls::answer<bool>([kind = of.kind](GCancellable* cancellable) {
    const Service service = connection(caseOf(kind), cancellable);
    GError* error = nullptr;
    g_free(secret_service_read_alias_dbus_path_sync(service.get(), SECRET_COLLECTION_DEFAULT, cancellable, &error));
    if (error) fail(caseOf(kind), *Error(error));
    return true;
  });
  if (!answered) fail(of, unanswered);
}

}  // namespace

IntegrationKeychain::IntegrationKeychain(AIProvider provider)
    : kind_(fromRawValue(pendrel::rawValue(provider))->kind_) {}

std::optional<IntegrationKeychain> IntegrationKeychain::fromRawValue(std::string_view raw) {
  for (const auto& c : cases) {
    if (c.raw == raw) return IntegrationKeychain(c.kind);
  }
  return std::nullopt;
}

std::string_view IntegrationKeychain::rawValue() const { return caseOf(kind_).raw; }
std::string_view IntegrationKeychain::label() const { return caseOf(kind_).label; }

std::optional<std::string> IntegrationKeychain::load(const std::optional<std::string>& ledger) const {
  auto answer = KeyringCalls::answer<std::optional<std::string>>(
      [kind = kind_, ledger](GCancellable* cancellable) { return lookup(caseOf(kind), ledger, cancellable); });
  if (!answer) fail(caseOf(kind_), unanswered);
  return *answer;
}

std::exception_ptr IntegrationKeychain::notAnswered() const {
  return std::make_exception_ptr(failure(caseOf(kind_), unanswered));
}

QFuture<bool> IntegrationKeychain::hasSavedItem() const {
  return KeyringCalls::start<bool>([kind = kind_](GCancellable* cancellable) {
    const Item item(caseOf(kind), std::nullopt);
    GError* error = nullptr;
    GList* found = search(item, SECRET_SEARCH_ALL, cancellable, &error);
    if (error) {
      g_error_free(error);
      return false;
    }
    bool unlocked = false;
    for (GList* each = found; each; each = each->next) {
      unlocked = unlocked || !secret_item_get_locked(SECRET_ITEM(each->data));
    }
    g_list_free_full(found, g_object_unref);
    return unlocked;
  });
}

QFuture<std::optional<std::string>> IntegrationKeychain::loadInBackground() const {
  return KeyringCalls::start<std::optional<std::string>>(
      [kind = kind_](GCancellable* cancellable) { return lookup(caseOf(kind), std::nullopt, cancellable); });
}

void IntegrationKeychain::unlockForWriting(const std::optional<std::string>& ledger) const {
  reach(caseOf(kind_));
  const Item item(caseOf(kind_), ledger);
  const Service service = connection(caseOf(kind_), nullptr);
  GError* error = nullptr;
  // Object paths only: no proxy is made of the collection or the items.
  std::vector<std::string> paths;
  // The collection save() stores a new item in; "/" when there is none yet.
  if (gchar* alias = secret_service_read_alias_dbus_path_sync(service.get(), SECRET_COLLECTION_DEFAULT, nullptr, &error)) {
    if (std::string_view(alias) != "/") paths.emplace_back(alias);
    g_free(alias);
  }
  if (!error) {
    gchar** locked = nullptr;
    secret_service_search_for_dbus_paths_sync(service.get(), &schema, item.attributes().get(), nullptr, nullptr,
                                              &locked, &error);
    for (gchar** each = locked; each && *each; ++each) paths.emplace_back(*each);
    g_strfreev(locked);
  }
  gint unlocked = 0;
  if (!error && !paths.empty()) {
    std::vector<const gchar*> asked;
    for (const std::string& path : paths) asked.push_back(path.c_str());
    asked.push_back(nullptr);
    // An unlocked one is answered at once; a locked one may prompt.
    unlocked = secret_service_unlock_dbus_paths_sync(service.get(), asked.data(), nullptr, nullptr, &error);
  }
  if (error) fail(caseOf(kind_), *Error(error));
  // A dismissed prompt unlocks nothing and is no error to libsecret.
  if (unlocked < static_cast<gint>(paths.size())) {
    fail(caseOf(kind_), "The keyring is locked.");
  }
}

void IntegrationKeychain::save(std::string_view secret, const std::optional<std::string>& ledger) const {
  reach(caseOf(kind_));
  const Item item(caseOf(kind_), ledger);
  const Service service = connection(caseOf(kind_), nullptr);
  SecretValue* value = secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain");
  GError* error = nullptr;
  // Storing under the same attributes replaces the item's secret.
  secret_service_store_sync(service.get(), &schema, item.attributes().get(), SECRET_COLLECTION_DEFAULT,
                            item.account.c_str(), value, nullptr, &error);
  secret_value_unref(value);
  if (error) fail(caseOf(kind_), *Error(error));
}

void IntegrationKeychain::remove(const std::optional<std::string>& ledger) const {
  reach(caseOf(kind_));
  const Item item(caseOf(kind_), ledger);
  const Service service = connection(caseOf(kind_), nullptr);
  GError* error = nullptr;
  secret_service_clear_sync(service.get(), &schema, item.attributes().get(), nullptr, &error);
  if (error) fail(caseOf(kind_), *Error(error));
}

}  // namespace pendrel
