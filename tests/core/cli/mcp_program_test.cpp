// Tests of the built PendrelCLI mcp: refusals, serving to the end of input, bad input, and clients that leave.
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/core/cli/mcp_child.h"
#include "tests/core/cli/mcp_fixture.h"
#include "tests/support/run_program.h"

namespace pendrel {
namespace {

using testing::MCPChild;
using testing::pendrelCLI;
using test::TempFolder;

const std::string initialize =
    R"({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"protocolVersion": "2025-06-18", )"
    R"("clientInfo": {"name": "e2e", "version": "1"}}})";

TEST(MCPProgram, RefusedOptionsExitWithStatusTwo) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"mcp", "--access"}, "pendrel: unrecognized or incomplete argument --access\n"},
      {{"mcp", "--access="}, "pendrel: --access must be read, propose or write\n"},
      {{"mcp", "--access", "propose"}, "pendrel: --access propose is not available yet; use read or write\n"},
      {{"--db", "/tmp/x", "mcp", "--toolsets", "core,diary"}, "pendrel: --toolsets takes core, billing, admin and setup\n"},
      {{"mcp", "--diary-workspace=1"}, "pendrel: unrecognized argument --diary-workspace=1\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {pendrelCLI()};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const auto run = test::runProgram(argv);
    EXPECT_EQ(run.status, 2) << c.error;
    EXPECT_EQ(run.err, c.error);
    EXPECT_EQ(run.out, "");
  }
}

class MCPProgramTest : public ::testing::Test {
 protected:
  std::string closedAt() {
    Database db(ledger);
    const auto row = db.first("SELECT closed_at FROM agent_connections");
    return row ? row->values[0].json().pythonText(std::nullopt) : "(no row)";
  }

  TempFolder folder;
  std::string ledger = folder / "ledger.sqlite3";
};

TEST_F(MCPProgramTest, ServesUntilTheInputEnds) {
  MCPChild server({pendrelCLI(), "mcp", "--access=write", "--db", ledger});
  EXPECT_TRUE(server.ask(initialize).starts_with(R"({"jsonrpc": "2.0", "id": 1, "result": {"protocolVersion": "2025-06-18")"));
  EXPECT_TRUE(server.send(R"({"jsonrpc": "2.0", "method": "notifications/initialized"})"));
  EXPECT_EQ(server.ask("{\"jsonrpc\": \"2.0\", \"id\": \"\u00e9t\u00e9\", \"method\": \"ping\"}"),
            R"({"jsonrpc": "2.0", "id": "\u00e9t\u00e9", "result": {}})");
  EXPECT_TRUE(server.ask(R"({"jsonrpc": "2.0", "id": 3, "method": "tools/list"})")
                  .starts_with(R"({"jsonrpc": "2.0", "id": 3, "result": {"tools": [)"));
  server.closeInput();
  EXPECT_EQ(server.wait(), 0);
  EXPECT_EQ(server.errors(), "");
  EXPECT_NE(closedAt(), "null");
  struct stat attributes {};
  ASSERT_EQ(stat(ledger.c_str(), &attributes), 0);
  EXPECT_EQ(attributes.st_mode & 0777, 0600u);
}

TEST_F(MCPProgramTest, SurvivesBadInput) {
  MCPChild server({pendrelCLI(), "mcp", "--db=" + ledger});
  const std::string parseError = R"({"jsonrpc": "2.0", "id": null, "error": {"code": -32700, "message": "Parse error"}})";
  const std::string invalid = R"({"jsonrpc": "2.0", "id": null, "error": {"code": -32600, "message": "Invalid request"}})";
  struct Case {
    std::string line;
    std::string answer;
  };
  const std::vector<Case> cases = {
      {"{\"jsonrpc\": \"2.0\", \"id\": 1, \"method\": \"ping\"", parseError},
      {"\xff\xfe{}", parseError},
      {std::string(20 << 20, '['), parseError},
      {std::string(600, '[') + std::string(600, ']'), parseError},
      {R"([{"jsonrpc": "2.0", "id": 1, "method": "ping"}])", invalid},
      {R"({"jsonrpc": "2.0", "id": 2, "method": "no/such"})",
       R"({"jsonrpc": "2.0", "id": 2, "error": {"code": -32601, "message": "Method not found"}})"},
      {R"({"jsonrpc": "2.0", "id": 3, "method": "tools/call", "params": {"name": "create_client"}})",
       R"({"jsonrpc": "2.0", "id": 3, "error": {"code": -32601, "message": "Method not found"}})"},
      {R"({"jsonrpc": "2.0", "id": 4, "method": "ping"})", R"({"jsonrpc": "2.0", "id": 4, "result": {}})"},
  };
  for (const Case& c : cases) EXPECT_EQ(server.ask(c.line), c.answer) << c.line.substr(0, 80);
  server.closeInput();
  EXPECT_EQ(server.wait(), 0);
}

