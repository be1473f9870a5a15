// Diary MCP connections over the real diary: the brief as instructions, the offered tools, calls and their notifications.
#include "core/cli/mcp_diary.h"

#include <gtest/gtest.h>

#include "core/all/core.h"
#include "core/cli/mcp_server.h"
#include "core/engine/agent_mcp_command.h"
#include "core/diary/diary_guide.h"
#include "core/diary/diary_store.h"
#include "core/engine/base/values.h"
#include "core/engine/ledger/schema.h"
#include "core/engine/ledger/settings.h"
#include "core/platform/unicode.h"
#include "tests/core/cli/mcp_child.h"
#include "tests/core/engine/ledger_files.h"
#include "tests/core/cli/mcp_fixture.h"
#include "tests/support/session_bus.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

const UUID routine = *UUID::parse("3F2A9C1B-0D4E-4A5B-8C6D-7E8F90A1B2C3");
const std::string initialize = R"({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"clientInfo": {"name": "codex"}}})";

std::string names(const std::vector<MCPTool>& tools) {
  std::string text;
  for (const auto& tool : tools) text += tool.name + " ";
  return text;
}

// A ledger with one diary that started a week ago by the real clock.
class MCPDiaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Database db = Schema::open(ledger);
    db.script("INSERT INTO projects VALUES ('Website', 'Acme', 'billable')");
    Store::setSetting(db, "timezone", "Europe/Rome");
    const Day weekAgo = DiaryStore::clock(db).workday(Values::nowMillis()).adding(-7);
    DiaryStore::saveRoutine(db, "Website", {routine, DiaryAgent::claude, "\nBe brief.\n", std::nullopt, weekAgo.iso(), {}});
    testing::fake::posted().clear();
  }

  MCP::Session session(MCP::Access access, bool workspace = false) {
    MCP::Options options = testing::options(ledger, access);
    if (workspace) {
      options.diaryWorkspace = true;
    } else {
      options.diaryRoutine = routine;
    }
    MCP::Services services = Core::mcpServices();
    services.post = testing::fake::record;
    return MCP::Session(options, services);
  }
  JSON data(MCP::Session& s, const std::string& tool, const std::string& arguments = "{}") {
    const JSON result = testing::callResult(s, tool, arguments);
    EXPECT_EQ(result["isError"], JSON(false)) << result.pythonText(std::nullopt);
    return result["structuredContent"]["data"];
  }

  test::TempFolder folder;
  std::string ledger = folder / "ledger.sqlite3";
};

TEST_F(MCPDiaryTest, InitializeSendsTheBriefAndRegistersTheProject) {
  MCP::Session s = session(MCP::Access::write);
  const JSON answer = *s.respond(JSON::parse(initialize));
  EXPECT_EQ(answer["result"]["instructions"],
            JSON(DiaryGuide::text("Website", "Acme", "Be brief.", DiaryGuide::MCPTools{},
                                  DiaryClock{*TimeZone::named("Europe/Rome"), 300})));
  Database db(ledger);
  EXPECT_EQ(testing::rows(db, "SELECT kind, project, client FROM agent_connections"), R"([["diary", "Website", "codex"]])");

  MCP::Session workspace = session(MCP::Access::read, true);
  EXPECT_EQ((*workspace.respond(JSON::parse(initialize)))["result"]["instructions"],
            JSON(DiaryGuide::workspace(DiaryClock{*TimeZone::named("Europe/Rome"), 300})));
}

TEST_F(MCPDiaryTest, AnUnreadableClockGivesTheDefaultOne) {
  {
    Database db(ledger);
    Store::setSetting(db, "diary_cutoff", "25:00");
  }
  MCP::Session s = session(MCP::Access::read);
  EXPECT_EQ((*s.respond(JSON::parse(initialize)))["result"]["instructions"],
            JSON(DiaryGuide::text("Website", "Acme", "Be brief.", DiaryGuide::MCPTools{}, DiaryGuide::defaultClock())));
}

TEST_F(MCPDiaryTest, ToolsByConnectionAndAccess) {
  EXPECT_EQ(names(session(MCP::Access::write).tools()),
            "get_diary_work submit_diary_entry get_diary_retro_work submit_diary_retro ");
  EXPECT_EQ(names(session(MCP::Access::read).tools()), "get_diary_work get_diary_retro_work ");
  EXPECT_EQ(names(session(MCP::Access::write, true).tools()),
            "get_diary_tasks get_diary_work submit_diary_entry get_diary_retro_work submit_diary_retro ");
  EXPECT_EQ(names(session(MCP::Access::read, true).tools()), "get_diary_tasks get_diary_work get_diary_retro_work ");
  for (const MCPTool& tool : session(MCP::Access::write).tools()) {
    EXPECT_EQ(tool.fixed, (JSON::Object{{"routine_id", routine.text()}})) << tool.name;
  }
  for (const MCPTool& tool : session(MCP::Access::write, true).tools()) EXPECT_TRUE(tool.fixed.empty()) << tool.name;
}

