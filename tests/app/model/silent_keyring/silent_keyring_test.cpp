// A keyring that stops answering: the start goes on without it, a connection fails at once and stores nothing, and
// the keyring's answer shows once it comes.
// GLib's headers name a member "signals", which Qt's keyword macro would rewrite: they come first.
#include "tests/app/platform/keychain/keyring.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <string>

#include "app/model/core/ledger_snapshots.h"
#include "app/model/ledger_model.h"
#include "app/model/provider_usage_store.h"
#include "app/platform/integration_keychain.h"
#include "tests/app/model/core/snapshot_cache_support.h"
#include "tests/app/model/fake_ledger_runner.h"
#include "tests/app/process_events_until.h"
#include "tests/app/qt_application.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// The process that owns the Secret Service's name on the bus.
pid_t secretServiceProcess() {
  sd_bus* bus = nullptr;
  if (sd_bus_open_user(&bus) < 0) return -1;
  sd_bus_message* reply = nullptr;
  std::uint32_t pid = 0;
  const bool asked = sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                        "GetConnectionUnixProcessID", nullptr, &reply, "s",
                                        "org.freedesktop.secrets") >= 0 &&
                     sd_bus_message_read(reply, "u", &pid) >= 0;
  sd_bus_message_unref(reply);
  sd_bus_flush_close_unref(bus);
  return asked ? static_cast<pid_t>(pid) : -1;
}

// Holds the process stopped, as a keyring daemon that hangs, until resumed or destroyed.
class Stopped {
 public:
  explicit Stopped(pid_t pid) : pid_(pid) { ::kill(pid_, SIGSTOP); }
  ~Stopped() { resume(); }
  void resume() {
    if (pid_ > 0) ::kill(std::exchange(pid_, -1), SIGCONT);
  }

 private:
  pid_t pid_;
};

TEST(SilentKeyring, TheStartAndConnectionsGoOnWithoutItAndItsAnswerShowsWhenItComes) {
  test::application();
  test::Keyring keyring;
  keyring.SetUp();
  const IntegrationKeychain toggl(IntegrationKeychain::Kind::toggl);
  toggl.save("kept-token");
  const pid_t daemon = secretServiceProcess();
  ASSERT_GT(daemon, 0);

  test::TempFolder folder;
  test::FakeSnapshotCommand snapshotCommand{TimeZone::current().identifier()};
  test::BuildThreads threads;
  const std::string ledger = folder.write("ledger.sqlite3", "a ledger");
  auto snapshots = std::make_shared<LedgerSnapshots>(ledger, folder / "cache", snapshotCommand.runner(), threads.launch());
  test::FakeLedgerRunner runner;
  runner.answer({"sync"}, R"({"directories": {"codex": ["/home/ann/.codex"]}, "files_deferred": 0})");
  runner.answer({"openrouter-sync"}, "{}");
  LedgerModel model(snapshots, runner.runner(), ProviderUsageStore::ofLedger());
  const auto settled = [&] { return !model.busy() && !model.loadingPeriod(); };

  Stopped stopped(daemon);
  model.start();
  // Well within one D-Bus call's own 25-s time-out, which the start waited for (several times over) before.
  ASSERT_TRUE(test::processEventsUntil(settled, 10000)) << "the start waits for the keyring";
  EXPECT_NE(model.snapshot(), nullptr);
  EXPECT_EQ(model.error(), std::nullopt);
  EXPECT_TRUE(runner.ran({"sync"}));
  EXPECT_FALSE(model.togglConnected());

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

  // The keyring answers again: the start's question about the saved token gets its answer, which shows.
  stopped.resume();
  ASSERT_TRUE(test::processEventsUntil([&] { return model.togglConnected(); }, 20000));
  EXPECT_EQ(toggl.load(), "kept-token");
  toggl.remove();
  keyring.TearDown();
}

}  // namespace
}  // namespace pendrel
