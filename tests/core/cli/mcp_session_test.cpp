// Tests for the MCP session: request checks, methods before and after initialize, offered tools, tools/call.
#include "core/cli/mcp_session.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

#include "core/diary/diary_guide.h"
#include "tests/core/cli/mcp_fixture.h"

namespace pendrel {
namespace {

using test::TempFolder;

using testing::ask;
using testing::callResult;
using testing::initializedSession;
using testing::options;

std::vector<std::string> names(const std::vector<MCPTool>& tools) {
  std::vector<std::string> all;
  for (const auto& tool : tools) all.push_back(tool.name);
  return all;
}

class MCPSessionTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string ledger = folder / "ledger.sqlite3";
};

TEST_F(MCPSessionTest, RequestChecksAndMethodsBeforeInitialize) {
  struct Case {
    std::string request;
    std::string answer;
  };
  const std::string invalid = R"({"jsonrpc": "2.0", "id": null, "error": {"code": -32600, "message": "Invalid request"}})";
  const std::vector<Case> cases = {
      {R"({"jsonrpc": "2.0", "id": 7, "method": "ping"})", R"({"jsonrpc": "2.0", "id": 7, "result": {}})"},
      {R"({"jsonrpc": "2.0", "id": null, "method": "ping"})", R"({"jsonrpc": "2.0", "id": null, "result": {}})"},
      {R"({"jsonrpc": "2.0", "id": "a", "method": "ping", "params": null})", R"({"jsonrpc": "2.0", "id": "a", "result": {}})"},
      {R"({"jsonrpc": "2.0", "id": 1.5, "method": "ping"})", R"({"jsonrpc": "2.0", "id": 1.5, "result": {}})"},
      {R"({"jsonrpc": "2.0", "id": {"x": [1]}, "method": "ping"})", R"({"jsonrpc": "2.0", "id": {"x": [1]}, "result": {}})"},
      // Notifications get no answer, whatever their method or params.
      {R"({"jsonrpc": "2.0", "method": "notifications/initialized"})", "(none)"},
      {R"({"jsonrpc": "2.0", "method": "ping", "params": []})", "(none)"},
      // The shape checks come first and answer with a null id.
      {R"({"jsonrpc": 2, "id": 1, "method": "ping"})", invalid},
      {R"({"jsonrpc": "2.1", "id": 1, "method": "ping"})", invalid},
      {R"({"id": 1, "method": "ping"})", invalid},
      {R"({"jsonrpc": "2.0", "id": 1, "method": 5})", invalid},
      {R"({"jsonrpc": "2.0", "id": 1})", invalid},
      {R"({"jsonrpc": "1.0", "method": "ping"})", invalid},
      {R"([{"jsonrpc": "2.0", "id": 1, "method": "ping"}])", invalid},
      // An id that no JSON text could echo (a number beyond a double's range).
      {R"({"jsonrpc": "2.0", "id": 1e400, "method": "ping"})", invalid},
      {R"({"jsonrpc": "2.0", "id": -1e400, "method": "ping"})", invalid},
      {R"({"jsonrpc": "2.0", "id": {"x": [1e400]}, "method": "ping"})", invalid},
      {R"("ping")", invalid},
      {"null", invalid},
      {R"({"jsonrpc": "2.0", "id": 3, "method": "ping", "params": []})",
       R"({"jsonrpc": "2.0", "id": 3, "error": {"code": -32602, "message": "Invalid params"}})"},
      {R"({"jsonrpc": "2.0", "id": 3, "method": "tools/call", "params": "x"})",
       R"({"jsonrpc": "2.0", "id": 3, "error": {"code": -32602, "message": "Invalid params"}})"},
      // Listing and calling wait for initialize; reading a resource says it is not found.
      {R"({"jsonrpc": "2.0", "id": 4, "method": "tools/list"})",
       R"({"jsonrpc": "2.0", "id": 4, "error": {"code": -32601, "message": "Method not found"}})"},
      {R"({"jsonrpc": "2.0", "id": 4, "method": "tools/call", "params": {"name": "get_status"}})",
       R"({"jsonrpc": "2.0", "id": 4, "error": {"code": -32601, "message": "Method not found"}})"},
      {R"({"jsonrpc": "2.0", "id": 4, "method": "resources/list"})",
       R"({"jsonrpc": "2.0", "id": 4, "error": {"code": -32601, "message": "Method not found"}})"},
      {R"({"jsonrpc": "2.0", "id": 4, "method": "resources/templates/list"})",
       R"({"jsonrpc": "2.0", "id": 4, "error": {"code": -32601, "message": "Method not found"}})"},
      {R"({"jsonrpc": "2.0", "id": 4, "method": "resources/read", "params": {"uri": "pendrel://status"}})",
       R"({"jsonrpc": "2.0", "id": 4, "error": {"code": -32002, "message": "Resource not found"}})"},
      {R"({"jsonrpc": "2.0", "id": 5, "method": "Ping"})",
       R"({"jsonrpc": "2.0", "id": 5, "error": {"code": -32601, "message": "Method not found"}})"},
      {R"({"jsonrpc": "2.0", "id": 5, "method": "shutdown"})",
       R"({"jsonrpc": "2.0", "id": 5, "error": {"code": -32601, "message": "Method not found"}})"},
  };
  MCP::Session session(options(ledger), testing::fakeServices());
  for (const Case& c : cases) EXPECT_EQ(ask(session, c.request), c.answer) << c.request;
  EXPECT_FALSE(session.initialized);
  // Nothing before initialize touched the ledger.
  EXPECT_FALSE(std::filesystem::exists(ledger));
}

TEST_F(MCPSessionTest, InitializeNegotiatesTheVersion) {
  struct Case {
    std::string params;
    std::string version;
  };
  const std::vector<Case> cases = {
      {R"({"protocolVersion": "2025-03-26"})", "2025-03-26"},
      {R"({"protocolVersion": "2024-11-05"})", "2024-11-05"},
      {R"({"protocolVersion": "2025-06-18"})", "2025-06-18"},
      {R"({"protocolVersion": "2026-01-01"})", "2025-11-25"},
      {R"({"protocolVersion": 20250326})", "2025-11-25"},
      {"{}", "2025-11-25"},
      {"null", "2025-11-25"},
  };
  MCP::Session session(options(ledger), testing::fakeServices());
  for (const Case& c : cases) {
    const auto answer = session.respond(JSON::parse(R"({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": )" + c.params + "}"));
    EXPECT_EQ((*answer)["result"]["protocolVersion"], JSON(c.version)) << c.params;
  }
}

TEST_F(MCPSessionTest, InitializeResult) {
  MCP::Session write(options(ledger), testing::fakeServices());
  const JSON result = (*write.respond(JSON::parse(R"({"jsonrpc": "2.0", "id": 1, "method": "initialize"})")))["result"];
  JSON withoutInstructions = result;
  withoutInstructions.mutablePairs()->pop_back();
  EXPECT_EQ(withoutInstructions.pythonText(std::nullopt),
            R"({"protocolVersion": "2025-11-25", "capabilities": {"tools": {"listChanged": false}, "resources": )"
            R"({"subscribe": false, "listChanged": false}}, "serverInfo": {"name": "pendrel", "title": "Quillfen", )"
            R"("version": "0.4.10"}})");
  EXPECT_EQ(result["instructions"], JSON(MCP::instructions(MCP::Access::write, false)));
  EXPECT_TRUE(write.initialized);

  struct Case {
    MCP::Access access;
    bool routine;
    bool workspace;
    std::string instructions;
  };
  for (const Case& c : std::vector<Case>{
           {MCP::Access::read, false, false, MCP::instructions(MCP::Access::read, false)},
           {MCP::Access::write, true, false, MCP::instructions(MCP::Access::write, true)},
           {MCP::Access::read, true, false, MCP::instructions(MCP::Access::read, true)},
           // A routine the ledger does not hold leaves the short diary text; a
           // workspace always has its brief, here with the ledger's clock.
           {MCP::Access::write, false, true, DiaryGuide::workspace(DiaryClock{TimeZone::utc(), 300})},
       }) {
    MCP::Options o = options(ledger, c.access);
    if (c.routine) o.diaryRoutine = UUID::random();
    o.diaryWorkspace = c.workspace;
    MCP::Session session(o, testing::fakeServices());
    EXPECT_EQ((*session.respond(JSON::parse(R"({"jsonrpc": "2.0", "id": 1, "method": "initialize"})")))["result"]["instructions"],
              JSON(c.instructions));
  }
}

TEST_F(MCPSessionTest, ConnectionIDsAreFreshLowerCaseUUIDs) {
  MCP::Session a(options(ledger), testing::fakeServices());
  MCP::Session b(options(ledger), testing::fakeServices());
  EXPECT_NE(a.connectionID, b.connectionID);
  const auto parsed = UUID::parse(a.connectionID);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(a.connectionID.size(), 36u);
  EXPECT_EQ(a.connectionID.find_first_of("ABCDEF"), std::string::npos);
}

TEST_F(MCPSessionTest, InitializeRegistersTheConnection) {
  MCP::Session session(options(ledger), testing::fakeServices());
  const std::string first =
      R"({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"clientInfo": {"name": "claude-code", "version": "2.1"}}})";
  session.respond(JSON::parse(first));
  EXPECT_TRUE(session.registered);
  struct stat attributes {};
  ASSERT_EQ(stat(ledger.c_str(), &attributes), 0);
  EXPECT_EQ(attributes.st_mode & 0777, 0600u);

  Database db(ledger);
  const auto row = db.first("SELECT * FROM agent_connections");
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)["id"].stringValue(), session.connectionID);
  EXPECT_EQ((*row)["kind"].stringValue(), "general");
  EXPECT_EQ((*row)["client"].stringValue(), "claude-code");
  EXPECT_EQ((*row)["client_version"].stringValue(), "2.1");
  EXPECT_EQ((*row)["pid"].intValue(), getpid());
  EXPECT_TRUE((*row)["closed_at"].isNull());

  // A repeated initialize registers again: the client changes, the start stays.
  db.execute("UPDATE agent_connections SET started_at = 5, closed_at = 6");
  session.respond(JSON::parse(R"({"jsonrpc": "2.0", "id": 2, "method": "initialize", "params": {"clientInfo": {"name": 7}}})"));
  const auto again = db.first("SELECT started_at, client, client_version, closed_at FROM agent_connections");
  EXPECT_EQ((*again)["started_at"].intValue(), 5);
  EXPECT_TRUE((*again)["client"].isNull());
  EXPECT_TRUE((*again)["client_version"].isNull());
  EXPECT_TRUE((*again)["closed_at"].isNull());
}

