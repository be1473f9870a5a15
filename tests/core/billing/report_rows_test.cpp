// Report rows on real ledgers: human, agent and expense lines, their amounts, the order, adjustments and the document.
#include "core/billing/report_rows.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/engine/ledger/settings.h"
#include "tests/core/billing/billing_ledger.h"

namespace pendrel::ReportRows {
namespace {

using test::item;

constexpr std::int64_t minute = 60000;
constexpr std::int64_t hourMillis = 3600000;

class ReportRowsTest : public test::BillingLedger {
 protected:
  void SetUp() override {
    ledger("EUR");
    project("Site", "Acme");
    project("Lab", std::nullopt, "internal");
  }

  JSON report(JSON params = JSON::object()) {
    if (params["start"].isNull()) {
      params.set("start", "2025-06-01");
      params.set("end", "2025-07-01");
    }
    return read("report_rows", params);
  }
  // One line per row: who, date, local start, minutes, billed minutes, description, amount.
  std::string lines(const JSON& document) {
    std::string text;
    const TimeZone zone = Store::timezone(db);
    for (const JSON& row : *document["rows"].arrayValue()) {
      const auto started = row["started_at"].intValue();
      const DateTime local = Calendar(zone).dateTime(started.value_or(0));
      char clock[8];
      std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(local.hour), static_cast<int>(local.minute));
      text += *row["who"].string() + " " + *row["date"].string() + " " + clock + " " +
              std::to_string(*row["millis"].intValue() / minute) + "/" +
              std::to_string(*row["billed_millis"].intValue() / minute) + " [" + *row["description"].string() +
              "] " + row["amount"].stringValue().value_or("null") + "\n";
    }
    return text;
  }
  void humanAt(const std::string& project, const std::string& start, std::int64_t minutes,
               Store::EntryFields extra = {}) {
    extra["kind"] = "human";
    extra["at"] = at(start);
    extra["project"] = project;
    extra["millis"] = minutes * minute;
    add(std::move(extra));
  }
};

TEST_F(ReportRowsTest, AnEmptyPeriodStillWritesTheWholeDocument) {
  EXPECT_EQ(report(JSON::object({{"start", "2025-06-01"}, {"end", "2025-06-02"}, {"project", JSON::array()}}))
                .pythonText(std::nullopt),
            R"({"start": "2025-06-01", "end_exclusive": "2025-06-02", "timezone": "UTC", "currency": "EUR", )"
            R"("usd_exchange_rate": null, "needs_exchange_rate": false, "missing_human_rate": false, )"
            R"("client": null, "projects": null, "rows": [], "adjustments": [], "billing": {"currency": "EUR", )"
            R"("usd_exchange_rate": null, "needs_exchange_rate": false, "missing_human_rate": false, )"
            R"("clients": [], "total": "0.00"}})");
}

TEST_F(ReportRowsTest, HumanTimeJoinsCloseWorkAndSplitsAtMidnight) {
  terms({{"client", "Acme"}, {"human_rate", "60"}});
  humanAt("Site", "2025-06-02T09:00", 30);
  humanAt("Site", "2025-06-02T09:40", 20);  // a gap of exactly ten minutes joins
  humanAt("Site", "2025-06-03T09:00", 30);
  humanAt("Site", "2025-06-03T09:41", 19);  // eleven minutes apart: two lines
  humanAt("Site", "2025-06-04T23:50", 30);
  EXPECT_EQ(lines(report()),
            "you 2025-06-02 09:00 50/50 [] 50.00\n"
            "you 2025-06-03 09:00 30/30 [] 30.00\n"
            "you 2025-06-03 09:41 19/19 [] 19.00\n"
            "you 2025-06-04 23:50 10/10 [] 10.00\n"
            "you 2025-06-05 00:00 20/20 [] 20.00\n");
  const JSON first = item(report()["rows"], 0);
  EXPECT_EQ(first["id"], JSON("you:2025-06-02:e1"));
  EXPECT_EQ(first["rate"], JSON("60.00"));
  EXPECT_EQ(first["time_amount"], JSON("50.00"));
  EXPECT_EQ(first["usage_amount"], JSON());
}

TEST_F(ReportRowsTest, OverlapIsBilledOnceToTheLineThatStartsFirst) {
  terms({{"client", "Acme"}, {"human_rate", "60"}});
  project("Shop", "Acme");
  humanAt("Site", "2025-06-02T09:00", 60, {{"task", "A"}});
  humanAt("Site", "2025-06-02T09:30", 60, {{"task", "B"}});
  humanAt("Shop", "2025-06-02T09:00", 30);  // another project bills the same time again
  EXPECT_EQ(lines(report()),
            "you 2025-06-02 09:00 30/30 [] 30.00\n"
            "you 2025-06-02 09:00 60/60 [A] 60.00\n"
            "you 2025-06-02 09:30 60/30 [B] 30.00\n");
}

TEST_F(ReportRowsTest, HumanDescriptions) {
  humanAt("Lab", "2025-06-02T09:00", 10, {{"label", "prompting"}, {"task", "T"}});
  humanAt("Lab", "2025-06-02T09:05", 10, {{"label", "fix login"}, {"task", "T"}});
  humanAt("Lab", "2025-06-02T12:00", 10, {{"label", "reviewing"}, {"task", "T-9"}});
  // Recorded activity: the three apps with the most time, most first.
  const std::pair<const char*, int> apps[] = {{"Mail", 5}, {"Editor", 20}, {"Shell", 10}, {"Browser", 10}};
  std::int64_t start = at("2025-06-03T09:00");
  int n = 0;
  for (const auto& [app, minutes] : apps) {
    db.execute("INSERT INTO focus_blocks (id, app_id, app_name, started_at, ended_at, closed, project) "
               "VALUES (?, ?, ?, ?, ?, 1, 'Lab')",
               {"b" + std::to_string(++n), app, app, start, start + minutes * minute});
    start += minutes * minute;
  }
  EXPECT_EQ(lines(report()),
            "you 2025-06-02 09:00 15/15 [fix login] null\n"
            "you 2025-06-02 12:00 10/10 [T-9] null\n"
            "you 2025-06-03 09:00 45/45 [Editor, Browser, Shell] null\n");
}

TEST_F(ReportRowsTest, AgentThreadsPerDayWithTokensAndDollars) {
  terms({{"client", "Acme"}, {"agent_mode", "hybrid"}, {"agent_rate", "30"}});
  db.execute("INSERT INTO settings VALUES ('openrouter_catalog', ?)",
             {R"({"models": {"openai/gpt-5": {"rates": {"input": "0.000001", "output": "0.00001"}}}})"});
  rate("1");
  add({{"kind", "runtime"}, {"at", at("2025-06-02T22:00")}, {"project", "Site"}, {"provider", "codex"},
       {"session", "s1"}, {"millis", 4 * hourMillis}, {"branch", "main"}, {"folder", "/w/site"}});
  add({{"kind", "usage"}, {"at", at("2025-06-02T22:30")}, {"project", "Site"}, {"provider", "codex"},
       {"session", "s1"}, {"model", "gpt-5"}, {"input", 1000000}, {"output", 100000}, {"task", "T-1"}});
  add({{"kind", "usage"}, {"at", at("2025-06-02T23:00")}, {"project", "Site"}, {"provider", "codex"},
       {"session", "s1"}, {"model", "mystery"}, {"input", 7}, {"cached", 3}});
  add({{"kind", "usage"}, {"at", at("2025-06-03T10:00")}, {"provider", "claude"}, {"session", "s2"},
       {"folder", "/Users/me/site/"}, {"branch", "HEAD"}, {"input", 5}});
  const JSON document = report();
  EXPECT_EQ(lines(document),
            "agent 2025-06-02 22:00 120/120 [T-1] 62.00\n"
            "agent 2025-06-03 00:00 120/120 [] 60.00\n"
            "agent 2025-06-03 10:00 0/0 [site] null\n");
  const JSON& first = item(document["rows"], 0);
  EXPECT_EQ(first["models"].pythonText(std::nullopt), R"(["gpt-5", "mystery"])");
  EXPECT_EQ(first["tokens"].pythonText(std::nullopt),
            R"({"input": 1000007, "cached": 3, "cache_write": 0, "output": 100000})");
  EXPECT_EQ(first["api_usd"], JSON("2.000000"));
  EXPECT_EQ(first["tokens_without_api_price"], JSON(10));
  EXPECT_EQ(first["thread"], JSON("s1"));
  EXPECT_EQ(first["agent_mode"], JSON("hybrid"));
  EXPECT_EQ(first["rate"], JSON("30.00"));
  EXPECT_EQ(first["time_amount"], JSON("60.00"));
  EXPECT_EQ(first["usage_amount"], JSON("2.00"));
  EXPECT_EQ(first["id"], JSON("agent:2025-06-02:e1"));
  const JSON& usageOnly = item(document["rows"], 2);
  EXPECT_EQ(usageOnly["api_usd"], JSON());
  EXPECT_EQ(usageOnly["started_at"], usageOnly["ended_at"]);
  EXPECT_EQ(usageOnly["project"], JSON());
}

TEST_F(ReportRowsTest, ExpensesAndTheOrderOfLinesThatStartTogether) {
  terms({{"client", "Acme"}, {"human_rate", "60"}});
  humanAt("Site", "2025-06-02T09:00", 30);
  add({{"kind", "expense"}, {"at", at("2025-06-02T09:00")}, {"project", "Site"}, {"cents", 1999},
       {"reimbursable", 1}, {"label", "Hosting"}, {"provider", "aws"}});
  add({{"kind", "usage"}, {"at", at("2025-06-02T09:00")}, {"project", "Site"}, {"provider", "codex"}, {"input", 1}});
  const JSON document = report();
  EXPECT_EQ(lines(document),
            "agent 2025-06-02 09:00 0/0 [] null\n"
            "expense 2025-06-02 09:00 0/0 [Hosting] 19.99\n"
            "you 2025-06-02 09:00 30/30 [] 30.00\n");
  const JSON& expense = item(document["rows"], 1);
  EXPECT_EQ(expense["id"], JSON("expense:e2"));
  EXPECT_EQ(expense["reimbursable"], JSON(true));
  EXPECT_EQ(expense["provider"], JSON("aws"));
}

// A document written in pieces is the built document's text, over lines
// that several stretches written on threads make up, with and without a filter.
TEST_F(ReportRowsTest, TheDocumentWrittenInPiecesIsTheBuiltText) {
  terms({{"client", "Acme"}, {"human_rate", "60"}, {"agent_mode", "time"}, {"agent_rate", "30"}});
  db.transaction(true, [&] {
    for (int n = 0; n < 9000; ++n) {
      add({{"kind", "runtime"}, {"at", at("2025-06-02T09:00") + n * minute}, {"project", n % 3 ? "Site" : "Lab"},
           {"provider", "codex"}, {"session", "s" + std::to_string(n)}, {"millis", 30 * minute}});
    }
    humanAt("Site", "2025-06-03T09:00", 30);
    return 0;
  });
  for (const std::optional<std::string>& client : {std::optional<std::string>(), std::optional<std::string>("Acme")}) {
    std::vector<std::string> pieces;
    write(db, "2025-06-01", "2025-07-01", "month", client, std::nullopt,
          [&](std::string_view piece) { pieces.emplace_back(piece); }, test::noRepos);
    std::string joined;
    for (const std::string& piece : pieces) joined += piece;
    const JSON built = build(db, "2025-06-01", "2025-07-01", "month", client, std::nullopt, test::noRepos);
    EXPECT_EQ(joined, built.compactText());
    // The head up to the lines' opening, which comes only once every line is
    // final (report_rows_whole_test.cpp); the stretches of lines with commas
    // between them; the tail.
    EXPECT_TRUE(pieces.at(0).starts_with(R"({"start":"2025-06-01","end_exclusive":"2025-07-01","timezone":)" +
                                         JSON(Store::timezoneName(db)).compactText() + R"(,"currency":)" +
                                         JSON(Store::currency(db)).compactText() + ","))
        << pieces.at(0);
    EXPECT_TRUE(pieces.at(0).ends_with(R"("rows":[)")) << pieces.at(0);
    EXPECT_EQ(pieces.at(2), ",");
    const std::size_t lines = JSON::parse(joined)["rows"].arrayValue()->size();
    EXPECT_EQ(pieces.size(), 2 + (lines + 1023) / 1024 * 2 - 1);
    EXPECT_GT(lines, client ? 6000u : 9000u);
  }
}

TEST_F(ReportRowsTest, WorkOutsideBillableProjectsHasNoAmounts) {
  terms({{"client", "Acme"}, {"human_rate", "60"}});
  humanAt("Lab", "2025-06-02T09:00", 30);
  add({{"kind", "human"}, {"at", at("2025-06-02T11:00")}, {"millis", 30 * minute}});
  const JSON document = report();
  EXPECT_EQ(lines(document),
            "you 2025-06-02 09:00 30/30 [] null\n"
            "you 2025-06-02 11:00 30/30 [] null\n");
  EXPECT_EQ(item(document["rows"], 0)["rate"], JSON());
  EXPECT_EQ(item(document["rows"], 0)["time_amount"], JSON());
}

TEST_F(ReportRowsTest, FiltersCompareExactly) {
  project("Shop", "Globex");
  humanAt("Site", "2025-06-02T09:00", 30);
  humanAt("Shop", "2025-06-02T10:00", 30);
  humanAt("Lab", "2025-06-02T11:00", 30);
  EXPECT_EQ(report(JSON::object({{"client", "acme"}}))["rows"], JSON::array());
  const JSON acme = report(JSON::object({{"client", "Acme"}}));
  EXPECT_EQ(acme["rows"].arrayValue()->size(), 1u);
  EXPECT_EQ(acme["client"], JSON("Acme"));
  const JSON two = report(JSON::object({{"project", JSON::array({"Shop", "Lab"})}}));
  EXPECT_EQ(lines(two), "you 2025-06-02 10:00 30/30 [] null\nyou 2025-06-02 11:00 30/30 [] null\n");
  EXPECT_EQ(two["projects"].pythonText(std::nullopt), R"(["Shop", "Lab"])");
  EXPECT_EQ(report(JSON::object({{"project", "Site"}}))["projects"].pythonText(std::nullopt), R"(["Site"])");
}

TEST_F(ReportRowsTest, ACapReductionBecomesAnAdjustment) {
  project("Shop", "Globex");
  terms({{"client", "Acme"}, {"agent_mode", "time"}, {"agent_rate", "100"}, {"cap", "150"}});
  terms({{"client", "Globex"}, {"agent_mode", "time"}, {"agent_rate", "100"}});
  runtime("Site", "s1", at("2025-06-02T09:00"), 3 * hourMillis);
  runtime("Shop", "s1", at("2025-06-02T09:00"), hourMillis);
  const JSON document = report();
  EXPECT_EQ(document["adjustments"].pythonText(std::nullopt),
            R"([{"client": "Acme", "kind": "monthly_cap", "monthly_cap": "150.00", "amount": "-150.00"}])");
  // The rows carry the whole line; the adjustment takes off the cut.
  EXPECT_EQ(lines(document), "agent 2025-06-02 09:00 60/60 [] 100.00\nagent 2025-06-02 09:00 180/180 [] 300.00\n");
}

TEST_F(ReportRowsTest, ThePeriodDefaultsToTheCurrentMonth) {
  const JSON document = call("report_rows", JSON::object());
  const Day today = Day::local(Values::nowMillis(), TimeZone::utc());
  EXPECT_EQ(document["start"], JSON(today.firstOfMonth().iso()));
  EXPECT_EQ(document["end_exclusive"], JSON(today.firstOfNextMonth().iso()));
}

TEST_F(ReportRowsTest, BadParametersAreRefused) {
  EXPECT_EQ(refusal("report_rows", JSON::object({{"project", JSON::array({"Site", 3})}})),
            "project must be a list of strings");
  EXPECT_EQ(refusal("report_rows", JSON::object({{"client", JSON::array()}})), "client must be a string");
  EXPECT_EQ(refusal("report_rows", JSON::object({{"period", "year"}})), "Period must be week or month");
}

}  // namespace
}  // namespace pendrel::ReportRows
