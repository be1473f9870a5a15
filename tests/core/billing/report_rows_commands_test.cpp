// The report rows, the export and the agents' report pages through PendrelCLI's commands and the MCP tools.
#include <gtest/gtest.h>

#include <sstream>

#include "core/cli/runner.h"
#include "tests/core/billing/report_ledger.h"
#include "tests/core/cli/mcp_fixture.h"

namespace pendrel {
namespace {

class ReportRowsCommandsTest : public test::ReportLedger {
 protected:
  std::string command(const std::vector<std::string>& arguments) {
    return CLI::run(arguments, std::nullopt, {{"PENDREL_DB", path}}, Core::operations()).value_or("(none)");
  }
};

TEST_F(ReportRowsCommandsTest, CommandsAndToolsServeTheOperations) {
  week();
  const JSON twoProjects = JSON::object(
      {{"start", "2025-06-02"}, {"end", "2025-06-09"}, {"project", JSON::array({"Site", "Lab"})}});
  const JSON rows = read("report_rows", twoProjects);
  EXPECT_EQ(rows["rows"].arrayValue()->size(), 6u);
  const std::vector<std::string> reportRows{"report-rows", "--start",   "2025-06-02", "--end",
                                            "2025-06-09",  "--project", "Site",       "--project", "Lab"};
  EXPECT_EQ(command(reportRows), rows.pythonText(2) + "\n");
  // Written to a stream as it is made, the same bytes.
  std::ostringstream streamed;
  const auto noInput = [] { return std::string(); };
  EXPECT_TRUE(CLI::run(reportRows, noInput, {{"PENDREL_DB", path}}, Core::operations(), streamed));
  EXPECT_EQ(streamed.str(), rows.pythonText(2) + "\n");
  const JSON csv = call("export_entries", JSON::object({{"start", "2025-06-02"}, {"end", "2025-06-09"}}));
  ASSERT_TRUE(csv.string());
  EXPECT_EQ(command({"export", "--start", "2025-06-02", "--end", "2025-06-09"}), *csv.string());

  MCP::Session session(testing::options(path, MCP::Access::read), Core::mcpServices());
  session.respond(JSON::parse(R"({"jsonrpc": "2.0", "id": 0, "method": "initialize", "params": {}})"));
  EXPECT_EQ(testing::callResult(session, "get_report",
                                R"({"start": "2025-06-02", "end": "2025-06-09", "projects": ["Site"], "offset": 1})")
                ["structuredContent"]["data"],
            call("report_page", JSON::object({{"start", "2025-06-02"}, {"end", "2025-06-09"},
                                              {"project", JSON::array({"Site"})}, {"offset", 1}})));
  const JSON unassigned =
      testing::callResult(session, "list_unassigned", R"({"start": "2025-06-02", "end": "2025-06-09"})")
          ["structuredContent"]["data"];
  EXPECT_EQ(unassigned["entry_count"], JSON(2));
  EXPECT_EQ(unassigned,
            call("unassigned_by_repository", JSON::object({{"start", "2025-06-02"}, {"end", "2025-06-09"}})));
}

}  // namespace
}  // namespace pendrel
