// ReportLedger: a week of human time, agent runs, usage and expenses, with prices, a catalogue and cached accounts.
#pragma once

#include <string>

#include "tests/core/billing/billing_ledger.h"

namespace pendrel::test {

// A catalogue that prices codex's gpt-5.4 per token.
inline constexpr const char* reportCatalogue =
    R"({"fetched_at": "2025-06-01T00:00:00Z", "models": {"openai/gpt-5.4": {"rates": )"
    R"({"input": "0.0000025", "output": "0.000015"}}}})";

// The week of 2025-06-02 in a EUR ledger in UTC: "Site" (billable, Acme) and
// "Lab" (internal, no client), their entries and work without project, the
// manual prices, the catalogue, a subscription, the OpenRouter account
// activity and a fal usage cache, the settings and prices written by SQL.
class ReportLedger : public BillingLedger {
 protected:
  void SetUp() override {
    ledger("EUR");
    project("Site", "Acme");
    project("Lab", std::nullopt, "internal");
  }

  void sql(const std::string& statement) { db.execute(statement); }
  void setting(const std::string& key, const std::string& value) {
    db.execute("INSERT OR REPLACE INTO settings (key, value) VALUES (?, ?)", {key, value});
  }

  // A time on 2025-06-02 plus some minutes.
  std::int64_t monday(std::int64_t minutes) { return at("2025-06-02T09:00") + minutes * 60000; }

  void week() {
    sql("INSERT INTO model_rates VALUES ('codex', 'gpt-5.4', 125, 0, 0, 1000)");
    setting("openrouter_catalog", reportCatalogue);
    add({{"kind", "human"}, {"at", monday(0)}, {"project", "Site"}, {"label", "coding"}, {"millis", 5400000},
         {"task", "T-2"}});
    add({{"kind", "human"}, {"at", monday(100)}, {"project", "Site"}, {"millis", 1800000}, {"task", "t-1"}});
    add({{"kind", "usage"}, {"at", monday(10)}, {"project", "Site"}, {"provider", "codex"}, {"model", "gpt-5.4"},
         {"input", 1000000}, {"output", 2000}, {"task", "T-2"}});
    add({{"kind", "runtime"}, {"at", monday(10)}, {"project", "Site"}, {"provider", "codex"}, {"session", "s1"},
         {"label", "exec"}, {"millis", 7200000}});
    add({{"kind", "usage"}, {"at", monday(20)}, {"project", "Lab"}, {"provider", "claude"}, {"input", 1500},
         {"cached", 1500000}});
    add({{"kind", "expense"}, {"at", monday(30)}, {"project", "Lab"}, {"cents", 1250}, {"label", "Hosting"}});
    add({{"kind", "usage"}, {"at", monday(40)}, {"provider", "codex"}, {"model", "gpt-5.4"},
         {"recorded_usd", "0.005"}});
    add({{"kind", "runtime"}, {"at", monday(40)}, {"provider", "codex"}, {"session", "s2"}, {"millis", 1000}});
  }

  void accounts() {
    sql("INSERT INTO subscriptions (name, monthly_cents, provider) VALUES ('Claude' || char(9) || ' Max', 9000, "
        "'claude'), ('Cursor', 2000, NULL)");
    setting("openrouter_account_activity",
            R"({"start": "2025-05-20", "end_exclusive": "2025-06-05", "fetched_at": "2025-06-05T10:00:00Z", )"
            R"("records": [{"day": "2025-06-01", "model": "early", "spend_usd": 9, "requests": 1, "tokens": 1}, )"
            R"({"day": "2025-06-02", "model": "b", "spend_usd": "0.005", "requests": 1200, "tokens": 1234567}, )"
            R"({"day": "2025-06-04", "model": "a", "spend_usd": 0.5, "requests": 3, "tokens": 10}, )"
            R"({"day": "2025-06-03", "model": "b", "spend_usd": "x", "requests": "7", "tokens": 2.5}, )"
            R"({"day": "2025-06-05", "model": "late", "spend_usd": 9, "requests": 1, "tokens": 1}]})");
    setting("provider_usage_fal",
            R"({"start": "2025-05-10", "end": "2025-06-09", "fetchedAt": 1749000000, "records": [)"
            R"({"day": "2025-06-03", "keyID": "k1", "model": "flux", "metrics": {"spend": {"USD": 1.50}, )"
            R"("quantities": {"images": 2}, "hasUnpricedUsage": false}}, )"
            R"({"day": "2025-06-04", "keyID": "k1", "model": "flux", "metrics": {"spend": {"USD": 1.50}, )"
            R"("quantities": {"images": 3}, "hasUnpricedUsage": false}}, )"
            R"({"day": "2025-06-04", "model": "sdxl", "metrics": {"spend": {"EUR": 12.50}, )"
            R"("quantities": {"GPU  seconds": 0.123456}, "hasUnpricedUsage": true}}], )"
            R"("keys": [{"id": "k1", "name": "Prod"}]})");
    setting("provider_key_projects_fal", R"({"k1": {"project": "Site"}})");
    setting("provider_usage_ollama",
            R"({"start": "2025-04-01", "end": "2025-05-01", "fetchedAt": 1746000000.5, "records": [], "keys": []})");
  }
};

}  // namespace pendrel::test