TEST_F(MCPSessionTest, ALedgerThatCannotBeOpenedStillAnswers) {
  // A file where the ledger's folder should be.
  const std::string blocked = testing::writeFile(folder / "file", "x") + "/ledger.sqlite3";
  MCP::Session session = initializedSession(options(blocked));
  EXPECT_TRUE(session.initialized);
  EXPECT_FALSE(session.registered);
  EXPECT_EQ(callResult(session, "list_projects")["isError"], JSON(true));
  EXPECT_EQ(ask(session, R"({"jsonrpc": "2.0", "id": 9, "method": "ping"})"), R"({"jsonrpc": "2.0", "id": 9, "result": {}})");
}

TEST_F(MCPSessionTest, OfferedTools) {
  struct Case {
    MCP::Access access;
    std::optional<std::set<std::string>> toolsets;
    std::vector<std::string> tools;
  };
  const std::vector<std::string> reads = {"get_status", "list_clients", "list_projects", "list_rules", "get_week",
                                          "get_day", "list_entries", "billing_summary", "get_report", "usage_windows"};
  const std::vector<std::string> setup = {"create_client", "set_up_project", "create_tracking_rule",
                                          "update_tracking_rule", "delete_tracking_rule", "assign_activity",
                                          "sync_agents"};
  std::vector<std::string> everything = reads;
  everything.insert(everything.end(), setup.begin(), setup.end());
  std::vector<std::string> coreAndSetup = {"get_status", "list_clients", "list_projects", "get_week", "get_day",
                                           "list_entries"};
  coreAndSetup.insert(coreAndSetup.end(), setup.begin(), setup.end());
  const std::vector<Case> cases = {
      {MCP::Access::write, std::nullopt, everything},
      {MCP::Access::write, std::set<std::string>{"setup", "admin", "billing", "core"}, everything},
      {MCP::Access::read, std::nullopt, reads},
      {MCP::Access::propose, std::nullopt, reads},
      {MCP::Access::write, std::set<std::string>{"core", "setup"}, coreAndSetup},
      {MCP::Access::write, std::set<std::string>{"billing"}, {"billing_summary", "get_report", "usage_windows"}},
      {MCP::Access::read, std::set<std::string>{"setup"}, {}},
  };
  for (const Case& c : cases) {
    MCP::Options o = options(ledger, c.access);
    o.toolsets = c.toolsets;
    const MCP::Session session(o, testing::fakeServices());
    EXPECT_EQ(names(session.tools()), c.tools) << MCP::name(c.access);
  }
}