TEST_F(MCPDiaryTest, ARoutineConnectionWritesOnlyItsOwnDiary) {
  MCP::Session s = session(MCP::Access::write);
  s.respond(JSON::parse(initialize));
  const JSON refused = testing::callResult(s, "get_diary_work", R"({"routine_id": "00000000-0000-4000-8000-000000000001"})");
  EXPECT_EQ(refused["structuredContent"]["error"].pythonText(std::nullopt),
            R"({"code": "invalid_argument", "message": "Unknown argument: routine_id"})");

  const JSON work = data(s, "get_diary_work")["work"];
  ASSERT_FALSE(work.isNull());
  JSON submission = JSON::object();
  for (const char* key : {"work_date", "window", "through", "revision"}) submission.set(key, work[key]);
  submission.set("entry", JSON::object({{"headline", "Shipped"}, {"summary", "Done."}}));
  EXPECT_EQ(data(s, "submit_diary_entry", submission.compactText())["changed"], JSON(true));
  EXPECT_EQ(testing::fake::posted(), std::vector<Notify::Notification>{Notify::Notification::diaryChanged});
  testing::fake::posted().clear();
  EXPECT_EQ(data(s, "submit_diary_entry", submission.compactText())["changed"], JSON(false));
  submission.set("revision", 7);
  submission.set("entry", JSON::object({{"headline", "Other"}, {"summary", "Done."}}));
  EXPECT_EQ(testing::callResult(s, "submit_diary_entry", submission.compactText())["isError"], JSON(true));
  EXPECT_TRUE(testing::fake::posted().empty());

  // The retrospective tools of a routine connection keep to its project.
  EXPECT_EQ(data(s, "get_diary_retro_work")["scope"].pythonText(std::nullopt),
            R"({"project": "Website", "name": "Website", "client": "Acme"})");
  Database db(ledger);
  EXPECT_EQ(testing::rows(db, "SELECT worked_at IS NOT NULL FROM agent_connections"), "[[1]]");
}

TEST_F(MCPDiaryTest, TheProgramAnnouncesASavedEntryOnTheSessionBus) {
  test::SessionBus bus;
  testing::MCPChild server({testing::pendrelCLI(), "mcp", "--access=write", "--db=" + ledger,
                            "--diary-project=" + unicode::lowercased(routine.text())});
  server.ask(initialize);
  const JSON work = JSON::parse(server.ask(
      R"({"jsonrpc": "2.0", "id": 2, "method": "tools/call", "params": {"name": "get_diary_work", "arguments": {}}})"))
                        ["result"]["structuredContent"]["data"]["work"];
  JSON arguments = JSON::object();
  for (const char* key : {"work_date", "window", "through", "revision"}) arguments.set(key, work[key]);
  arguments.set("entry", JSON::object({{"headline", "Shipped"}, {"summary", "Done."}}));
  const std::string call = R"({"jsonrpc": "2.0", "id": 3, "method": "tools/call", "params": {"name": "submit_diary_entry", "arguments": )" +
                           arguments.compactText() + "}}";
  EXPECT_NE(server.ask(call).find(R"("changed": true)"), std::string::npos);
  EXPECT_EQ(bus.take(1), std::vector<std::string>{"DiaryChanged"});
  EXPECT_NE(server.ask(call).find(R"("changed": false)"), std::string::npos);
  EXPECT_EQ(bus.take(1, std::chrono::milliseconds(500)), std::vector<std::string>{});
}

// Every argument list the set-up sheets and scheduled runs write starts the
// connection it describes; the callers never set both diary options.
TEST(MCPDiaryCommand, TheServerTakesEveryWrittenCommand) {
  const std::string ledger = "/home/sam/sam's ledger.sqlite3";
  for (const AgentMCPCommand& command :
       {AgentMCPCommand{"/bin/PendrelCLI", ledger, false, std::nullopt, false},
        AgentMCPCommand{"/bin/PendrelCLI", ledger, true, std::nullopt, false},
        AgentMCPCommand{"/bin/PendrelCLI", ledger, false, routine, false},
        AgentMCPCommand{"/bin/PendrelCLI", ledger, false, std::nullopt, true}}) {
    const auto options = MCP::parseCommand(command.arguments(), {});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->databasePath, ledger);
    EXPECT_EQ(options->access, command.allowSetup || command.diaryRoutine || command.diaryWorkspace ? MCP::Access::write
                                                                                                     : MCP::Access::read);
    EXPECT_EQ(options->diaryRoutine, command.diaryRoutine);
    EXPECT_EQ(options->diaryWorkspace, command.diaryWorkspace);
  }
  const AgentMCPCommand both{"/bin/PendrelCLI", ledger, false, routine, true};
  try {
    MCP::parseCommand(both.arguments(), {});
    ADD_FAILURE() << "both diary options were taken";
  } catch (const MCP::Refusal& refusal) {
    EXPECT_STREQ(refusal.what(), "use either --diary-project or --diary-workspace");
  }
}

}  // namespace
}  // namespace pendrel
