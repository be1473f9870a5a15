// Tests for the mcp command: option parsing and refusals, one loop turn, and serving over pipes.
#include "core/cli/mcp_server.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "core/cli/mcp_lines.h"
#include "core/engine/base/values.h"
#include "tests/core/cli/mcp_fixture.h"

namespace pendrel {
namespace {

using test::TempFolder;

const Values::Environment environment = {{"PENDREL_DB", "/srv/ledgers/env.sqlite3"}, {"HOME", "/home/nobody"}};

// The options as one line, "(not mcp)", or the refusal's message.
std::string parsed(const std::vector<std::string>& arguments) {
  try {
    const auto options = MCP::parseCommand(arguments, environment);
    if (!options) return "(not mcp)";
    std::string text = options->databasePath + " " + std::string(MCP::name(options->access));
    if (options->toolsets) {
      text += " toolsets";
      for (const auto& name : *options->toolsets) text += " " + name;
    }
    if (options->diaryRoutine) text += " routine " + options->diaryRoutine->text();
    if (options->diaryWorkspace) text += " workspace";
    return text;
  } catch (const MCP::Refusal& refusal) {
    return refusal.what();
  }
}

TEST(MCPServerOptions, CommandRecognitionAndOptions) {
  struct Case {
    std::vector<std::string> arguments;
    std::string expected;
  };
  const std::string here = Values::resolvedPath("z");
  const std::string uuid = "1b4e28ba-2fa1-11d2-883f-0016D3CCA427";
  const std::vector<Case> cases = {
      {{"mcp"}, "/srv/ledgers/env.sqlite3 read"},
      {{"--db", "/l/a.sqlite3", "mcp"}, "/l/a.sqlite3 read"},
      {{"mcp", "--db=/l/a.sqlite3"}, "/l/a.sqlite3 read"},
      {{"--db=x", "--db=y", "mcp", "--db", "z"}, here + " read"},
      {{"--db", "--access=write", "mcp"}, Values::resolvedPath("--access=write") + " read"},
      {{"mcp", "--access=write", "--access", "read"}, "/srv/ledgers/env.sqlite3 read"},
      {{"mcp", "--access", "write"}, "/srv/ledgers/env.sqlite3 write"},
      {{"mcp", "--toolsets", "core, setup"}, "/srv/ledgers/env.sqlite3 read toolsets core setup"},
      {{"mcp", "--toolsets=core,,billing"}, "/srv/ledgers/env.sqlite3 read toolsets billing core"},
      {{"mcp", "--toolsets=admin", "--toolsets=setup,\tcore\u3000"}, "/srv/ledgers/env.sqlite3 read toolsets core setup"},
      {{"mcp", "--diary-project", uuid}, "/srv/ledgers/env.sqlite3 read routine 1B4E28BA-2FA1-11D2-883F-0016D3CCA427"},
      {{"mcp", "--diary-workspace", "--access=write"}, "/srv/ledgers/env.sqlite3 write workspace"},
      // Not mcp commands.
      {{"--db"}, "(not mcp)"},
      {{"--dbx", "mcp"}, "(not mcp)"},
      {{"serve"}, "(not mcp)"},
      {{}, "(not mcp)"},
      {{"--db", "a"}, "(not mcp)"},
      {{"MCP"}, "(not mcp)"},
      {{"--access=write", "mcp"}, "(not mcp)"},
      // Refusals.
      {{"mcp", "--access"}, "unrecognized or incomplete argument --access"},
      {{"mcp", "--access="}, "--access must be read, propose or write"},
      {{"mcp", "--access", "propose"}, "--access propose is not available yet; use read or write"},
      {{"mcp", "--access=Write"}, "--access must be read, propose or write"},
      {{"mcp", "--toolsets="}, "--toolsets takes core, billing, admin and setup"},
      {{"mcp", "--toolsets=,"}, "--toolsets takes core, billing, admin and setup"},
      {{"mcp", "--toolsets=core, "}, "--toolsets takes core, billing, admin and setup"},
      {{"mcp", "--toolsets=core,diary"}, "--toolsets takes core, billing, admin and setup"},
      {{"mcp", "--diary-project=" + uuid.substr(1)}, "--diary-project needs a routine UUID"},
      {{"mcp", "--diary-project={" + uuid + "}"}, "--diary-project needs a routine UUID"},
      {{"mcp", "--verbose"}, "unrecognized or incomplete argument --verbose"},
      {{"mcp", "--verbose=1"}, "unrecognized argument --verbose=1"},
      {{"mcp", "--diary-workspace=1"}, "unrecognized argument --diary-workspace=1"},
      {{"mcp", "extra"}, "unrecognized or incomplete argument extra"},
      {{"mcp", "--diary-workspace", "--toolsets", "core"},
       "--diary-project and --diary-workspace cannot be combined with --toolsets"},
      {{"mcp", "--diary-project", uuid, "--diary-workspace"}, "use either --diary-project or --diary-workspace"},
      {{"mcp", "--diary-project", uuid, "--diary-workspace", "--toolsets=core"},
       "--diary-project and --diary-workspace cannot be combined with --toolsets"},
      // The first problem wins.
      {{"mcp", "--access=x", "--toolsets="}, "--access must be read, propose or write"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& argument : c.arguments) shown += argument + " ";
    EXPECT_EQ(parsed(c.arguments), c.expected) << shown;
  }
}

TEST(MCPServerOptions, WithoutAnyLedgerSettingTheDefaultPathServes) {
  const auto options = MCP::parseCommand({"mcp"}, {{"HOME", "/nowhere"}});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->databasePath, Values::databasePath({}));
  EXPECT_TRUE(options->databasePath.ends_with("/.local/share/pendrel/ledger.sqlite3"));
}

class MCPServeTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string ledger = folder / "ledger.sqlite3";
};

