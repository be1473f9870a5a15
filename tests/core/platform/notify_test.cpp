// Tests for cross-process notifications: names, sending on a private session bus, and no bus at all.
#include "core/platform/notify.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/scoped_variable.h"
#include "tests/support/session_bus.h"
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

TEST(Notify, SignalsReachAListenerOnTheSessionBus) {
  test::SessionBus bus;
  EXPECT_TRUE(Notify::post(Notification::rulesChanged));
  EXPECT_TRUE(Notify::post(Notification::diaryChanged));
  EXPECT_EQ(bus.take(2), (std::vector<std::string>{"RulesChanged", "DiaryChanged"}));
}

}  // namespace
}  // namespace pendrel
