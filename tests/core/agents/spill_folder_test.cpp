// The spill folder: spill files are made there and unlinked at once, a later sync removes what a killed one left,
// and a full folder defers the file with a message naming the folder and the file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/agents/claude_reader.h"
#include "core/agents/log_records.h"
#include "core/agents/spill_database.h"
#include "core/agents/sync.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

namespace fs = std::filesystem;

// A process id that no process has any more: a child's, once it is reaped.
pid_t goneProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// A Claude Code transcript of `count` requests, each of its own id.
std::string requests(int count) {
  std::string text;
  for (int n = 0; n < count; ++n) {
    text += R"({"type": "assistant", "timestamp": "2025-04-01T10:)" + std::string(n % 60 < 10 ? "0" : "") +
            std::to_string(n % 60) + R"(:00.000Z", "requestId": "r)" + std::to_string(n) +
            R"(", "sessionId": "s", "message": {"id": "msg_)" + std::to_string(n) +
            R"(", "model": "m", "usage": {"input_tokens": 1}}})" + "\n";
  }
  return text;
}

class SpillFolderTest : public ::testing::Test {
 protected:
  test::TempFolder scratch_;
  // The spill folder lies in the temporary folder SQLite would pick.
  test::ScopedVariable sqliteTemporary_{"SQLITE_TMPDIR", nullptr};
  test::ScopedVariable temporary_{"TMPDIR", scratch_.path()};
  const std::string folder_ = AgentLogs::spillFolder();

  // An empty file in the spill folder, as a process killed between making and unlinking it leaves it.
  std::string leftBy(pid_t pid) {
    ::mkdir(folder_.c_str(), 0700);
    const std::string path = folder_ + "/spill-" + std::to_string(pid) + "-1-42";
    scratch_.write(fs::relative(path, scratch_.path()).string(), "");
    return path;
  }
};

TEST_F(SpillFolderTest, SpillFilesAreMadeInTheFolderAndUnlinkedAtOnce) {
  EXPECT_EQ(folder_, scratch_.path() + "/pendrel-spill-" + std::to_string(::geteuid()));
  AgentLogs::SpillDatabase spill;
  // More than the pages it caches, so the file is really written.
  for (int n = 0; n < 4000; ++n) spill.intern(std::string(1000, static_cast<char>('a' + n % 26)) + std::to_string(n));
  std::vector<std::string> open;
  for (const auto& link : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    const std::string target = fs::read_symlink(link.path(), error).string();
    if (!error && target.starts_with(folder_ + "/")) open.push_back(target);
  }
  ASSERT_EQ(open.size(), 1u);
  EXPECT_TRUE(open[0].starts_with(folder_ + "/spill-" + std::to_string(::getpid()) + "-")) << open[0];
  EXPECT_TRUE(open[0].ends_with(" (deleted)")) << open[0];
  EXPECT_TRUE(fs::is_empty(folder_));
  struct stat status {};
  ASSERT_EQ(::stat(folder_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(SpillFolderTest, ALaterSyncRemovesWhatAKilledOneLeft) {
  const std::string killed = leftBy(goneProcess());
  const std::string running = leftBy(::getpid());
  const std::string other = folder_ + "/notes.txt";
  scratch_.write(fs::relative(other, scratch_.path()).string(), "kept");
  EXPECT_EQ(AgentLogs::removeLeftSpills(), 1u);
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(other));

  // The sync command removes them before it reads anything.
  const std::string again = leftBy(goneProcess());
  const test::ProgramRun run = test::runProgram(
      {"/usr/bin/env", "-i", "HOME=" + scratch_ / "home", "TMPDIR=" + scratch_.path(), "PATH=/usr/bin:/bin",
       "PENDREL_DB=" + scratch_ / "ledger.sqlite3", std::string(PENDREL_BIN_DIR) + "/PendrelCLI", "sync",
       "--opencode-db", ":memory:"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(again));
  EXPECT_TRUE(fs::exists(running));

  // A folder that others may write is not this user's spill folder: nothing in it is touched.
  const std::string gone = leftBy(goneProcess());
  ::chmod(folder_.c_str(), 0777);
  EXPECT_EQ(AgentLogs::removeLeftSpills(), 0u);
  EXPECT_TRUE(fs::exists(gone));
}

TEST_F(SpillFolderTest, AFullFolderDefersTheFileNamingTheFolderAndTheFile) {
  const std::string transcript = scratch_.write("claude/t.jsonl", requests(2000));
  // A reader that spills from its first record, into a folder with room for a few pages.
  const FileSource spilling{"claude", {}, [](const std::string& path, ImportStats& stats) {
                              auto records = Log::records(path, stats, &AgentLogs::claudeKeys());
                              return AgentLogs::claudeEntriesWithin(records, "t", 0);
                            },
                            [transcript] { return std::vector<std::string>{transcript}; }};
  Database db = Schema::open(scratch_ / "ledger.sqlite3");
  const struct Room {
    Room() { AgentLogs::SpillDatabase::limitRoom(std::uint64_t{16} << 10); }
    ~Room() { AgentLogs::SpillDatabase::limitRoom(std::nullopt); }
  } room;
  Sync::Options options;
  options.provider = "claude";
  const JSON stats = Sync::run(db, options, {spilling});
  EXPECT_EQ(stats["files_deferred"], JSON(1)) << stats.pythonText(2);
  EXPECT_EQ(stats["source_errors"], JSON::strings({"claude: " + transcript + ": no room left in the spill folder " +
                                                   folder_ +
                                                   " (database or disk is full); the file is read at the next sync"}));
}

}  // namespace
}  // namespace pendrel
