// The usage report operations through the engine, PendrelCLI's report command and the MCP tool.
#include <gtest/gtest.h>

#include "core/billing/report_document.h"
#include "core/billing/report_text.h"
#include "core/cli/runner.h"
#include "tests/core/billing/report_ledger.h"
#include "tests/core/cli/mcp_fixture.h"

namespace pendrel {
namespace {

class UsageReportOperationsTest : public test::ReportLedger {
 protected:
  const JSON range = JSON::object({{"start", "2025-06-02"}, {"end", "2025-06-09"}});
  std::string command(const std::vector<std::string>& arguments) {
    return CLI::run(arguments, std::nullopt, {{"PENDREL_DB", path}}, Core::operations()).value_or("(none)");
  }
};

TEST_F(UsageReportOperationsTest, TheReportAsJSONAndAsTextEverywhere) {
  week();
  accounts();
  const JSON document = call("usage_report", range);
  EXPECT_EQ(document, Reports::report(db, "2025-06-02", "2025-06-09", "week", std::nullopt, std::nullopt,
                                      std::nullopt, test::noRepos));
  const JSON text = call("usage_report_text", range);
  ASSERT_TRUE(text.string());
  EXPECT_EQ(*text.string(), Reports::render(document) + "\n");

  EXPECT_EQ(command({"report", "--start", "2025-06-02", "--end", "2025-06-09"}), *text.string());
  EXPECT_EQ(command({"report", "--json", "--start", "2025-06-02", "--end", "2025-06-09"}),
            document.pythonText(2) + "\n");
  EXPECT_EQ(command({"report", "--json", "--start", "2025-06-02", "--end", "2025-06-09", "--task", "t-2"}),
            call("usage_report", JSON::object({{"start", "2025-06-02"}, {"end", "2025-06-09"}, {"task", "t-2"}}))
                    .pythonText(2) +
                "\n");

  MCP::Session session(testing::options(path, MCP::Access::read), Core::mcpServices());
  session.respond(JSON::parse(R"({"jsonrpc": "2.0", "id": 0, "method": "initialize", "params": {}})"));
  EXPECT_EQ(testing::callResult(session, "usage_report",
                                R"({"start": "2025-06-02", "end": "2025-06-09", "project": "Site"})")
                ["structuredContent"]["data"],
            call("usage_report", JSON::object({{"start", "2025-06-02"}, {"end", "2025-06-09"}, {"project", "Site"}})));
}

TEST_F(UsageReportOperationsTest, ParametersAreCheckedBeforeTheLedgerIsRead) {
  setting("openrouter_account_activity", "[");
  EXPECT_EQ(refusal("usage_report", JSON::object({{"task", JSON::array()}})), "task must be a string");
  EXPECT_EQ(refusal("usage_report_text", JSON::object({{"end", "2025-06-09"}})),
            "Provide both start and end dates (end is exclusive)");
  EXPECT_EQ(refusal("usage_report", JSON::object({{"period", "year"}})), "Period must be week or month");
  // Without a period the current week is read, so the bad setting speaks.
  EXPECT_TRUE(refusal("usage_report", JSON::object()).starts_with("openrouter_account_activity: Invalid JSON: "));
  // Text that is not JSON reports the setting through the command too.
  EXPECT_TRUE(test::errorMessage([&] { command({"report"}); })
                  .starts_with("pendrel: openrouter_account_activity: Invalid JSON: "));
}

}  // namespace
}  // namespace pendrel