TEST_F(MCPSessionTest, AWritingToolOutsideSetupIsNeverOffered) {
  static const std::vector<EngineOperation> writes = {
      {"list_projects", "projects", Effect::config, testing::fake::echo},
      {"ensure_client", "client", Effect::config, testing::fake::echo},
  };
  static const OperationTable table = Engine::table({&writes});
  MCP::Services services = testing::fakeServices();
  services.operations = &table;
  const MCP::Session session(options(ledger), services);
  EXPECT_EQ(names(session.tools()), std::vector<std::string>{"create_client"});
}

TEST_F(MCPSessionTest, DiaryConnectionsOfferTheDiaryTools) {
  const UUID routine = *UUID::parse("1b4e28ba-2fa1-11d2-883f-0016d3cca427");
  for (const auto access : {MCP::Access::read, MCP::Access::write}) {
    MCP::Options o = options(ledger, access);
    o.diaryRoutine = routine;
    const auto tools = MCP::Session(o, testing::fakeServices()).tools();
    const std::vector<std::string> expected =
        access == MCP::Access::write ? std::vector<std::string>{"get_diary_work", "submit_diary_entry"}
                                     : std::vector<std::string>{"get_diary_work"};
    EXPECT_EQ(names(tools), expected);
    for (const auto& tool : tools) {
      EXPECT_EQ(JSON(tool.fixed).pythonText(std::nullopt), R"({"routine_id": "1B4E28BA-2FA1-11D2-883F-0016D3CCA427"})");
    }
  }
  MCP::Options workspace = options(ledger, MCP::Access::read);
  workspace.diaryWorkspace = true;
  const auto tools = MCP::Session(workspace, testing::fakeServices()).tools();
  ASSERT_EQ(names(tools), std::vector<std::string>{"get_diary_work"});
  EXPECT_EQ(JSON(tools[0].fixed).pythonText(std::nullopt), R"({"routine_id": "x"})");
}

