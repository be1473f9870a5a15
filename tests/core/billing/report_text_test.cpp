// The usage report as text: golden reports of a week, every line form and the two text helpers.
#include "core/billing/report_text.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/billing/report_document.h"
#include "tests/core/billing/report_ledger.h"

namespace pendrel {
namespace {

class ReportTextTest : public test::ReportLedger {
 protected:
  std::string text(std::optional<std::string> project = std::nullopt) {
    return Reports::render(
        Reports::report(db, "2025-06-02", "2025-06-09", "week", project, std::nullopt, std::nullopt, test::noRepos));
  }
};

TEST_F(ReportTextTest, AWeekWithSubscriptionsAccountsAndProjects) {
  week();
  accounts();
  EXPECT_EQ(text(),
            "2025-06-02 to 2025-06-09 (exclusive, UTC)\n"
            "Current subscriptions: EUR 110.00 per month\n"
            "  Claude Max: EUR 90.00 per month\n"
            "  Cursor: EUR 20.00 per month\n"
            "OpenRouter account, 2025-06-02 to 2025-06-05 (exclusive, UTC)\n"
            "  USD 0.51 reported spend · 1,203 requests · 1,234,577 tokens\n"
            "fal, 2025-06-02 to 2025-06-09 (exclusive, UTC)\n"
            "  EUR 12.5 · USD 3 · 0.123456 GPU seconds · 5 images\n"
            "Ollama Cloud usage is unavailable for these dates.\n"
            "\n"
            "Lab / Me — 0.0000 human hours\n"
            "  claude: 1,501,500 tokens · runtime unavailable\n"
            "  Provider expenses: EUR 12.50\n"
            "  Tokens without an API estimate: 1,501,500\n"
            "\n"
            "Site / Acme — 2.0000 human hours\n"
            "  coding: 1.5000 h, null: 0.5000 h\n"
            "  codex: 1,002,000 tokens · 2.0000 h (exec)\n"
            "  Estimate at manual rates: EUR 1.27\n"
            "  API equivalent (OpenRouter base token rates): USD 2.53\n"
            "  Tasks: T-2, t-1\n"
            "\n"
            "Unassigned — 0.0000 human hours\n"
            "  codex: 0 tokens · runtime unavailable\n"
            "\n"
            "Total — 2.0000 human hours\n"
            "  coding: 1.5000 h, null: 0.5000 h\n"
            "  claude: 1,501,500 tokens · runtime unavailable\n"
            "  codex: 1,002,000 tokens · runtime unavailable\n"
            "  Provider expenses: EUR 12.50\n"
            "  Estimate at manual rates: EUR 1.27\n"
            "  API equivalent (OpenRouter base token rates): USD 2.54\n"
            "  Tokens without an API estimate: 1,501,500\n"
            "  Tasks: T-2, t-1");
}

TEST_F(ReportTextTest, UnavailableAccountsAndKeysWithoutUsage) {
  setting("openrouter_account_activity", R"({"start": "2025-05-01", "end_exclusive": "2025-05-08", "records": []})");
  setting("provider_usage_openrouter",
          R"({"start": "2025-06-01", "end": "2025-06-30", "fetchedAt": 1, "records": [], )"
          R"("keys": [{"id": "k1", "name": "Prod"}]})");
  setting("provider_usage_replicate",
          R"({"start": "2025-06-08", "end": "2025-06-30", "fetchedAt": 1, "records": [], "keys": []})");
  EXPECT_EQ(text(),
            "2025-06-02 to 2025-06-09 (exclusive, UTC)\n"
            "OpenRouter account activity is unavailable for these dates.\n"
            "OpenRouter API key usage, 2025-06-02 to 2025-06-09 (exclusive, UTC)\n"
            "  No recorded usage\n"
            "Replicate, 2025-06-08 to 2025-06-09 (exclusive, UTC)\n"
            "  No recorded usage\n"
            "\n"
            "Total — 0.0000 human hours");
  // A filter drops subscriptions and the account; OpenRouter keys without a route drop out too.
  sql("INSERT INTO subscriptions (name, monthly_cents) VALUES ('Plan', 100)");
  EXPECT_EQ(text("Site"), "2025-06-02 to 2025-06-09 (exclusive, UTC)\n\nTotal — 0.0000 human hours");
}

TEST(ReportText, MissingAndMistypedValuesReadAsEmpty) {
  EXPECT_EQ(Reports::render(JSON()), " to  (exclusive, )\n\nUnassigned —  human hours\n  Provider expenses:  \n"
                                     "  Estimate at manual rates:  ");
  const JSON document = JSON::parse(R"({"currency": "EUR", "openrouter_account": {"start": ""},
      "provider_usage": [{"provider": "OpenRouter"}, {"provider": 3}, {"provider": "ollama", "from": "2025-06-01"}],
      "projects": [{"project": "", "client": " Big\u00a0 Co ", "human_hours": 1, "human_by_activity": {"b": "1", "a": 2},
                    "agents": {"z": {"tokens": {"input": 9223372036854775807, "output": "5"}, "runtime_hours": "0.5000",
                                     "runtime_kind": 7},
                               "a": {"tokens": [], "runtime_hours": null}},
                    "provider_expenses": "0.0", "estimated_token_value": "0.00", "api_equivalent_usd": 2,
                    "tokens_without_api_price": -1234, "task_ids": [1, "x", null, "y"]}],
      "totals": {"task_ids": [7]}})");
  EXPECT_EQ(Reports::render(document),
            " to  (exclusive, )\n"
            "OpenRouter account activity is unavailable for these dates.\n"
            "Ollama Cloud usage is unavailable for these dates.\n"
            "\n"
            "Unassigned / Big Co —  human hours\n"
            "  b: 1 h, a:  h\n"
            "  a: 0 tokens · runtime unavailable\n"
            "  z: 9,223,372,036,854,775,807 tokens · 0.5000 h (None)\n"
            "  Provider expenses: EUR 0.0\n"
            "  Tokens without an API estimate: -1,234\n"
            "  Tasks: x, y\n"
            "\n"
            "Total —  human hours\n"
            "  Provider expenses: EUR \n"
            "  Estimate at manual rates: EUR \n"
            "  Tasks: ");
}

TEST(ReportText, CleanJoinsWhiteSpaceRunsWithOneBlank) {
  const std::pair<const char*, const char*> cases[] = {
      {"Big\t  Co", "Big Co"},
      {"  a\u2028b\u00a0\u3000c \n", "a b c"},
      {" \t\u2029 ", ""},
      {"zero\u200bwidth", "zero\u200bwidth"},
      {"", ""},
  };
  for (const auto& [text, cleaned] : cases) EXPECT_EQ(Reports::clean(text), cleaned) << text;
}

TEST(ReportText, GroupedPutsCommasBetweenThousands) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},         {100, "100"},         {999, "999"},   {1000, "1,000"}, {1234567, "1,234,567"},
      {-1234, "-1,234"}, {-999, "-999"}, {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(Reports::grouped(number), text) << number;
}

}  // namespace
}  // namespace pendrel