TEST_F(MCPServeTest, OneLoopTurn) {
  MCP::Session session(testing::options(ledger), testing::fakeServices());
  const std::string parseError = R"({"jsonrpc": "2.0", "id": null, "error": {"code": -32700, "message": "Parse error"}})";
  EXPECT_EQ(MCP::answer("{", session), parseError);
  EXPECT_EQ(MCP::answer("ping", session), parseError);
  EXPECT_EQ(MCP::answer(R"({"jsonrpc": "2.0", "id": 1, "method": "ping"} x)", session), parseError);
  EXPECT_EQ(MCP::answer(R"({"jsonrpc": "2.0", "method": "ping"})", session), std::nullopt);
  EXPECT_EQ(MCP::answer("  {\"jsonrpc\": \"2.0\", \"id\": \"caf\u00e9 \U0001F600\", \"method\": \"ping\"}\t", session),
            R"({"jsonrpc": "2.0", "id": "caf\u00e9 \ud83d\ude00", "result": {}})");
}

// Serves the input on pipes to the end and returns every output line.
std::string served(MCP::Session& session, const std::string& input) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
  std::thread writer([&] {
    MCP::writeAll(in[1], input);
    ::close(in[1]);
  });
  std::string output;
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
  });
  MCP::serveConnection(session, in[0], out[1]);
  ::close(out[1]);
  writer.join();
  reader.join();
  ::close(in[0]);
  ::close(out[0]);
  return output;
}