TEST_F(MCPSessionTest, ToolsListDescribesTheOfferedTools) {
  MCP::Options o = options(ledger, MCP::Access::write);
  o.toolsets = std::set<std::string>{"billing"};
  MCP::Session session = initializedSession(o);
  const JSON listed = (*session.respond(JSON::parse(R"({"jsonrpc": "2.0", "id": 2, "method": "tools/list"})")))["result"]["tools"];
  JSON::Array expected;
  for (const auto& tool : session.tools()) expected.push_back(MCP::describe(tool, testing::fake::table()));
  EXPECT_EQ(listed.pythonText(std::nullopt), JSON(expected).pythonText(std::nullopt));
  EXPECT_EQ(listed.arrayValue()->size(), 3u);
}

TEST_F(MCPSessionTest, ToolsCallOfAToolThatIsNotOffered) {
  MCP::Session session = initializedSession(options(ledger, MCP::Access::read));
  const std::string unknown = R"({"jsonrpc": "2.0", "id": 3, "error": {"code": -32602, "message": "Unknown tool"}})";
  for (const std::string params : {R"({"name": "create_client", "arguments": {"name": "Acme"}})",
                                   R"({"name": "get_billing_terms"})", R"({"name": "GET_STATUS"})",
                                   R"({"name": 5})", R"({})"}) {
    EXPECT_EQ(ask(session, R"({"jsonrpc": "2.0", "id": 3, "method": "tools/call", "params": )" + params + "}"), unknown)
        << params;
  }
  EXPECT_EQ(ask(session, R"({"jsonrpc": "2.0", "id": 3, "method": "tools/call"})"), unknown);
  Database db(ledger);
  EXPECT_FALSE(db.first("SELECT * FROM clients WHERE name = 'Acme'"));
}

