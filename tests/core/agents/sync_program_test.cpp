// The agent import end to end: PendrelCLI as a process on a temporary ledger and a fixture home.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/ledger/database.h"
#include "core/platform/files.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

class SyncProgramTest : public ::testing::Test {
 protected:
  SyncProgramTest() {
    folder_.write("codex/sessions/rollout.jsonl",
                  *readRegularFile(std::string(PENDREL_FIXTURES_DIR) + "/agents/codex/fork.jsonl"));
  }

  test::ProgramRun pendrel(const std::vector<std::string>& arguments) const {
    std::vector<std::string> argv{std::string(PENDREL_BIN_DIR) + "/PendrelCLI"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    test::ProgramOptions options;
    options.environment = std::vector<std::string>{
        "HOME=" + folder_.path(), "CODEX_HOME=" + folder_ / "codex", "CLAUDE_CONFIG_DIR=" + folder_ / "claude",
        "PENDREL_DB=" + ledger_,  "PATH=/usr/bin:/bin",
    };
    return test::runProgram(argv, options);
  }

  test::TempFolder folder_;
  const std::string ledger_ = folder_ / "ledger.sqlite3";
};

TEST_F(SyncProgramTest, SyncPrintsTheStatisticsAndStoresTheRows) {
  const test::ProgramRun run = pendrel({"sync", "--provider", "codex"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, R"({
  "files_read": 1,
  "files_unchanged": 0,
  "files_deferred": 0,
  "files_outside_window": 0,
  "ignored_lines": 0,
  "events_processed": 1,
  "directories": {
    "codex": [
      ")" + folder_ / "codex/sessions" + R"("
    ]
  },
  "source_errors": []
}
)");
  Database db(ledger_);
  EXPECT_EQ(testing::rows(db, "SELECT id, input, output FROM entries"), R"([["codex:child:session:unknown:usage", 3, 3]])");
}

TEST_F(SyncProgramTest, RefusedParameters) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"call", "sync_agents", "--json", R"({"provider": "foo"})"}, "Unknown provider: foo"},
      {{"sync", "--recent-days", "0"}, "Recent days must be positive"},
  };
  for (const auto& [arguments, message] : cases) {
    const test::ProgramRun run = pendrel(arguments);
    EXPECT_EQ(run.status, 1) << message;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace pendrel
