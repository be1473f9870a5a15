// Tests for MCP tool calls: the result envelope, error envelopes, the access member and change notifications.
#include <gtest/gtest.h>

#include "core/cli/mcp_session.h"
#include "core/engine/ledger/settings.h"
#include "tests/core/cli/mcp_fixture.h"

namespace pendrel {
namespace {

using test::TempFolder;

using testing::callResult;
using testing::initializedSession;
using testing::options;

class MCPCallTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::fake::posted().clear(); }

  TempFolder folder;
  std::string ledger = folder / "ledger.sqlite3";
};

TEST_F(MCPCallTest, ASuccessfulCallCarriesTheEnvelopeTwice) {
  MCP::Session session = initializedSession(options(ledger));
  {
    Database db = Schema::open(ledger);
    db.execute("INSERT INTO clients VALUES ('Acme')");
    db.execute("INSERT INTO projects VALUES ('Zeta', 'Acme', 'billable'), ('Alpha', 'Acme', 'billable')");
  }
  const JSON result = callResult(session, "list_projects", "null");
  EXPECT_EQ(result.pythonText(std::nullopt),
            R"({"content": [{"type": "text", "text": "{\"schema\": \"pendrel.v1\", \"currency\": \"EUR\", )"
            R"(\"timezone\": \"UTC\", \"data\": [\"Alpha\", \"Zeta\"]}"}], "structuredContent": {"schema": )"
            R"("pendrel.v1", "currency": "EUR", "timezone": "UTC", "data": ["Alpha", "Zeta"]}, "isError": false})");
  const JSON& text = (*result["content"].arrayValue())[0]["text"];
  EXPECT_EQ(JSON::parse(*text.stringValue()).pythonText(std::nullopt), result["structuredContent"].pythonText(std::nullopt));
}

TEST_F(MCPCallTest, TheEnvelopeReadsTheLedgersSettings) {
  {
    Database db = Schema::open(ledger);
    Store::setSetting(db, "currency", "CHF");
    Store::setSetting(db, "timezone", "Europe/Z\u00fcrich");
  }
  MCP::Session session = initializedSession(options(ledger));
  const JSON envelope = callResult(session, "list_clients", R"({})")["structuredContent"];
  EXPECT_EQ(envelope["currency"], JSON("CHF"));
  EXPECT_EQ(envelope["timezone"], JSON("Europe/Z\u00fcrich"));
  // Texts stay unescaped inside the content text.
  const JSON result = callResult(session, "list_clients");
  EXPECT_NE((*result["content"].arrayValue())[0]["text"].stringValue()->find("Z\u00fcrich"), std::string::npos);
}

TEST_F(MCPCallTest, OperationsRunAsTheAgentWithTheCheckedParameters) {
  MCP::Session session = initializedSession(options(ledger, MCP::Access::read));
  EXPECT_EQ(callResult(session, "get_report", R"({"projects": ["Site"], "offset": 25})")["structuredContent"]["data"]
                .pythonText(std::nullopt),
            R"({"params": {"project": ["Site"], "offset": 25}})");
  EXPECT_EQ(callResult(session, "get_status")["structuredContent"]["data"]["actor"], JSON("agent"));
}

TEST_F(MCPCallTest, GetStatusTellsTheConnectionsAccess) {
  for (const auto access : {MCP::Access::read, MCP::Access::write}) {
    MCP::Session session = initializedSession(options(ledger, access));
    // The member replaces the operation's own in place.
    EXPECT_EQ(callResult(session, "get_status")["structuredContent"]["data"].pythonText(std::nullopt),
              R"({"access": ")" + std::string(MCP::name(access)) + R"(", "actor": "agent"})");
  }
}

TEST_F(MCPCallTest, FailuresBecomeErrorEnvelopes) {
  struct Case {
    std::string tool;
    std::string arguments;
    std::string code;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"list_projects", R"({"x": 1})", "invalid_argument", "Unknown argument: x"},
      {"create_client", R"({})", "invalid_argument", "Missing required argument: name"},
      {"create_client", R"([1])", "invalid_argument", "Tool arguments must be an object"},
      {"get_week", R"({"day": "soon"})", "invalid_argument", "Invalid date: soon"},
      {"create_client", R"({"name": "Taken"})", "conflict", "A client with this name already exists"},
      {"list_entries", R"({})", "internal", "no such table: no_such_table"},
  };
  MCP::Session session = initializedSession(options(ledger));
  for (const Case& c : cases) {
    const JSON result = callResult(session, c.tool, c.arguments);
    const std::string envelope = R"({"schema": "pendrel.v1", "error": {"code": ")" + c.code +
                                 R"(", "message": ")" + c.message + R"("}})";
    EXPECT_EQ(result["structuredContent"].pythonText(std::nullopt), envelope) << c.tool;
    EXPECT_EQ((*result["content"].arrayValue())[0]["text"], JSON(envelope)) << c.tool;
    EXPECT_EQ(result["isError"], JSON(true)) << c.tool;
  }
  // The failed write left nothing behind.
  Database db(ledger);
  EXPECT_FALSE(db.first("SELECT * FROM clients WHERE name = 'Taken'"));
}

