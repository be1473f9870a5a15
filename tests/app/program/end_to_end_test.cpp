// The real Quillfen on a virtual display of its own: the window in front recorded, a switch, a rule made by an
// agent taking effect at once, and the last block closed on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>

#include "core/engine/ledger/database.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/session_bus.h"
#include "tests/support/temp_folder.h"
#include "tests/support/virtual_display.h"

extern char** environ;

namespace pendrel {
namespace {

using namespace std::chrono_literals;

std::string program(const std::string& name) { return std::string(PENDREL_BIN_DIR) + "/" + name; }

// The rows of `sql` once there are `count`, or those there are after `limit`: the program writes on its own
// schedule, which a loaded machine stretches. `meanwhile` runs before each look.
auto rowsOnce(const std::string& ledger, const std::string& sql, std::size_t count, std::chrono::seconds limit,
              const std::function<void()>& meanwhile = [] {}) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (true) {
    meanwhile();
    auto rows = Database(ledger).query(sql);
    if (rows.size() == count || std::chrono::steady_clock::now() > until) return rows;
    std::this_thread::sleep_for(1s);
  }
}

// The blocks recorded so far and the window in front, for a failure's message.
std::string recorded(const std::string& ledger) {
  std::string text = "blocks:";
  for (const auto& row : Database(ledger).query("SELECT app_name || ' closed=' || closed AS line FROM focus_blocks")) {
    text += " [" + row["line"].stringValue().value_or("") + "]";
  }
  const test::ProgramRun front = test::runProgram({"xdotool", "getactivewindow", "getwindowname"});
  return text + "; in front: " + front.out;
}

TEST(EndToEndTest, TheProgramRecordsTheWindowInFrontFollowsSwitchesAndNewRulesAndClosesItsLastBlockOnSigterm) {
  test::VirtualDisplay display("1280x800x24", true);
  test::SessionBus bus;
  test::TempFolder home;
  const std::string ledger = home / "ledger.db";
  test::ScopedVariable variables[] = {{"HOME", home.path()},
                                      {"XDG_CONFIG_HOME", home / "config"},
                                      {"XDG_DATA_HOME", home / "data"},
                                      {"XDG_CACHE_HOME", home / "cache"},
                                      {"PENDREL_DB", ledger},
                                      {"QUILLFEN_DEMO", std::optional<std::string>()}};
  ASSERT_EQ(test::runProgram({program("PendrelCLI"), "init", "--timezone", "UTC"}).status, 0);
  ASSERT_EQ(test::runProgram({program("PendrelCLI"), "project", "add", "Launch", "--kind", "internal"}).status, 0);

  test::BackgroundProgram alpha({program("x11_test_window"), "--class", "testapp", "TestApp", "--name", "Alpha"});
  const auto announced = alpha.readLine(std::chrono::seconds(20));
  ASSERT_TRUE(announced);
  const std::string window = announced->substr(0, announced->find(' '));

  pid_t quillfen = -1;
  std::string path = program("Quillfen");
  char* argv[] = {path.data(), nullptr};
  ASSERT_EQ(posix_spawn(&quillfen, path.c_str(), nullptr, nullptr, argv, environ), 0);
  // A failed assertion ends the test early: the program must not outlive its display.
  struct Reaper {
    pid_t& program;
    ~Reaper() {
      if (program <= 0) return;
      ::kill(program, SIGKILL);
      ::waitpid(program, nullptr, 0);
    }
  } reaper{quillfen};
  // Once the program holds the lock it samples; the test window then comes to the front.
  const auto started = std::chrono::steady_clock::now();
  while (!std::filesystem::exists(ledger + ".focus.lock") && std::chrono::steady_clock::now() - started < 20s) {
    std::this_thread::sleep_for(100ms);
  }
  const auto sampling = std::chrono::steady_clock::now();
  ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", window}).status, 0);
  // Input now and then, and time for the first checkpoint of the open block (15 s). The program's own window,
  // shown at its start, can come to the front after the test window on a loaded machine: the test window is
  // brought back, as a person would click it.
  const auto open =
      rowsOnce(ledger, "SELECT id FROM focus_blocks WHERE app_name = 'TestApp' AND closed = 0", 1, 60s, [&] {
        test::runProgram({"xdotool", "mousemove_relative", "--", "3", "2"});
        const test::ProgramRun front = test::runProgram({"xdotool", "getactivewindow"});
        if (front.out.substr(0, front.out.find('\n')) != window) {
          test::runProgram({"xdotool", "windowactivate", "--sync", window});
        }
      });
  ASSERT_EQ(open.size(), 1u) << recorded(ledger);
  EXPECT_GE(std::chrono::steady_clock::now() - sampling, 15s);
  const test::ProgramRun timeline = test::runProgram({program("PendrelCLI"), "focus", "timeline", "--week"});
  EXPECT_EQ(timeline.status, 0) << timeline.err;
  EXPECT_NE(timeline.out.find("TestApp"), std::string::npos) << timeline.out;

  // Another window in front closes the open block at the switch, under its id. (An earlier TestApp block may have
  // closed already, when the program's own window came to the front for a moment.)
  test::BackgroundProgram gamma({program("x11_test_window"), "--class", "otherapp", "OtherApp", "--name", "Gamma"});
  const auto other = gamma.readLine(std::chrono::seconds(20));
  ASSERT_TRUE(other);
  const auto switched = std::chrono::system_clock::now();
  ASSERT_EQ(test::runProgram({"xdotool", "windowactivate", "--sync", other->substr(0, other->find(' '))}).status, 0);
  const auto closed = rowsOnce(ledger,
                               "SELECT id, ended_at FROM focus_blocks WHERE app_name = 'TestApp' AND closed = 1 AND "
                               "id = '" + *open.front()["id"].stringValue() + "'",
                               1, 20s);
  ASSERT_EQ(closed.size(), 1u) << recorded(ledger);
  const auto switchMillis =
      std::chrono::duration_cast<std::chrono::milliseconds>(switched.time_since_epoch()).count();
  EXPECT_NEAR(double(*closed.front()["ended_at"].intValue()), double(switchMillis), 1000.0);

  // A window rule made by an agent reaches the program through the rules-changed signal; the window taking
  // that title then closes the unassigned block and opens one of the rule's project.
  test::ProgramOptions calls;
  calls.input =
      R"({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"clientInfo": {"name": "agent"}}})"
      "\n"
      R"({"jsonrpc": "2.0", "id": 2, "method": "tools/call", "params": {"name": "create_tracking_rule", )"
      R"("arguments": {"field": "window", "keyword": "Beta", "project": "Launch"}}})"
      "\n";
  const test::ProgramRun agent = test::runProgram({program("PendrelCLI"), "mcp", "--access=write"}, calls);
  ASSERT_EQ(agent.status, 0) << agent.err;
  ASSERT_EQ(agent.out.find("\"isError\": true"), std::string::npos) << agent.out;
  std::this_thread::sleep_for(2s);
  const auto renamed = std::chrono::system_clock::now();
  ASSERT_EQ(test::runProgram({"xdotool", "set_window", "--name", "Beta", other->substr(0, other->find(' '))}).status,
            0);
  EXPECT_EQ(rowsOnce(ledger, "SELECT id FROM focus_blocks WHERE app_name = 'OtherApp' AND project IS NULL AND closed = 1",
                     1, 20s)
                .size(),
            1u);

  ASSERT_EQ(::kill(quillfen, SIGTERM), 0);
  int status = 0;
  const pid_t running = std::exchange(quillfen, -1);
  ASSERT_EQ(::waitpid(running, &status, 0), running);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The last block, the rule's, is closed in the ledger.
  EXPECT_EQ(Database(ledger).query("SELECT id FROM focus_blocks WHERE closed = 0").size(), 0u);
  // The rule's block is written at its first checkpoint or at its end, whichever comes first: here its end.
  const auto launch =
      Database(ledger).query("SELECT started_at FROM focus_blocks WHERE app_name = 'OtherApp' AND project = 'Launch' "
                             "AND closed = 1");
  ASSERT_EQ(launch.size(), 1u);
  const auto renameMillis = std::chrono::duration_cast<std::chrono::milliseconds>(renamed.time_since_epoch()).count();
  EXPECT_NEAR(double(*launch.front()["started_at"].intValue()), double(renameMillis), 1500.0);
}

}  // namespace
}  // namespace pendrel
