// Tests for the diary-run command's vector, exit statuses and messages, and PendrelCLI running fake agents.
#include "core/cli/diary_run_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/diary/diary_retro_store.h"
#include "core/diary/diary_run.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/run_program.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/session_bus.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

TEST(DiaryRunCommandTest, StatusesAndMessages) {
  test::TempFolder folder;
  const std::string id = "3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3";
  const std::string usage =
      "usage: pendrel diary-run LEDGER ROUTINE_ID codex|claude EXECUTABLE FOLDER [--force]\n";
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string err;
  };
  const std::string ledger = folder / "missing/ledger.sqlite";
  for (const Case& c : std::vector<Case>{
           {{ledger, id, "codex", "/x", "/w"}, 1, "pendrel: "},
           {{ledger, id, "codex", "/x", "/w", "--force"}, 1, "pendrel: "},
           {{ledger, id, "codex", "/x", "/w", "--fast"}, 2, usage},
           {{ledger, id, "gemini", "/x", "/w"}, 2, usage},
           {{ledger, "atlas", "codex", "/x", "/w"}, 2, usage},
           {{ledger, id, "codex", "/x"}, 2, usage},
           {{}, 2, usage},
           {{ledger + "\xff", id, "codex", "/x", "/w"}, 2,
            "pendrel: error: argument LEDGER: invalid UTF-8 value: '" + ledger + "\\xff'\n"},
           {{ledger, id, "codex", "/x/\xc3", "/w"}, 2,
            "pendrel: error: argument EXECUTABLE: invalid UTF-8 value: '/x/\\xc3'\n"},
           {{ledger, id, "codex", "/x", "/w\xed\xa0\x80", "--force"}, 2,
            "pendrel: error: argument FOLDER: invalid UTF-8 value: '/w\\xed\\xa0\\x80'\n"},
           {{ledger, id, "codex", "/x", "/w", "--\xff"}, 2,
            "pendrel: error: argument OPTION: invalid UTF-8 value: '--\\xff'\n"},
       }) {
    std::ostringstream err;
    EXPECT_EQ(DiaryRunCLI::run(c.words, "/opt/PendrelCLI", err), c.status) << c.words.size();
    EXPECT_TRUE(err.str().starts_with(c.err)) << err.str();
  }
  // Refused vectors open no ledger.
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

// A fake Claude that saves what the run asks for through the server command
// it was handed: the day's entry with `diary submit`, a retrospective over MCP.
constexpr const char* fakeClaude = R"(#!/usr/bin/env python3
import json, subprocess, sys
args = sys.argv[1:]
server = json.loads(args[args.index("--mcp-config") + 1])["mcpServers"]["quillfen_diary"]
cli, mcp = server["command"], server["args"]
db = next(a[len("--db="):] for a in mcp if a.startswith("--db="))
routine = next(a.split("=", 1)[1] for a in mcp if a.startswith("--diary-project="))
mode = open(sys.argv[0] + ".mode").read()
if mode == "entry":
    work = json.loads(subprocess.run([cli, "--db", db, "diary", "work", routine], capture_output=True,
                                     check=True).stdout)["work"]
    submission = {key: work[key] for key in ("work_date", "window", "through", "revision")}
    submission["entry"] = {"headline": "Shipped", "summary": "Done."}
    subprocess.run([cli, "--db", db, "diary", "submit", routine], input=json.dumps(submission), text=True,
                   check=True, capture_output=True)
elif mode == "retro":
    child = subprocess.Popen([cli] + mcp, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    def call(number, method, params):
        child.stdin.write(json.dumps({"jsonrpc": "2.0", "id": number, "method": method, "params": params}) + "\n")
        child.stdin.flush()
        return json.loads(child.stdout.readline())["result"]
    call(1, "initialize", {"clientInfo": {"name": "claude"}})
    work = call(2, "tools/call", {"name": "get_diary_retro_work", "arguments": {}})["structuredContent"]["data"]["work"]
    entry = {"headline": "March", "summary": "Quiet."}
    call(3, "tools/call", {"name": "submit_diary_retro",
                           "arguments": {"period": work["period"], "revision": work["revision"], "entry": entry}})
    child.stdin.close()
    child.wait()
)";

// PendrelCLI diary-run with a fake agent on a private session bus: what is
// due, what the agent saved, the recorded outcome and the notifications.
TEST(DiaryRunProgramTest, RecordsWhatTheAgentSaved) {
  const std::string program = std::string(PENDREL_BIN_DIR) + "/PendrelCLI";
  const UUID routine = *UUID::parse("3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3");
  struct Case {
    std::string mode;
    bool retroOnly;
    std::string message;
    std::vector<std::string> signals;
  };
  const std::vector<std::string> startAndEnd = {"DiaryChanged", "DiaryChanged"};
  // The entry's own submission announces itself between the run's two.
  const std::vector<std::string> withSubmission = {"DiaryChanged", "DiaryChanged", "DiaryChanged"};
  const std::string unsaved = "Claude Code finished without saving the diary. Open the run log for details.";
  for (const Case& c : std::vector<Case>{
           {"entry", false, "", withSubmission},
           {"none", false, unsaved, startAndEnd},
           {"retro", true, "", withSubmission},
           {"none", true, unsaved, startAndEnd},
       }) {
    test::TempFolder folder;
    test::ScopedVariable state("XDG_STATE_HOME", folder / "state");
    const std::string ledger = folder / "ledger.sqlite3";
    {
      auto db = Schema::open(ledger);
      db.script("INSERT INTO projects VALUES ('Website', 'Acme', 'billable')");
      const auto clock = DiaryStore::clock(db);
      const Day today = clock.workday(Values::nowMillis());
      // A diary that starts next week has no workday due, only the retrospective asked for.
      const Day start = today.adding(c.retroOnly ? 7 : -7);
      DiaryStore::saveRoutine(db, "Website", {routine, DiaryAgent::claude, "Be brief.", std::nullopt, start.iso(), {}});
      if (c.retroOnly) {
        const auto lastMonth = DiaryPeriod::containing(DiaryPeriod::Kind::month, today.adding(-40));
        DiaryRetroStore::request(db, "Website", lastMonth, Values::nowMillis());
      }
    }
    const std::string agent = folder.write("bin/claude", fakeClaude, 0755);
    folder.write("bin/claude.mode", c.mode);
    std::filesystem::create_directories(folder / "work");

    test::SessionBus bus;
    const auto run = test::runProgram({program, "diary-run", ledger, routine.text(), "claude", agent, folder / "work"});
    EXPECT_EQ(run.status, 0) << c.mode << run.err;
    EXPECT_EQ(bus.take(c.signals.size()), c.signals) << c.mode;
    auto db = Schema::open(ledger);
    const auto attempt = DiarySchedule::lastAttempt(db, routine);
    ASSERT_TRUE(attempt) << c.mode;
    EXPECT_EQ(attempt->message, c.message) << c.mode << c.retroOnly;
    EXPECT_EQ(attempt->running, std::nullopt);
    EXPECT_EQ(db.query("SELECT count(*) FROM diary_retros")[0][std::size_t{0}].intValue(), std::int64_t{c.mode == "retro" ? 1 : 0});
  }
}

}  // namespace
}  // namespace pendrel
