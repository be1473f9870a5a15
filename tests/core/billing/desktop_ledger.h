// DesktopLedger: a billing ledger with rows written by SQL, and the command line and MCP tools run in-process.
#pragma once

#include <string>
#include <vector>

#include "core/cli/runner.h"
#include "tests/core/billing/billing_ledger.h"
#include "tests/core/cli/mcp_fixture.h"
#include "tests/support/run_program.h"

namespace pendrel::test {

class DesktopLedger : public BillingLedger {
 protected:
  // An entries row with the named columns; the rest stay NULL or their defaults.
  void insert(const std::string& id, const std::string& kind, std::int64_t at, const std::string& columns = "",
              const std::string& values = "") {
    db.execute("INSERT INTO entries (id, kind, at" + columns + ") VALUES (?, ?, ?" + values + ")", {id, kind, at});
  }
  // A closed recorded block of Terminal time.
  void block(const std::string& id, std::int64_t startedAt, std::int64_t endedAt, const std::string& project = "") {
    db.execute("INSERT INTO focus_blocks VALUES (?, 'com.apple.Terminal', 'Terminal', ?, ?, 1, ?, 0)",
               {id, startedAt, endedAt, project.empty() ? SQLValue() : SQLValue(project)});
  }
  // The command's printed bytes, run in-process like PendrelCLI.
  std::string command(const std::vector<std::string>& arguments) {
    return CLI::run(arguments, std::nullopt, {{"PENDREL_DB", path}}, Core::operations()).value_or("(none)");
  }
  // Standard output of the built PendrelCLI on this ledger, with the report
  // clock fixed; a failing run gives its status and standard error.
  std::string program(const std::vector<std::string>& arguments, std::int64_t now) {
    std::vector<std::string> argv{std::string(PENDREL_BIN_DIR) + "/PendrelCLI"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    test::ProgramOptions options;
    options.environment = std::vector<std::string>{"HOME=" + folder.path(), "PENDREL_DB=" + path,
                                                   "PENDREL_NOW=" + std::to_string(now), "PATH=/usr/bin:/bin"};
    const test::ProgramRun run = test::runProgram(argv, options);
    return run.status == 0 ? run.out : std::to_string(run.status) + ": " + run.err;
  }
  // The structured data of an MCP tool call on a read-only session.
  JSON tool(const std::string& name, const std::string& arguments) {
    MCP::Session session(testing::options(path, MCP::Access::read), Core::mcpServices());
    session.respond(JSON::parse(R"({"jsonrpc": "2.0", "id": 0, "method": "initialize", "params": {}})"));
    return testing::callResult(session, name, arguments)["structuredContent"]["data"];
  }
  // The keys of an object, in order, as one line.
  static std::string keys(const JSON& object) {
    std::string text;
    for (const auto& [key, value] : *object.pairs()) text += (text.empty() ? "" : " ") + key;
    return text;
  }
};

}  // namespace pendrel::test
