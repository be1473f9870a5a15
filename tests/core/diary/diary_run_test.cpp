// Tests for the unattended diary run with fake agents: the due check, the guard and back-off, the agent's vectors and outcomes.
#include "core/diary/diary_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "core/diary/diary_store.h"
#include "core/engine/base/json.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "core/platform/files.h"
#include "tests/support/engine_errors.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

const UUID routine = *UUID::parse("3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3");
// Well after the routine's first workdays, so a daily entry is due.
const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1741953600));  // 2025-03-14 12:00 UTC
const double nowSeconds = 1741953600;

int posts = 0;
bool countPost(Notify::Notification notification) {
  if (notification == Notify::Notification::diaryChanged) ++posts;
  return true;
}

class DiaryRunTest : public ::testing::Test {
 protected:
  DiaryRunTest() : state_("XDG_STATE_HOME", folder / "state") {
    auto db = Schema::open(ledger);
    db.script("INSERT INTO projects VALUES ('Atlas', NULL, 'billable')");
    Store::setSetting(db, "timezone", "UTC");
    DiaryStore::saveRoutine(db, "Atlas", {routine, DiaryAgent::codex, "Be brief.", std::nullopt, "2025-03-10",
                                          std::nullopt});
    std::filesystem::create_directories(folder / "work");
    posts = 0;
  }
  // A fake agent that records its arguments, folder and PATH, then runs `tail`.
  DiarySchedule::Runner agent(DiaryAgent kind, const std::string& tail) {
    const auto path = folder.write(
        "agents/agent", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + (folder / "args") + "\"\npwd > \"" +
                            (folder / "cwd") + "\"\necho \"$PATH\" > \"" + (folder / "path") + "\"\necho logged\n" +
                            tail + "\n",
        0755);
    return {kind, path, folder / "work"};
  }
  void setAttempt(const std::string& json) {
    auto db = Schema::open(ledger);
    Store::setSetting(db, "diary_schedule_status/" + routine.text(), json);
  }
  std::optional<DiarySchedule::Attempt> attempt() {
    auto db = Schema::open(ledger);
    return DiarySchedule::lastAttempt(db, routine);
  }
  DiarySchedule::RunOptions options(bool force = false) {
    DiarySchedule::RunOptions result;
    result.cli = "/opt/q/PendrelCLI";
    result.force = force;
    result.now = now;
    result.agentLimit = std::chrono::seconds(1);
    result.post = countPost;
    return result;
  }
  bool started() { return std::filesystem::exists(folder / "args"); }

  test::TempFolder folder;
  test::ScopedVariable state_;
  std::string ledger = folder / "ledger.sqlite";
};

