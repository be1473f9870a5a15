// Tests for MCP resources: listings per connection, URI mapping and reading.
#include "core/cli/mcp_resources.h"

#include <gtest/gtest.h>

#include "tests/core/cli/mcp_fixture.h"

namespace pendrel {
namespace {

using test::TempFolder;

using testing::ask;
using testing::initializedSession;
using testing::options;

class MCPResourcesTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string ledger = folder / "ledger.sqlite3";
};

TEST_F(MCPResourcesTest, ListingsFollowTheOfferedTools) {
  MCP::Session all = initializedSession(options(ledger, MCP::Access::read));
  EXPECT_EQ(ask(all, R"({"jsonrpc": "2.0", "id": 1, "method": "resources/list"})"),
            R"({"jsonrpc": "2.0", "id": 1, "result": {"resources": [)"
            R"({"uri": "pendrel://status", "name": "Quillfen status", "description": "Tracking state, counts and agent tools seen.", "mimeType": "application/json"}, )"
            R"({"uri": "pendrel://clients", "name": "Clients", "description": "Clients with their project counts.", "mimeType": "application/json"}, )"
            R"({"uri": "pendrel://projects", "name": "Projects", "description": "Projects with folders and repositories.", "mimeType": "application/json"}, )"
            R"({"uri": "pendrel://rules", "name": "Tracking rules", "description": "Rules, automatic name rules and pull request routes.", "mimeType": "application/json"}, )"
            R"({"uri": "pendrel://week/current", "name": "This week", "description": "This week's recorded blocks and agent run time.", "mimeType": "application/json"}, )"
            R"({"uri": "pendrel://day/today", "name": "Today", "description": "Today's day view: your blocks, agent threads, billing.", "mimeType": "application/json"}]}})");
  EXPECT_EQ(ask(all, R"({"jsonrpc": "2.0", "id": 2, "method": "resources/templates/list"})"),
            R"({"jsonrpc": "2.0", "id": 2, "result": {"resourceTemplates": [)"
            R"({"uriTemplate": "pendrel://week/{day}", "name": "A week of activity", "description": "day is a date such as 2026-11-20.", "mimeType": "application/json"}, )"
            R"({"uriTemplate": "pendrel://day/{day}", "name": "One day", "description": "day is a date such as 2026-11-20.", "mimeType": "application/json"}]}})");

  MCP::Options billing = options(ledger);
  billing.toolsets = std::set<std::string>{"billing"};
  MCP::Session none = initializedSession(billing);
  EXPECT_EQ(ask(none, R"({"jsonrpc": "2.0", "id": 3, "method": "resources/list"})"),
            R"({"jsonrpc": "2.0", "id": 3, "result": {"resources": []}})");
  EXPECT_EQ(ask(none, R"({"jsonrpc": "2.0", "id": 4, "method": "resources/templates/list"})"),
            R"({"jsonrpc": "2.0", "id": 4, "result": {"resourceTemplates": []}})");

  MCP::Options core = options(ledger);
  core.toolsets = std::set<std::string>{"core"};
  const JSON listed = (*initializedSession(core).respond(
      JSON::parse(R"({"jsonrpc": "2.0", "id": 5, "method": "resources/list"})")))["result"]["resources"];
  std::vector<std::string> uris;
  for (const auto& resource : *listed.arrayValue()) uris.push_back(*resource["uri"].stringValue());
  EXPECT_EQ(uris, (std::vector<std::string>{"pendrel://status", "pendrel://clients", "pendrel://projects",
                                            "pendrel://week/current", "pendrel://day/today"}));

  MCP::Options diary = options(ledger);
  diary.diaryWorkspace = true;
  MCP::Session diarySession = initializedSession(diary);
  EXPECT_EQ(ask(diarySession, R"({"jsonrpc": "2.0", "id": 6, "method": "resources/list"})"),
            R"({"jsonrpc": "2.0", "id": 6, "result": {"resources": []}})");
}

TEST_F(MCPResourcesTest, URIsMapToToolsAndArguments) {
  struct Case {
    std::string uri;
    std::string tool;  // empty: no resource
    std::string arguments;
  };
  const std::vector<Case> cases = {
      {"pendrel://status", "get_status", "{}"},
      {"pendrel://rules", "list_rules", "{}"},
      {"pendrel://week/current", "get_week", "{}"},
      {"pendrel://day/today", "get_day", "{}"},
      {"pendrel://week/2026-11-20", "get_week", R"({"day": "2026-11-20"})"},
      {"pendrel://day/2026-11-20", "get_day", R"({"day": "2026-11-20"})"},
      {"pendrel://week/next tuesday", "get_week", R"({"day": "next tuesday"})"},
      {"pendrel://day/current", "get_day", R"({"day": "current"})"},
      {"pendrel://week/", "", ""},
      {"pendrel://day/", "", ""},
      {"pendrel://STATUS", "", ""},
      {"PENDREL://status", "", ""},
      {"pendrel://status/", "", ""},
      {"pendrel://month/2026-11", "", ""},
      {"", "", ""},
  };
  const MCP::Session session = initializedSession(options(ledger, MCP::Access::read));
  for (const Case& c : cases) {
    const auto mapped = session.resource(c.uri);
    EXPECT_EQ(mapped ? mapped->first.name : "", c.tool) << c.uri;
    EXPECT_EQ(mapped ? mapped->second.pythonText(std::nullopt) : "", c.arguments) << c.uri;
  }
  MCP::Options admin = options(ledger, MCP::Access::read);
  admin.toolsets = std::set<std::string>{"admin"};
  EXPECT_FALSE(initializedSession(admin).resource("pendrel://week/2026-11-20"));
  EXPECT_TRUE(initializedSession(admin).resource("pendrel://rules"));
}

TEST_F(MCPResourcesTest, Reading) {
  MCP::Session session = initializedSession(options(ledger, MCP::Access::read));
  const JSON read = *session.respond(JSON::parse(
      R"({"jsonrpc": "2.0", "id": 1, "method": "resources/read", "params": {"uri": "pendrel://week/2026-11-20"}})"));
  EXPECT_EQ(read.pythonText(std::nullopt),
            R"({"jsonrpc": "2.0", "id": 1, "result": {"contents": [{"uri": "pendrel://week/2026-11-20", "mimeType": )"
            R"("application/json", "text": "{\"schema\": \"pendrel.v1\", \"currency\": \"EUR\", \"timezone\": \"UTC\", )"
            R"(\"data\": {\"day\": \"2026-11-20\"}}"}]}})");

  struct Case {
    std::string params;
    std::string error;
  };
  const std::vector<Case> cases = {
      {R"({"uri": "pendrel://week/soon"})", R"({"code": -32603, "message": "Invalid date: soon"})"},
      {R"({"uri": "pendrel://nowhere"})", R"({"code": -32002, "message": "Resource not found"})"},
      {R"({"uri": 5})", R"({"code": -32002, "message": "Resource not found"})"},
      {R"({})", R"({"code": -32002, "message": "Resource not found"})"},
      {"null", R"({"code": -32002, "message": "Resource not found"})"},
  };
  for (const Case& c : cases) {
    const JSON answer = *session.respond(
        JSON::parse(R"({"jsonrpc": "2.0", "id": 2, "method": "resources/read", "params": )" + c.params + "}"));
    EXPECT_EQ(answer["error"].pythonText(std::nullopt), c.error) << c.params;
  }
}

}  // namespace
}  // namespace pendrel
