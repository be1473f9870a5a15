// Tests for cross-process notifications: names, sending on a private session bus, and no bus at all.
#include "core/platform/notify.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scoped_variable.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Notify::Notification;

using test::ScopedVariable;

TEST(Notify, Names) {
  EXPECT_EQ(Notify::name(Notification::rulesChanged), "com.velmorrow.pendrel.rules-changed");
  EXPECT_EQ(Notify::name(Notification::diaryChanged), "com.velmorrow.pendrel.diaryChanged");
  EXPECT_EQ(Notify::member(Notification::rulesChanged), "RulesChanged");
  EXPECT_EQ(Notify::member(Notification::diaryChanged), "DiaryChanged");
}

TEST(Notify, WithoutASessionBusNothingIsSent) {
  const test::TempFolder folder;
  const ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  const ScopedVariable runtime("XDG_RUNTIME_DIR", folder.path());
  EXPECT_FALSE(Notify::post(Notification::rulesChanged));
  const ScopedVariable noRuntime("XDG_RUNTIME_DIR", std::nullopt);
  EXPECT_FALSE(Notify::post(Notification::diaryChanged));
}

// The members of the signals a listener on the bus received, in order.
std::vector<std::string> received;

int onSignal(sd_bus_message* message, void*, sd_bus_error*) {
  if (sd_bus_message_get_path(message) == std::string(Notify::objectPath) && !sd_bus_message_get_signature(message, 1)[0]) {
    received.emplace_back(sd_bus_message_get_member(message));
  }
  return 0;
}

TEST(Notify, SignalsReachAListenerOnTheSessionBus) {
  char folder[] = "/tmp/pendrel-bus-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  const std::string socket = std::string(folder) + "/bus";
  test::BackgroundProgram daemon(
      {"dbus-daemon", "--session", "--nofork", "--print-address=1", "--address=unix:path=" + socket});
  const auto address = daemon.readLine(std::chrono::seconds(20));
  ASSERT_TRUE(address) << "dbus-daemon did not start";
  const ScopedVariable variable("DBUS_SESSION_BUS_ADDRESS", *address);

  sd_bus* listener = nullptr;
  ASSERT_GE(sd_bus_open_user(&listener), 0);
  const std::string rule = "type='signal',interface='" + std::string(Notify::interface) + "'";
  ASSERT_GE(sd_bus_add_match(listener, nullptr, rule.c_str(), onSignal, nullptr), 0);

  received.clear();
  EXPECT_TRUE(Notify::post(Notification::rulesChanged));
  EXPECT_TRUE(Notify::post(Notification::diaryChanged));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (received.size() < 2 && std::chrono::steady_clock::now() < deadline) {
    if (sd_bus_process(listener, nullptr) == 0) sd_bus_wait(listener, 100000);
  }
  EXPECT_EQ(received, (std::vector<std::string>{"RulesChanged", "DiaryChanged"}));
  sd_bus_flush_close_unref(listener);
  unlink(socket.c_str());
  rmdir(folder);
}

}  // namespace
}  // namespace pendrel
