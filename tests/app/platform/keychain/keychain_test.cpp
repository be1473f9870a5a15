#include <gio/gio.h>
#include <gtest/gtest.h>
#include <libsecret/secret.h>
#include <systemd/sd-bus.h>

#include <QCoreApplication>
#include <memory>
#include <thread>

#include "app/model/core/ledger.h"
#include "app/platform/integration_keychain.h"
#include "core/platform/sha256.h"
#include "tests/app/platform/keychain/keyring.h"
#include "tests/support/temp_folder.h"

// A prompt's proxy keeps a few bytes inside GIO for good; the locked keyring below makes one. GLib keeps no frame
// pointers, so only the slow unwinder sees the call that made it.
extern "C" const char* __lsan_default_suppressions() { return "leak:_secret_prompt_instance\n"; }
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace pendrel {
namespace {

const auto* const keyring = ::testing::AddGlobalTestEnvironment(new test::Keyring);

// The attributes an item of the case is stored under, read from the service itself.
std::vector<std::string> accountsOf(const IntegrationKeychain& keychain) {
  const std::string service = "com.velmorrow.pendrel." + std::string(keychain.rawValue());
  GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(attributes, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
  GList* found = secret_service_search_sync(nullptr, nullptr, attributes, SECRET_SEARCH_ALL, nullptr, nullptr);
  g_hash_table_unref(attributes);
  std::vector<std::string> accounts;
  for (GList* each = found; each; each = each->next) {
    GHashTable* stored = secret_item_get_attributes(SECRET_ITEM(each->data));
    accounts.emplace_back(static_cast<const char*>(g_hash_table_lookup(stored, "account")));
    g_hash_table_unref(stored);
  }
  g_list_free_full(found, g_object_unref);
  return accounts;
}

TEST(IntegrationKeychain, CasesByRawValueAndProvider) {
  const struct {
    const char* raw;
    const char* label;
  } table[] = {{"openrouter", "OpenRouter management key"}, {"toggl", "Toggl Track API token"},
               {"fal", "fal billing key"},                   {"higgsfield", "Higgsfield API credential"},
               {"replicate", "Replicate API token"},         {"ollama", "Ollama Cloud API key"}};
  for (const auto& row : table) {
    const auto keychain = IntegrationKeychain::fromRawValue(row.raw);
    ASSERT_TRUE(keychain) << row.raw;
    EXPECT_EQ(keychain->rawValue(), row.raw);
    EXPECT_EQ(keychain->label(), row.label);
  }
  EXPECT_FALSE(IntegrationKeychain::fromRawValue("OpenRouter"));
  EXPECT_EQ(IntegrationKeychain(AIProvider::ollama).kind(), IntegrationKeychain::Kind::ollama);
  EXPECT_EQ(IntegrationKeychain(AIProvider::openrouter).kind(), IntegrationKeychain::Kind::openRouter);
}

TEST(IntegrationKeychain, SavingReplacesTheOneItemAndRemovingTwiceSucceeds) {
  const IntegrationKeychain toggl(IntegrationKeychain::Kind::toggl);
  EXPECT_EQ(toggl.load(), std::nullopt);
  // An unlocked keyring needs nothing before a write.
  toggl.unlockForWriting();
  toggl.save("token-1");
  toggl.save("token-1");
  EXPECT_EQ(toggl.load(), "token-1");
  toggl.save("tökén-2");
  EXPECT_EQ(toggl.load(), "tökén-2");
  EXPECT_EQ(accountsOf(toggl), std::vector<std::string>{"Toggl Track API token"});
  EXPECT_TRUE(toggl.hasSavedItem().result());

  toggl.remove();
  EXPECT_NO_THROW(toggl.remove());
  EXPECT_EQ(toggl.load(), std::nullopt);
  EXPECT_FALSE(toggl.hasSavedItem().result());
}

TEST(IntegrationKeychain, LedgerItemsAreKeptPerExactPath) {
  const IntegrationKeychain fal(IntegrationKeychain::Kind::fal);
  fal.save("key-for-ab", "/a/b");
  EXPECT_EQ(fal.load("/a/b"), "key-for-ab");
  EXPECT_EQ(fal.load("/a/b/"), std::nullopt);
  EXPECT_EQ(fal.load(), std::nullopt);
  EXPECT_EQ(accountsOf(fal), std::vector<std::string>{"fal billing key " + SHA256::hex("/a/b")});
  fal.remove("/a/b");
}

TEST(IntegrationKeychain, BytesThatAreNotUTF8ReadAsNothing) {
  const IntegrationKeychain replicate(IntegrationKeychain::Kind::replicate);
  replicate.save(std::string("token\xff", 6));
  EXPECT_EQ(replicate.load(), std::nullopt);
  replicate.remove();
}

TEST(IntegrationKeychain, LoadsInTheBackground) {
  int argc = 1;
  char name[] = "keychain_test";
  char* argv[] = {name, nullptr};
  QCoreApplication application(argc, argv);
  const IntegrationKeychain openRouter(IntegrationKeychain::Kind::openRouter);
  openRouter.save("sk-or-v1-secret");
  auto loading = openRouter.loadInBackground();
  EXPECT_EQ(loading.result(), "sk-or-v1-secret");
  openRouter.remove();
}

// Locks the keyring for good (it cannot be unlocked without a prompt), so it comes last.
TEST(IntegrationKeychain, ALockedItemIsNotReportedAndFailuresNameTheSecret) {
  const IntegrationKeychain toggl(IntegrationKeychain::Kind::toggl);
  toggl.save("token");
  ASSERT_TRUE(toggl.hasSavedItem().result());
  SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
  ASSERT_NE(service, nullptr);
  SecretCollection* collection =
      secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, nullptr);
  ASSERT_NE(collection, nullptr);
  GList* objects = g_list_append(nullptr, collection);
  ASSERT_GE(secret_service_lock_sync(service, objects, nullptr, nullptr, nullptr), 1);
  g_list_free(objects);
  g_object_unref(collection);
  g_object_unref(service);
  EXPECT_FALSE(toggl.hasSavedItem().result());

  // Writing would need the keyring's password, and nothing here can ask for it: asked first, the unlock says so.
  for (const IntegrationKeychain& item : {IntegrationKeychain(IntegrationKeychain::Kind::fal), toggl}) {
    try {
      item.unlockForWriting(std::string("/tmp/ledger.sqlite3"));
      ADD_FAILURE() << "the keyring reads as unlocked";
    } catch (const Ledger::CommandError& error) {
      EXPECT_TRUE(error.message().starts_with("Could not access the " + std::string(item.label()) + " in the keyring. "))
          << error.message();
    }
  }
  try {
    toggl.save("another token");
    ADD_FAILURE() << "the save went through";
  } catch (const Ledger::CommandError& error) {
    EXPECT_TRUE(error.message().starts_with("Could not access the Toggl Track API token in the keyring. "))
        << error.message();
  }
}

}  // namespace
}  // namespace pendrel