TEST_F(MCPProgramTest, AClientThatStopsReadingEndsTheServerCleanly) {
  MCPChild server({pendrelCLI(), "mcp", "--db", ledger});
  server.ask(initialize);
  EXPECT_EQ(closedAt(), "null");
  server.closeOutput();
  // Answers now have no reader; the server ends at its first failed write
  // instead of dying of a broken pipe.
  for (int i = 0; i < 100 && server.send(R"({"jsonrpc": "2.0", "id": 9, "method": "ping"})"); ++i) {
    usleep(10000);
  }
  EXPECT_EQ(server.wait(), 0);
  EXPECT_NE(closedAt(), "null");
}

// An answer that cannot be written ends the server with the reason, as any
// other command's output would, and the registry row is still closed.
TEST_F(MCPProgramTest, OutputThatCannotBeWrittenFailsWithTheReason) {
  test::ProgramOptions toFullDevice;
  toFullDevice.stdoutPath = "/dev/full";
  toFullDevice.input = initialize + "\n" + R"({"jsonrpc": "2.0", "id": 2, "method": "ping"})" + "\n";
  const auto run = test::runProgram({pendrelCLI(), "mcp", "--db", ledger}, toFullDevice);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "pendrel: could not write the output: No space left on device\n");
  EXPECT_NE(closedAt(), "null");
}

TEST_F(MCPProgramTest, AnUpdatedExecutableRefusesToolCalls) {
  // The server runs from a copy reached through a symbolic link, as an
  // installed program often is.
  const std::string program = folder / "PendrelCLI";
  const std::string link = folder / "pendrel";
  std::filesystem::copy_file(pendrelCLI(), program);
  std::filesystem::create_symlink(program, link);
  const std::string call =
      R"({"jsonrpc": "2.0", "id": 2, "method": "tools/call", "params": {"name": "list_projects", "arguments": {}}})";
  const std::string refused =
      R"({"jsonrpc": "2.0", "id": 2, "result": {"content": [{"type": "text", "text": "{\"schema\": \"pendrel.v1\", )"
      R"(\"error\": {\"code\": \"restart_required\", \"message\": \"Quillfen was updated after this connection )"
      R"(started, so this MCP server is out of date. Restart the agent session (or reconnect the Quillfen MCP server) )"
      R"(and try again.\"}}"}], "structuredContent": {"schema": "pendrel.v1", "error": {"code": "restart_required", )"
      R"("message": "Quillfen was updated after this connection started, so this MCP server is out of date. Restart )"
      R"(the agent session (or reconnect the Quillfen MCP server) and try again."}}, "isError": true}})";

  MCPChild server({link, "mcp", "--db", ledger});
  server.ask(initialize);
  EXPECT_NE(server.ask(call).find(R"("isError": false)"), std::string::npos);
  // Pointing the link elsewhere changes nothing: the server watches the file it runs.
  std::filesystem::remove(link);
  std::filesystem::create_symlink(pendrelCLI(), link);
  EXPECT_NE(server.ask(call).find(R"("isError": false)"), std::string::npos);
  // A new file in the program's place does.
  std::filesystem::copy_file(pendrelCLI(), folder / "next");
  std::filesystem::rename(folder / "next", program);
  EXPECT_EQ(server.ask(call), refused);
  EXPECT_EQ(server.ask(R"({"jsonrpc": "2.0", "id": 3, "method": "ping"})"), R"({"jsonrpc": "2.0", "id": 3, "result": {}})");
  EXPECT_TRUE(server.ask(R"({"jsonrpc": "2.0", "id": 4, "method": "resources/read", "params": {"uri": "pendrel://projects"}})")
                  .starts_with(R"({"jsonrpc": "2.0", "id": 4, "result": {"contents")"));
  server.closeInput();
  EXPECT_EQ(server.wait(), 0);
}

}  // namespace
}  // namespace pendrel