TEST_F(MCPServeTest, ServesLinesInOrderToTheEndOfInput) {
  MCP::Session session(testing::options(ledger), testing::fakeServices());
  const std::string input =
      R"({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"clientInfo": {"name": "Z\u00fcrich"}}})"
      "\r\n"
      "\n   \t\n\u2003\n"
      R"({"jsonrpc": "2.0", "method": "notifications/initialized"})"
      "\n"
      "not json\n" +
      std::string(MCP::LineReader::defaultLimit + 10, 'x') + "\n" +
      R"({"jsonrpc": "2.0", "id": 2, "method": "tools/call", "params": {"name": "create_client", "arguments": {"name": "Caf\u00e9"}}})"
      "\n"
      R"({"jsonrpc": "2.0", "id": 3, "method": "ping"})";
  const std::string output = served(session, input);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t end = output.find('\n', at);
    ASSERT_NE(end, std::string::npos) << "an answer without its line end";
    lines.push_back(output.substr(at, end - at));
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), 5u) << output.substr(0, 2000);
  EXPECT_TRUE(lines[0].starts_with(R"({"jsonrpc": "2.0", "id": 1, "result": {"protocolVersion": "2025-11-25")"));
  const std::string parseError = R"({"jsonrpc": "2.0", "id": null, "error": {"code": -32700, "message": "Parse error"}})";
  EXPECT_EQ(lines[1], parseError);
  EXPECT_EQ(lines[2], parseError);
  EXPECT_NE(lines[3].find(R"(\"name\": \"Caf\u00e9\")"), std::string::npos) << lines[3];
  EXPECT_EQ(lines[4], R"({"jsonrpc": "2.0", "id": 3, "result": {}})");
  for (const auto& line : lines) {
    EXPECT_TRUE(std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) << line;
  }
  // The end of input closed the connection's row.
  Database db(ledger);
  const auto row = db.first("SELECT client, closed_at, seen_at FROM agent_connections");
  ASSERT_TRUE(row);
  EXPECT_EQ((*row)["client"].stringValue(), "Z\u00fcrich");
  EXPECT_FALSE((*row)["closed_at"].isNull());
  EXPECT_EQ((*row)["closed_at"].intValue(), (*row)["seen_at"].intValue());
}

// Sets SIGPIPE's disposition for one test and puts the old one back.
class PipeSignal {
 public:
  explicit PipeSignal(void (*handler)(int)) { previous_ = std::signal(SIGPIPE, handler); }
  ~PipeSignal() { std::signal(SIGPIPE, previous_); }
  PipeSignal(const PipeSignal&) = delete;
  PipeSignal& operator=(const PipeSignal&) = delete;

  static void (*current())(int) {
    struct sigaction action {};
    sigaction(SIGPIPE, nullptr, &action);
    return action.sa_handler;
  }

 private:
  void (*previous_)(int);
};

TEST_F(MCPServeTest, ServingLeavesTheProcessSignalsAlone) {
  const PipeSignal fallback(SIG_DFL);
  MCP::Session session(testing::options(ledger), testing::fakeServices());
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  MCP::writeAll(in[1], R"({"jsonrpc": "2.0", "id": 1, "method": "ping"})" "\n");
  ::close(in[1]);
  MCP::serveConnection(session, in[0], out[1]);
  ::close(in[0]);
  ::close(out[0]);
  ::close(out[1]);
  EXPECT_EQ(PipeSignal::current(), SIG_DFL);
}

TEST_F(MCPServeTest, AReaderThatLeavesEndsTheLoopAndClosesTheRow) {
  // As the program sets it at its entry.
  const PipeSignal ignored(SIG_IGN);
  MCP::Session session(testing::options(ledger), testing::fakeServices());
  int in[2], out[2];
  ASSERT_EQ(pipe(in), 0);
  ASSERT_EQ(pipe(out), 0);
  ::close(out[0]);
  const std::string lines =
      R"({"jsonrpc": "2.0", "id": 1, "method": "initialize"})"
      "\n"
      R"({"jsonrpc": "2.0", "id": 2, "method": "ping"})"
      "\n";
  MCP::writeAll(in[1], lines);
  // The input stays open: only the failed write can end the loop.
  MCP::serveConnection(session, in[0], out[1]);
  ::close(in[0]);
  ::close(in[1]);
  ::close(out[1]);
  EXPECT_TRUE(session.registered);
  Database db(ledger);
  EXPECT_FALSE(db.first("SELECT closed_at FROM agent_connections")->values[0].isNull());
}

}  // namespace
}  // namespace pendrel
