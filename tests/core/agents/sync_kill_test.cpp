// A first sync killed with SIGKILL at random moments: the ledger stays whole and a second sync completes it.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/engine/ledger/database.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

using Clock = std::chrono::steady_clock;

// A small generated history (some files compressed, some lines broken), made once for the suite.
const std::string& history() {
  static const test::TempFolder folder;
  static const std::string tree = [] {
    const std::string made = folder / "history";
    const test::ProgramRun run = test::runProgram(
        {"python3", std::string(PENDREL_SOURCE_DIR) + "/bench/gen_agent_history.py", made, "--files", "120"});
    if (run.status != 0) throw std::runtime_error("gen_agent_history.py failed: " + run.err);
    return made;
  }();
  return tree;
}

// PendrelCLI with the arguments on the ledger, with an empty home so this machine's own agents stay out.
std::vector<std::string> command(const test::TempFolder& scratch, const std::string& ledger,
                                 const std::vector<std::string>& arguments) {
  std::vector<std::string> argv = {"/usr/bin/env", "-i", "HOME=" + scratch / "home", "PENDREL_DB=" + ledger,
                                   "PATH=/usr/bin:/bin", std::string(PENDREL_BIN_DIR) + "/PendrelCLI"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return argv;
}

std::vector<std::string> syncCommand(const test::TempFolder& scratch, const std::string& ledger) {
  return command(scratch, ledger,
                 {"sync", "--codex-dir", history() + "/codex/sessions", "--claude-dir", history() + "/claude/projects",
                  "--opencode-db", ":memory:"});
}

// How long running the command takes, checking that it succeeds.
std::chrono::microseconds timed(const std::vector<std::string>& argv) {
  const auto started = Clock::now();
  const test::ProgramRun run = test::runProgram(argv);
  EXPECT_EQ(run.status, 0) << run.err;
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
}

// What a sync stores: every entry and every file signature, in key order.
std::string stored(const std::string& ledger) {
  Database db(ledger);
  return testing::rows(db, "SELECT * FROM entries ORDER BY id") + "\n" +
         testing::rows(db, "SELECT * FROM sources ORDER BY path");
}

TEST(SyncKillTest, AKilledFirstSyncLeavesASoundLedgerThatTheNextSyncCompletes) {
  test::TempFolder scratch;
  const std::string whole = scratch / "whole.sqlite3";
  const auto span = timed(syncCommand(scratch, whole));
  const std::string expected = stored(whole);
  ASSERT_NE(expected.find("codex:"), std::string::npos);
  // Kills land after the program's start-up (which opens the ledger), while it reads and writes.
  const auto startUp = std::min(span, timed(command(scratch, scratch / "start.sqlite3", {"project", "list"})));

  const unsigned seed = std::random_device()();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::int64_t> moment(startUp.count(), span.count());
  for (int round = 0; round < 5; ++round) {
    const std::string ledger = scratch / ("killed-" + std::to_string(round) + ".sqlite3");
    const std::chrono::microseconds after(moment(random));
    SCOPED_TRACE("killed after " + std::to_string(after.count()) + " µs");
    {
      // Its end kills the program with SIGKILL, wherever it is.
      test::BackgroundProgram killed(syncCommand(scratch, ledger));
      std::this_thread::sleep_for(after);
    }
    {
      Database db(ledger);
      EXPECT_EQ(testing::rows(db, "PRAGMA integrity_check"), R"([["ok"]])");
    }
    timed(syncCommand(scratch, ledger));
    EXPECT_EQ(stored(ledger), expected);
    Database db(ledger);
    EXPECT_EQ(testing::rows(db, "SELECT value FROM settings WHERE key = 'agent_import_interrupted'"), "[]");
  }
}

}  // namespace
}  // namespace pendrel
