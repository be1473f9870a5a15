// A keyring that stops answering: the start goes on without it, a connection runs and fails at once to keep its
// secret, and the keyring's answer shows once it comes.
// GLib's headers name a member "signals", which Qt's keyword macro would rewrite: they come first.
#include "tests/app/platform/keychain/keyring.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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

  // Connecting runs its command with the secret as its input, as without a keyring; keeping the secret then fails
  // at once, and it is kept nowhere else.
  runner.answer({"toggl", "projects"}, "[]");
  const struct {
    std::function<void()> connect;
    std::vector<std::string> command;
    std::string secret;
    std::string message;
  } connections[] = {
      {[&] { model.setTogglKey("new-token"); }, {"toggl", "link"}, "new-token",
       "Could not access the Toggl Track API token in the keyring. The keyring did not answer."},
      {[&] { model.setOpenRouterKey("sk-or-v1-new"); }, {"openrouter-sync", "--key-stdin"}, "sk-or-v1-new",
       "Could not access the OpenRouter management key in the keyring. The keyring did not answer."},
  };
  for (const auto& connection : connections) {
    SCOPED_TRACE(connection.message);
    connection.connect();
    ASSERT_TRUE(test::processEventsUntil(settled, 10000));
    EXPECT_EQ(model.error(), connection.message);
    const auto ran = runner.callsOf(connection.command);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].arguments, connection.command);
    EXPECT_EQ(ran[0].secretInput, connection.secret);
  }

  // The keyring answers again: the start's lookup of the saved key gets its answer, and the key is used.
  stopped.resume();
  const auto keptKeySynced = [&] {
    for (const auto& call : runner.callsOf({"openrouter-sync"})) {
      if (call.secretInput == "sk-or-v1-kept") return true;
    }
    return false;
  };
  ASSERT_TRUE(test::processEventsUntil([&] { return model.openRouterConnected() && keptKeySynced(); }, 20000));
  // Every call the stop held has its answer, so the keyring is asked afresh.
  ASSERT_TRUE(test::processEventsUntil([] { return !KeyringCalls::silent(); }, 20000));
  EXPECT_EQ(openRouter.load(), "sk-or-v1-kept");
  EXPECT_EQ(IntegrationKeychain(IntegrationKeychain::Kind::toggl).load(), std::nullopt);
  openRouter.remove();
  keyring.TearDown();
}

}  // namespace
}  // namespace pendrel
