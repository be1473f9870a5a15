// Review of unassigned work: grouping by source in first-appearance order, through the engine, the grammar and MCP.
#include "core/billing/review.h"

#include <gtest/gtest.h>

#include "core/cli/runner.h"
#include "tests/core/billing/billing_ledger.h"
#include "tests/core/cli/mcp_fixture.h"

namespace pendrel {
namespace {

class ReviewTest : public test::BillingLedger {
 protected:
  void SetUp() override { project("Site", "Acme"); }
  void entry(const char* kind, std::optional<std::string> provider, std::optional<std::string> folder,
             std::optional<std::string> branch, std::int64_t millis, std::int64_t input,
             std::optional<std::string> project = std::nullopt) {
    add({{"kind", kind}, {"at", at("2025-06-02T09:00") + counter}, {"provider", provider}, {"folder", folder},
         {"branch", branch}, {"millis", millis}, {"input", input}, {"output", 2}, {"project", project}});
  }
  JSON review() { return call("review_unassigned", JSON::object({{"start", "2025-06-02"}, {"end", "2025-06-09"}})); }
};

TEST_F(ReviewTest, GroupsUnassignedEntriesBySourceInFirstAppearanceOrder) {
  entry("usage", "codex", "/w/a", std::nullopt, 0, 10);
  entry("runtime", "codex", "/w/a", "", 500, 0);
  entry("human", std::nullopt, std::nullopt, std::nullopt, 60000, 0);
  entry("usage", "codex", "/w/a", std::nullopt, 0, 5, "Site");
  entry("runtime", "codex", "/w/a", std::nullopt, 700, 1);
  entry("expense", std::nullopt, std::nullopt, std::nullopt, 0, 0);
  EXPECT_EQ(review().pythonText(std::nullopt),
            R"({"start": "2025-06-02", "end_exclusive": "2025-06-09", "timezone": "UTC", "currency": "EUR", )"
            R"("unassigned": [{"provider": "codex", "folder": "/w/a", "branch": null, "event_count": 2, )"
            R"("tokens": 15, "runtime_millis": 700, "sample_entry_id": "e5"}, )"
            R"({"provider": "codex", "folder": "/w/a", "branch": "", "event_count": 1, "tokens": 2, )"
            R"("runtime_millis": 500, "sample_entry_id": "e2"}, )"
            R"({"provider": null, "folder": null, "branch": null, "event_count": 2, "tokens": 4, )"
            R"("runtime_millis": 60000, "sample_entry_id": "e6"}]})");
}

TEST_F(ReviewTest, RunsThroughTheEngineTheGrammarAndMCP) {
  entry("usage", "codex", "/w/a", "main", 0, 10);
  entry("usage", "codex", "/w/b", "main", 0, 10, "Site");
  EXPECT_EQ(test::item(review()["unassigned"], 0)["sample_entry_id"], JSON("e1"));
  EXPECT_EQ(call("review_unassigned", JSON::object({{"start", "2025-06-01"}, {"end", "2025-06-02"}}))["unassigned"],
            JSON::array());
  EXPECT_EQ(refusal("review_unassigned", JSON::object({{"end", "2025-06-02"}})),
            "Provide both start and end dates (end is exclusive)");
  EXPECT_EQ(refusal("review_unassigned", JSON::object({{"period", "day"}})), "Period must be week or month");

  const auto printed = CLI::run({"review", "--start", "2025-06-02", "--end", "2025-06-09"}, std::nullopt,
                                {{"PENDREL_DB", path}}, Core::operations());
  EXPECT_EQ(printed, review().pythonText(2) + "\n");
  MCP::Session session(testing::options(path, MCP::Access::read), Core::mcpServices());
  session.respond(JSON::parse(R"({"jsonrpc": "2.0", "id": 0, "method": "initialize", "params": {}})"));
  EXPECT_EQ(testing::callResult(session, "review_unassigned", R"({"start": "2025-06-02", "end": "2025-06-09"})")
                ["structuredContent"]["data"],
            review());
}

}  // namespace
}  // namespace pendrel
