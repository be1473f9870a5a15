// The session bus socket found in the environment, and whether a bus behind it answers in time.
#include "app/platform/session_bus_check.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/scoped_variable.h"
#include "tests/support/session_bus.h"
#include "tests/support/silent_socket.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using namespace std::chrono_literals;

TEST(SessionBusCheckTest, FindsTheSocketAsTheBusLibraryDoes) {
  const struct {
    std::map<std::string, std::string> variables;
    std::optional<std::string> socket;
  } table[] = {
      {{{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/7/bus"}}, "/run/user/7/bus"},
      {{{"DBUS_SESSION_BUS_ADDRESS", "unix:guid=ab12,path=/tmp/my%20bus;unix:path=/other"}}, "/tmp/my bus"},
      {{{"DBUS_SESSION_BUS_ADDRESS", "unix:abstract=/tmp/dbus-x,guid=1"}}, std::string(1, '\0') + "/tmp/dbus-x"},
      {{{"DBUS_SESSION_BUS_ADDRESS", "tcp:host=localhost,port=1"}}, std::nullopt},
      {{{"DBUS_SESSION_BUS_ADDRESS", "unix:tmpdir=/tmp"}}, std::nullopt},
      {{{"XDG_RUNTIME_DIR", "/run/user/7"}}, "/run/user/7/bus"},
      {{{"DBUS_SESSION_BUS_ADDRESS", ""}, {"XDG_RUNTIME_DIR", "/run/user/8"}}, "/run/user/8/bus"},
      {{}, std::nullopt},
  };
  for (const auto& row : table) {
    const auto found = SessionBusCheck::socket([&](const char* name) -> std::optional<std::string> {
      const auto value = row.variables.find(name);
      if (value == row.variables.end()) return std::nullopt;
      return value->second;
    });
    EXPECT_EQ(found, row.socket) << (row.variables.empty() ? "" : row.variables.begin()->second);
  }
}

TEST(SessionBusCheckTest, OnlyABusThatTakesTheConnectionAndKeepsSilentFails) {
  test::TempFolder folder;
  const test::SilentSocket silent(folder / "silent");
  EXPECT_FALSE(SessionBusCheck::answers(folder / "silent", 300ms));
  // Nothing there at all: the bus library fails at once by itself.
  EXPECT_TRUE(SessionBusCheck::answers(folder / "missing", 300ms));
  const test::SessionBus bus;
  const auto socket = SessionBusCheck::socket(GraphicalSession::environment);
  ASSERT_TRUE(socket);
  EXPECT_TRUE(SessionBusCheck::answers(*socket, 20s));
}

TEST(SessionBusCheckTest, ASilentBusIsLeftForNone) {
  test::TempFolder folder;
  const test::SilentSocket silent(folder / "silent");
  test::ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder / "silent"));
  EXPECT_TRUE(SessionBusCheck::leaveSilentBus(300ms));
  const auto now = GraphicalSession::environment("DBUS_SESSION_BUS_ADDRESS");
  ASSERT_TRUE(now);
  EXPECT_NE(*now, "unix:path=" + (folder / "silent"));
  EXPECT_TRUE(SessionBusCheck::answers(*SessionBusCheck::socket(GraphicalSession::environment), 300ms));

  const test::SessionBus bus;
  EXPECT_FALSE(SessionBusCheck::leaveSilentBus(20s));
}

}  // namespace
}  // namespace pendrel