TEST_F(MCPCallTest, AMissingOperationIsAnInternalError) {
  MCP::Options o = options(ledger);
  o.diaryWorkspace = true;
  MCP::Services services = testing::fakeServices();
  services.workspaceTools = [] {
    return std::vector<MCPTool>{
        MCPTool{"get_diary_tasks", "Tasks", "Tasks.", {}, {}, "get_diary_tasks", "diary", {}, {}}};
  };
  MCP::Session session(o, services);
  session.initialized = true;
  EXPECT_EQ(callResult(session, "get_diary_tasks")["structuredContent"]["error"].pythonText(std::nullopt),
            R"({"code": "internal", "message": "Unknown operation: get_diary_tasks"})");
}

TEST_F(MCPCallTest, ChangedRulesAndDiariesAreAnnounced) {
  using Notify::Notification;
  struct Case {
    std::string tool;
    std::string arguments;
    std::vector<Notification> posted;
  };
  const std::vector<Case> cases = {
      {"create_tracking_rule", R"({"field": "app", "keyword": "new"})", {Notification::rulesChanged}},
      {"create_tracking_rule", R"({"field": "app", "keyword": "old"})", {}},
      {"update_tracking_rule", R"({"id": "r2"})", {Notification::rulesChanged}},
      {"update_tracking_rule", R"({"id": "same"})", {}},
      {"delete_tracking_rule", R"({"id": "r2"})", {}},
      // The flag must be true itself; the operation's echo has no "created".
      {"create_client", R"({"name": "Acme"})", {}},
      // A failed call announces nothing.
      {"create_tracking_rule", R"({"field": "nope", "keyword": "new"})", {}},
  };
  MCP::Session session = initializedSession(options(ledger));
  for (const Case& c : cases) {
    testing::fake::posted().clear();
    callResult(session, c.tool, c.arguments);
    EXPECT_EQ(testing::fake::posted(), c.posted) << c.tool << " " << c.arguments;
  }
}

TEST_F(MCPCallTest, SubmittedDiaryEntriesAreAnnouncedByToolName) {
  static const std::vector<EngineOperation> diary = {
      {"save_entry", "submit", Effect::config,
       [](const JSON& params, Database&, const OperationContext&) { return JSON::object({{"changed", params["changed"]}}); }},
  };
  static const OperationTable table = Engine::table({&diary});
  static constexpr auto submitting = [](std::string name) {
    return MCPTool{std::move(name), "Submit", "Saves.", {{"changed", MCPTools::boolean("Changed.")}}, {}, "save_entry",
                   "diary", {}, {}};
  };
  MCP::Services services = testing::fakeServices();
  services.operations = &table;
  services.workspaceTools = [] {
    return std::vector<MCPTool>{submitting("submit_diary_entry"), submitting("submit_diary_retro"),
                                submitting("save_diary")};
  };
  MCP::Options o = options(ledger);
  o.diaryWorkspace = true;
  MCP::Session session(o, services);
  session.initialized = true;
  for (const std::string tool : {"submit_diary_entry", "submit_diary_retro", "save_diary"}) {
    testing::fake::posted().clear();
    callResult(session, tool, R"({"changed": false})");
    EXPECT_TRUE(testing::fake::posted().empty()) << tool;
    callResult(session, tool, R"({"changed": true})");
    const std::vector<Notify::Notification> expected =
        tool == "save_diary" ? std::vector<Notify::Notification>{}
                             : std::vector<Notify::Notification>{Notify::Notification::diaryChanged};
    EXPECT_EQ(testing::fake::posted(), expected) << tool;
  }
}

TEST_F(MCPCallTest, ErrorResultShape) {
  EXPECT_EQ(MCP::errorResult("not_found", "Unknown project: X").pythonText(std::nullopt),
            R"({"content": [{"type": "text", "text": "{\"schema\": \"pendrel.v1\", \"error\": {\"code\": )"
            R"(\"not_found\", \"message\": \"Unknown project: X\"}}"}], "structuredContent": {"schema": )"
            R"("pendrel.v1", "error": {"code": "not_found", "message": "Unknown project: X"}}, "isError": true})");
}

}  // namespace
}  // namespace pendrel