TEST_F(DiaryRunTest, OutcomesAreRecorded) {
  struct Case {
    DiaryAgent kind;
    std::string tail;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {DiaryAgent::codex, "exit 0", "Codex finished without saving the diary. Open the run log for details."},
           {DiaryAgent::claude, "exit 2", "Claude Code stopped with exit status 2. Open the run log for details."},
           {DiaryAgent::codex, "sleep 30", "Codex stopped with exit status 143. Open the run log for details."},
       }) {
    {
      auto db = Schema::open(ledger);
      DiaryStore::saveRoutine(db, "Atlas", {routine, c.kind, "Be brief.", std::nullopt, "2025-03-10", std::nullopt});
      db.script("DELETE FROM settings WHERE key LIKE 'diary_schedule_status/%'");
    }
    posts = 0;
    DiarySchedule::run(ledger, routine, agent(c.kind, c.tail), options());
    const auto last = attempt();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->message, c.message);
    EXPECT_EQ(last->running, std::nullopt);
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(readRegularFile(folder / "cwd"), folder / "work" + "\n");
    EXPECT_EQ(readRegularFile(DiarySchedule::logPath(routine)), "logged\n");
    struct stat info {};
    ASSERT_EQ(::stat(DiarySchedule::logPath(routine).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
}

// An agent that forks and exits leaves nothing running or writing the log,
// and a chatty one leaves only the last bytes of its output in it.
TEST_F(DiaryRunTest, TheRunEndsWhatTheAgentLeftAndKeepsTheLogsTail) {
  DiarySchedule::RunOptions limited = options();
  limited.agentLimit = std::chrono::seconds(20);
  const std::string pidFile = folder / "grandchild";
  DiarySchedule::run(ledger, routine,
                     agent(DiaryAgent::codex, "(while :; do echo late; sleep 0.05; done) & echo $! > \"" + pidFile +
                                                  "\"; sleep 0.2; exit 0"),
                     limited);
  EXPECT_EQ(attempt()->message, "Codex finished without saving the diary. Open the run log for details.");
  const auto grandchild = readRegularFile(pidFile);
  ASSERT_TRUE(grandchild);
  EXPECT_TRUE(test::endsSoon(std::stoi(*grandchild)));
  const std::string log = readRegularFile(DiarySchedule::logPath(routine)).value_or("");
  EXPECT_TRUE(log.starts_with("logged\nlate\n")) << log;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(readRegularFile(DiarySchedule::logPath(routine)), log);

  setAttempt(R"({"message": "", "at": 0})");
  limited.logLimit = 1000;
  DiarySchedule::run(ledger, routine,
                     agent(DiaryAgent::codex, "head -c 100000 /dev/zero | tr '\\0' x; echo; echo last line"),
                     limited);
  // "logged\n", the 100000 x and two lines: 100018 bytes, of which the last 1000 are kept.
  EXPECT_EQ(readRegularFile(DiarySchedule::logPath(routine)),
            "[… 99018 earlier bytes were cut …]\n" + std::string(989, 'x') + "\nlast line\n");
}

TEST_F(DiaryRunTest, GuardAndBackOff) {
  struct Case {
    std::string attempt;
    bool force;
    bool starts;
  };
  const auto ago = [](double seconds) { return JSON(nowSeconds - seconds).pythonText(std::nullopt); };
  for (const Case& c : std::vector<Case>{
           {R"({"message": "", "at": )" + ago(59 * 60) + R"(, "running": true})", true, false},
           {R"({"message": "", "at": )" + ago(60 * 60) + R"(, "running": true})", false, true},
           {R"({"message": "boom", "at": )" + ago(10 * 60) + "}", false, false},
           {R"({"message": "boom", "at": )" + ago(10 * 60) + "}", true, true},
           {R"({"message": "boom", "at": )" + ago(15 * 60) + "}", false, true},
           {R"({"message": "", "at": )" + ago(60) + "}", false, true},
       }) {
    setAttempt(c.attempt);
    std::filesystem::remove(folder / "args");
    DiarySchedule::run(ledger, routine, agent(DiaryAgent::codex, "exit 0"), options(c.force));
    EXPECT_EQ(started(), c.starts) << c.attempt << c.force;
  }
}

TEST_F(DiaryRunTest, NothingDueOrOtherAgentWritesNothing) {
  DiarySchedule::run(ledger, routine, agent(DiaryAgent::claude, "exit 0"), options());
  auto early = options();
  early.now = std::chrono::system_clock::time_point(std::chrono::seconds(1741564800));  // 2025-03-10 00:00 UTC
  DiarySchedule::run(ledger, routine, agent(DiaryAgent::codex, "exit 0"), early);
  EXPECT_FALSE(started());
  EXPECT_EQ(attempt(), std::nullopt);
  EXPECT_EQ(posts, 0);
}

TEST_F(DiaryRunTest, ErrorsAfterTheChecksAreRecorded) {
  auto runner = agent(DiaryAgent::codex, "exit 0");
  runner.directory = folder / "gone";
  EXPECT_EQ(test::errorMessage([&] { DiarySchedule::run(ledger, routine, runner, options()); }),
            "Choose an existing folder for the agent to work in.");
  EXPECT_EQ(attempt()->message, "Choose an existing folder for the agent to work in.");
  auto noCli = options(true);
  noCli.cli.reset();
  EXPECT_EQ(test::errorMessage([&] { DiarySchedule::run(ledger, routine, agent(DiaryAgent::codex, "exit 0"), noCli); }),
            "Quillfen couldn’t find its command-line tool.");
  EXPECT_FALSE(started());
}

TEST_F(DiaryRunTest, AgentVectorsAndPath) {
  const DiarySchedule::Runner codex{DiaryAgent::codex, "/a/bin/codex", "/w"};
  const auto args = DiarySchedule::agentArguments(codex, "/opt/q \"x\"/PendrelCLI", "/l/é.sqlite", routine);
  ASSERT_EQ(args.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(args.begin(), args.begin() + 8),
            (std::vector<std::string>{"exec", "--skip-git-repo-check", "--sandbox", "read-only", "-c",
                                      R"(mcp_servers.quillfen_diary.command="/opt/q \"x\"/PendrelCLI")", "-c",
                                      R"(mcp_servers.quillfen_diary.args=["mcp", "--access=write", "--db=/l/é.sqlite", )"
                                      R"("--diary-project=3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3"])"}));
  EXPECT_EQ(args[8], DiarySchedule::instruction("quillfen_diary", false));

  const auto claude = DiarySchedule::agentArguments({DiaryAgent::claude, "/c", "/w"}, "/q", "/l", routine);
  ASSERT_EQ(claude.size(), 9u);
  EXPECT_EQ(claude[2], R"({"mcpServers": {"quillfen_diary": {"type": "stdio", "command": "/q", "args": ["mcp", )"
                       R"("--access=write", "--db=/l", "--diary-project=3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3"]}}})");
  EXPECT_EQ(claude[4],
            "mcp__quillfen_diary__get_diary_work,mcp__quillfen_diary__submit_diary_entry,"
            "mcp__quillfen_diary__get_diary_retro_work,mcp__quillfen_diary__submit_diary_retro,Read,Grep,Glob,"
            "Bash(git log:*),Bash(git show:*),Bash(git diff:*),Bash(git branch --list:*),"
            "Bash(git branch --show-current),Bash(gh pr list:*),Bash(gh pr view:*),Bash(gh pr diff:*),"
            "Bash(gh pr checks:*),Bash(gh issue list:*),Bash(gh issue view:*),Bash(gh search:*)");
  EXPECT_EQ((std::vector<std::string>{claude[0], claude[1], claude[3], claude[5], claude[6], claude[7]}),
            (std::vector<std::string>{"--print", "--mcp-config", "--allowedTools", "--disallowedTools",
                                      "Bash(git *--output*)", "--"}));

  const std::string fixed = "/a/bin:/home/linuxbrew/.linuxbrew/bin:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin";
  EXPECT_EQ(DiarySchedule::agentPath(codex, nullptr), fixed);
  EXPECT_EQ(DiarySchedule::agentPath(codex, "/x::rel:/y"), fixed + ":/x:/y");
}

}  // namespace
}  // namespace pendrel
