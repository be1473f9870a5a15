// A keyring that stops answering: the start goes on without it, a connection fails at once and stores nothing, and
// the keyring's answer shows once it comes.
// GLib's headers name a member "signals", which Qt's keyword macro would rewrite: they come first.
#include "tests/app/platform/keychain/keyring.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/platform/integration_keychain.h"
#include "app/platform/keyring_calls.h"
#include "tests/app/model/system_keyring_model.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"

namespace pendrel {
namespace {

TEST(SilentKeyring, TheStartAndConnectionsGoOnWithoutItAndItsAnswerShowsWhenItComes) {
  test::application();
  test::Keyring keyring;
  keyring.SetUp();
  const IntegrationKeychain openRouter(IntegrationKeychain::Kind::openRouter);
  openRouter.save("sk-or-v1-kept");
  // As in a process that meets the keyring first at its start, nothing libsecret learnt of it here is kept.
  secret_service_disconnect();
  const pid_t daemon = test::secretServiceProcess();
  ASSERT_GT(daemon, 0);

  test::SystemKeyringModel started;
  LedgerModel& model = started.model;
  test::FakeLedgerRunner& runner = started.runner;
  const auto settled = [&] { return started.settled(); };

  test::Stopped stopped(daemon);
  model.start();
  // Well within one D-Bus call's own 25-s time-out, which the start waited for (several times over) before.
  ASSERT_TRUE(test::processEventsUntil(settled, 10000)) << "the start waits for the keyring";
  EXPECT_NE(model.snapshot(), nullptr);
  EXPECT_EQ(model.error(), std::nullopt);
  EXPECT_TRUE(runner.ran({"sync"}));
  EXPECT_FALSE(model.openRouterConnected());
  EXPECT_FALSE(runner.ran({"openrouter-sync"}));

  // Connecting needs the keyring to keep the secret: each fails at once, before the ledger is told anything.
  const struct {
    std::function<void()> connect;
    std::vector<std::string> stored;
    std::string message;
  } connections[] = {
      {[&] { model.setTogglKey("new-token"); }, {"toggl", "link"},
       "Could not access the Toggl Track API token in the keyring. The keyring did not answer."},
      {[&] { model.setOpenRouterKey("sk-or-v1-new"); }, {"openrouter-sync"},
       "Could not access the OpenRouter management key in the keyring. The keyring did not answer."},
  };
  for (const auto& connection : connections) {
    SCOPED_TRACE(connection.message);
    connection.connect();
    ASSERT_TRUE(test::processEventsUntil(settled, 10000));
    EXPECT_EQ(model.error(), connection.message);
    EXPECT_FALSE(runner.ran(connection.stored));
  }

  // The keyring answers again: the start's lookup of the saved key gets its answer, and the key is used.
  stopped.resume();
  ASSERT_TRUE(test::processEventsUntil([&] { return model.openRouterConnected() && runner.ran({"openrouter-sync"}); },
                                       20000));
  // Every call the stop held has its answer, so the keyring is asked afresh.
  ASSERT_TRUE(test::processEventsUntil([] { return !KeyringCalls::silent(); }, 20000));
  EXPECT_EQ(openRouter.load(), "sk-or-v1-kept");
  openRouter.remove();
  keyring.TearDown();
}

}  // namespace
}  // namespace pendrel
