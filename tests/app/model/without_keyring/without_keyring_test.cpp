// A desktop without a keyring: the start shows the failure where the OpenRouter key's state is shown, and a later
// import that reads the key clears it.
// GLib's headers name a member "signals", which Qt's keyword macro would rewrite: they come first.
#include "tests/app/platform/keychain/keyring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/platform/integration_keychain.h"
#include "tests/app/model/system_keyring_model.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

TEST(WithoutKeyring, TheStartShowsTheOpenRouterKeyFailureUntilAnImportReadsTheKey) {
  test::application();
  test::SystemKeyringModel started;
  const test::TempFolder& folder = started.folder;
  LedgerModel& model = started.model;
  test::FakeLedgerRunner& runner = started.runner;
  // No session bus at all, so no Secret Service either.
  std::optional<test::ScopedVariable> noBus(std::in_place, "DBUS_SESSION_BUS_ADDRESS",
                                            "unix:path=" + (folder / "no-bus"));
  const auto settled = [&] { return started.settled(); };

  model.start();
  ASSERT_TRUE(test::processEventsUntil(settled));
  ASSERT_TRUE(model.openRouterMessage());
  EXPECT_TRUE(model.openRouterMessage()->starts_with("Could not access the OpenRouter management key in the keyring."))
      << *model.openRouterMessage();
  // The rest of the start went on: the period is shown and nothing failed.
  EXPECT_NE(model.snapshot(), nullptr);
  EXPECT_EQ(model.error(), std::nullopt);
  EXPECT_FALSE(runner.ran({"openrouter-sync"}));

  // The keyring comes, with a key in it; the next import reads it and the failure goes.
  noBus.reset();
  test::Keyring keyring;
  keyring.SetUp();
  const IntegrationKeychain openRouter(IntegrationKeychain::Kind::openRouter);
  openRouter.save("sk-or-later");
  model.refresh();
  ASSERT_TRUE(test::processEventsUntil(settled));
  EXPECT_EQ(model.openRouterMessage(), std::nullopt);
  EXPECT_TRUE(model.openRouterConnected());
  EXPECT_TRUE(runner.ran({"openrouter-sync"}));
  openRouter.remove();
  keyring.TearDown();
}

}  // namespace
}  // namespace pendrel