TEST_F(MCPSessionTest, ARestartRefusesToolCallsOnly) {
  MCP::Options o = options(ledger);
  o.restartReason = [] { return std::optional<std::string>("Restart, please."); };
  MCP::Session session = initializedSession(o);
  Database db(ledger);
  db.execute("UPDATE agent_connections SET seen_at = 1");
  EXPECT_EQ(callResult(session, "create_client", R"({"name": "Acme"})").pythonText(std::nullopt),
            R"({"content": [{"type": "text", "text": "{\"schema\": \"pendrel.v1\", \"error\": {\"code\": )"
            R"(\"restart_required\", \"message\": \"Restart, please.\"}}"}], "structuredContent": {"schema": )"
            R"("pendrel.v1", "error": {"code": "restart_required", "message": "Restart, please."}}, "isError": true})");
  // Invalid arguments are refused for the restart too.
  EXPECT_EQ(callResult(session, "create_client", R"({"nope": 1})")["structuredContent"]["error"]["code"],
            JSON("restart_required"));
  EXPECT_FALSE(db.first("SELECT * FROM clients WHERE name = 'Acme'"));
  EXPECT_EQ(db.first("SELECT seen_at FROM agent_connections")->values[0].intValue(), 1);
  EXPECT_EQ(ask(session, R"({"jsonrpc": "2.0", "id": 9, "method": "ping"})"), R"({"jsonrpc": "2.0", "id": 9, "result": {}})");
  EXPECT_EQ((*session.respond(JSON::parse(R"({"jsonrpc": "2.0", "id": 2, "method": "tools/list"})")))["result"]["tools"].arrayValue()->size(),
            17u);
  EXPECT_TRUE((*session.respond(JSON::parse(
      R"({"jsonrpc": "2.0", "id": 2, "method": "resources/read", "params": {"uri": "pendrel://projects"}})")))["result"]
                  .pairs());
}

TEST_F(MCPSessionTest, ToolCallsMarkTheConnectionSeen) {
  struct Case {
    bool routine;
    std::string tool;
    bool worked;
  };
  for (const Case& c : std::vector<Case>{{false, "list_projects", false}, {true, "get_diary_work", true}}) {
    MCP::Options o = options(ledger);
    if (c.routine) o.diaryRoutine = UUID::random();
    MCP::Session session = initializedSession(o);
    Database db(ledger);
    db.execute("UPDATE agent_connections SET seen_at = 1, closed_at = 1 WHERE id = ?", {session.connectionID});
    EXPECT_EQ(callResult(session, c.tool)["isError"], JSON(false)) << c.tool;
    const auto row = db.first("SELECT seen_at, worked_at, closed_at, kind FROM agent_connections WHERE id = ?",
                              {session.connectionID});
    EXPECT_GT(*(*row)["seen_at"].intValue(), 1) << c.tool;
    EXPECT_TRUE((*row)["closed_at"].isNull()) << c.tool;
    EXPECT_EQ(!(*row)["worked_at"].isNull(), c.worked) << c.tool;
    EXPECT_EQ((*row)["kind"].stringValue(), c.routine ? "diary" : "general");

    // A call right after another shares its refresh, unless it does diary work.
    db.execute("UPDATE agent_connections SET seen_at = 1 WHERE id = ?", {session.connectionID});
    callResult(session, c.tool);
    EXPECT_EQ(db.first("SELECT seen_at FROM agent_connections WHERE id = ?", {session.connectionID})->values[0].intValue() > 1,
              c.worked)
        << c.tool;
  }
}

TEST_F(MCPSessionTest, CallsInQuickSuccessionShareOneRefresh) {
  MCP::Session session = initializedSession(options(ledger));
  Database db(ledger);
  const auto seen = [&] {
    return *db.first("SELECT seen_at FROM agent_connections WHERE id = ?", {session.connectionID})->values[0].intValue();
  };
  callResult(session, "list_projects");
  db.execute("UPDATE agent_connections SET seen_at = 1");
  callResult(session, "list_projects");
  EXPECT_EQ(seen(), 1);
  std::this_thread::sleep_for(MCP::Session::touchInterval + std::chrono::milliseconds(50));
  callResult(session, "list_projects");
  EXPECT_GT(seen(), 1);
}

TEST_F(MCPSessionTest, AnUnregisteredSessionLeavesTheRegistryAlone) {
  MCP::Session session(options(ledger), testing::fakeServices());
  session.initialized = true;
  EXPECT_EQ(callResult(session, "list_projects")["isError"], JSON(false));
  Database db(ledger);
  EXPECT_FALSE(db.first("SELECT * FROM agent_connections"));
}

}  // namespace
}  // namespace pendrel
