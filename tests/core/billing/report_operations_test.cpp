// The report operations of billing through the engine, the command grammar and the MCP tools.
#include "core/billing/report_operations.h"

#include <gtest/gtest.h>

#include "core/cli/runner.h"
#include "tests/core/billing/billing_ledger.h"
#include "tests/core/cli/mcp_fixture.h"

namespace pendrel {
namespace {

using test::errorMessage;

constexpr std::int64_t hourMillis = 3600000;

TEST(ReportOperations, TableRowsInOrder) {
  std::string rows;
  for (const EngineOperation& operation : ReportOperations::all()) {
    rows += operation.name + " | " + operation.summary + " | " + std::string(name(operation.effect)) + "\n";
  }
  EXPECT_EQ(rows,
            "list_billing_terms | Billing terms of clients and projects. | read\n"
            "set_billing_terms | Replace a client's or project's billing terms. | write.config\n"
            "set_exchange_rate | Ledger currency per US dollar for usage billing. | write.config\n"
            "billing_summary | Invoice lines for a period. | read\n"
            "usage_report | Time, agent usage and expenses for a period. | read\n"
            "usage_report_text | The period report as text. | read\n"
            "review_unassigned | Imported usage without a project. | read\n"
            "get_snapshot | Usage and project data for the desktop app. | read\n"
            "export_entries | Time, usage and costs as CSV. | read\n"
            "report_rows | Billing report rows that add up to the invoice. | read\n"
            "assign_group | Assign a group of agent entries in a time range. | write.reversible\n"
            "list_entries | Captured entries with their ids, for corrections. | read\n"
            "usage_blocks | Agent usage in five-hour windows, with burn rate. | read\n"
            "get_day | One day's activity blocks, agent threads and billing blocks. | read\n");
}

TEST(ReportOperations, PeriodReadsStartEndAndPeriodWithTheCallersDefault) {
  const auto request = [](const char* params) {
    const auto read = ReportOperations::period(Params{JSON::parse(params)}, "month");
    return JSON::array({JSON::optional(read.start), JSON::optional(read.end), read.period}).pythonText(std::nullopt);
  };
  EXPECT_EQ(request("{}"), R"([null, null, "month"])");
  EXPECT_EQ(request(R"({"period": null, "start": 2025, "end": "x"})"), R"(["2025", "x", "month"])");
  EXPECT_EQ(request(R"({"period": "year"})"), R"([null, null, "year"])");
  EXPECT_EQ(errorMessage([&] { request(R"({"end": [], "period": {}})"); }), "end must be a string");
}

class ReportOperationsTest : public test::BillingLedger {
 protected:
  void SetUp() override {
    ledger("EUR");
    project("Site", "Acme");
    terms({{"project", "Site"}, {"human_rate", "80"}});
    rate("1.08");
  }
  std::string stored() { return rows("SELECT * FROM billing_terms") + rows("SELECT * FROM settings ORDER BY key"); }
  // The command's printed bytes, run in-process like PendrelCLI.
  std::string command(const std::vector<std::string>& arguments) {
    return CLI::run(arguments, std::nullopt, {{"PENDREL_DB", path}}, Core::operations()).value_or("(none)");
  }
};

TEST_F(ReportOperationsTest, SetBillingTermsReadsTheProjectOnlyWithoutAClient) {
  // With a client the project is not even read: a wrong type goes unnoticed.
  const JSON listing = call("set_billing_terms", JSON::parse(R"({"client": "Acme", "project": [], "cap": "50"})"));
  EXPECT_EQ(listing.pythonText(std::nullopt),
            R"({"clients": [{"name": "Acme", "human_rate": null, "agent_mode": null, "agent_rate": null, )"
            R"("usage_markup": null, "monthly_cap": "50.00"}], "projects": [{"name": "Site", "human_rate": "80.00", )"
            R"("agent_mode": null, "agent_rate": null, "usage_markup": null, "monthly_cap": null}], )"
            R"("usd_exchange_rate": "1.08"})");
  call("set_billing_terms", JSON::parse(R"({"client": null, "project": "Site", "agent_mode": "time"})"));
  EXPECT_EQ(rows("SELECT * FROM billing_terms ORDER BY scope"),
            R"([["client", "Acme", null, null, null, null, 5000], ["project", "Site", null, "time", null, null, null]])");
}

TEST_F(ReportOperationsTest, RejectedChangesLeaveTermsAndSettingsAsTheyWere) {
  terms({{"client", "Acme"}, {"agent_mode", "hybrid"}, {"markup", "1.5"}, {"cap", "100"}});
  const std::string before = stored();
  struct Case {
    const char* operation;
    const char* params;
    EngineError::Kind kind;
    std::string message;
  };
  const Case cases[] = {
      {"set_billing_terms", "{}", EngineError::Kind::invalid, "Name must be a nonempty string"},
      {"set_billing_terms", R"({"client": "Nobody", "human_rate": "1"})", EngineError::Kind::invalid,
       "Unknown client: Nobody"},
      {"set_billing_terms", R"({"project": "Gone"})", EngineError::Kind::notFound, "Unknown project: Gone"},
      {"set_billing_terms", R"({"client": "Acme", "human_rate": "1", "markup": "0"})", EngineError::Kind::invalid,
       "The usage markup must be a number above 0 and at most 100"},
      {"set_billing_terms", R"({"project": "Site", "cap": "5"})", EngineError::Kind::invalid,
       "The monthly cap is set on the client"},
      {"set_billing_terms", R"({"client": "Acme", "cap": {}})", EngineError::Kind::invalid, "cap must be a string"},
      {"set_exchange_rate", R"({"rate": "1000.0001"})", EngineError::Kind::invalid,
       "The exchange rate must be a number above 0 and at most 1000"},
      {"set_exchange_rate", R"({"rate": true})", EngineError::Kind::invalid, "rate must be a string"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refusal(c.operation, JSON::parse(c.params), c.kind), c.message) << c.params;
    EXPECT_EQ(stored(), before) << c.params;
  }
}

TEST_F(ReportOperationsTest, TheExchangeRateIsSetAndClearedWithTheListingReturned) {
  EXPECT_EQ(call("set_exchange_rate", JSON::object({{"rate", " 1.0837 "}}))["usd_exchange_rate"], JSON("1.0837"));
  EXPECT_EQ(call("set_exchange_rate")["usd_exchange_rate"], JSON());
  EXPECT_EQ(rows("SELECT * FROM settings WHERE key = 'usd_exchange_rate'"), "[]");
}

TEST_F(ReportOperationsTest, BillingSummaryCoversTheCurrentMonthUnlessAskedOtherwise) {
  human("Site", Values::nowMillis() - 1000, 1000);
  human("Site", at("2020-01-06T09:00"), hourMillis);
  const auto total = [&](const char* params) { return call("billing_summary", JSON::parse(params))["total"]; };
  EXPECT_EQ(total("{}"), JSON("0.02"));
  EXPECT_EQ(total(R"({"start": "2020-01-01", "end": "2020-02-01", "period": "nonsense"})"), JSON("80.00"));
  const std::string both = "Provide both start and end dates (end is exclusive)";
  EXPECT_EQ(refusal("billing_summary", JSON::parse(R"({"start": "2020-01-01"})")), both);
  EXPECT_EQ(refusal("billing_summary", JSON::parse(R"({"period": "year"})")), "Period must be week or month");
  EXPECT_EQ(refusal("billing_summary", JSON::parse(R"({"start": "2020-02-01", "end": "2020-01-01"})")),
            "End must be later than start");
}

TEST_F(ReportOperationsTest, ListEntriesKeepsTheLastOfTheMatchingEntries) {
  project("Lab", "Acme");
  const std::int64_t monday = at("2025-06-02T00:00");
  for (int i = 0; i < 120; ++i) human("Site", monday + i * 1000, 1000);
  human("Lab", monday, 1000);
  add({{"kind", "usage"}, {"at", monday}, {"provider", "codex"}});
  const auto list = [&](const char* params) {
    JSON request = JSON::parse(params);
    request.set("start", "2025-06-02");
    request.set("end", "2025-06-09");
    return call("list_entries", request);
  };
  const JSON fifty = list(R"({"project": "Site"})");
  const auto ids = [](const JSON& listed) {
    std::string text;
    for (const JSON& entry : *listed["entries"].arrayValue()) text += *entry["id"].string() + " ";
    return text;
  };
  EXPECT_EQ(fifty["entry_count"], JSON(120));
  ASSERT_EQ(fifty["entries"].arrayValue()->size(), 50u);
  EXPECT_EQ(test::item(fifty["entries"], 0)["id"], JSON("e71"));
  EXPECT_EQ(fifty["entries"].arrayValue()->back()["id"], JSON("e120"));
  EXPECT_EQ(ids(list(R"({"unassigned": true})")), "e122 ");
  EXPECT_EQ(list(R"({"project": "Lab", "unassigned": true})")["entry_count"], JSON(0));
  EXPECT_EQ(ids(list(R"({"project": "Lab", "limit": "3"})")), "e121 ");

  const JSON one = list(R"({"limit": 1})");
  JSON keys = JSON::array();
  for (const auto& [key, value] : *one.pairs()) keys.append(key);
  EXPECT_EQ(keys.pythonText(std::nullopt),
            R"(["start", "end_exclusive", "timezone", "currency", "entry_count", "entries"])");
}

TEST_F(ReportOperationsTest, ListEntriesChecksTheLimitBeforeTheRange) {
  const std::string positive = "Limit must be positive";
  EXPECT_EQ(refusal("list_entries", JSON::parse(R"({"limit": 0, "start": "2025-06-02"})")), positive);
  EXPECT_EQ(refusal("list_entries", JSON::parse(R"({"limit": -4, "period": "year"})")), positive);
  EXPECT_EQ(refusal("list_entries", JSON::parse(R"({"limit": "ten"})")), "limit must be an integer");
  EXPECT_EQ(refusal("list_entries", JSON::parse(R"({"period": "year", "project": 5.5, "unassigned": 1})")),
            "Period must be week or month");
  EXPECT_EQ(refusal("list_entries", JSON::parse(R"({"unassigned": 1})")), "unassigned must be true or false");
}

TEST_F(ReportOperationsTest, TheGrammarsCommandsPrintTheOperationsResults) {
  human("Site", at("2025-06-02T09:00"), hourMillis);
  const std::string printed = command({"billing", "set", "--client", "Acme", "--cap", "40", "--agent-mode", ""});
  EXPECT_EQ(printed, call("list_billing_terms").pythonText(2) + "\n");
  EXPECT_EQ(rows("SELECT * FROM billing_terms WHERE scope = 'client'"),
            R"([["client", "Acme", null, null, null, null, 4000]])");
  EXPECT_EQ(command({"billing", "show"}), call("list_billing_terms").pythonText(2) + "\n");
  EXPECT_EQ(JSON::parse(command({"billing", "exchange-rate", "1.5"}))["usd_exchange_rate"], JSON("1.5"));
  const std::string bill = command({"billing", "summary", "--start", "2025-06-01", "--end", "2025-07-01"});
  EXPECT_EQ(JSON::parse(bill)["total"], JSON("80.00"));
  EXPECT_EQ(JSON::parse(command({"entries", "--start", "2025-06-01", "--end", "2025-07-01", "--limit", "1"}))
                ["entry_count"],
            JSON(1));
  EXPECT_EQ(errorMessage([&] { command({"billing", "exchange-rate", "0"}); }),
            "pendrel: The exchange rate must be a number above 0 and at most 1000");
  EXPECT_EQ(errorMessage([&] { command({"entries", "--limit", "0", "--start", "2025-06-01"}); }),
            "pendrel: Limit must be positive");
}

TEST_F(ReportOperationsTest, TheMCPToolsRunTheOperations) {
  human("Site", at("2025-06-02T09:00"), hourMillis);
  MCP::Session session(testing::options(path, MCP::Access::read), Core::mcpServices());
  session.respond(JSON::parse(R"({"jsonrpc": "2.0", "id": 0, "method": "initialize", "params": {}})"));
  const auto data = [&](const std::string& tool, const std::string& arguments) {
    return testing::callResult(session, tool, arguments)["structuredContent"]["data"];
  };
  const char* june = R"({"start": "2025-06-01", "end": "2025-07-01"})";
  EXPECT_EQ(data("billing_summary", june), call("billing_summary", JSON::parse(june)));
  EXPECT_EQ(data("get_billing_terms", "{}"), call("list_billing_terms"));
  EXPECT_EQ(data("list_entries", june), call("list_entries", JSON::parse(june)));
  const JSON refused = testing::callResult(session, "list_entries", R"({"limit": 0, "start": "2025-06-01"})");
  EXPECT_EQ(refused["isError"], JSON(true));
  EXPECT_NE(refused.pythonText(std::nullopt).find("Limit must be positive"), std::string::npos);
}

}  // namespace
}  // namespace pendrel
