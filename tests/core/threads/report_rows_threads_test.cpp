// Report rows of more lines than one worker builds or writes, and of more entries than one side connection reads: the same lines in the same order as one thread gives.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/billing/report_rows.h"
#include "tests/core/billing/billing_ledger.h"

namespace pendrel::ReportRows {
namespace {

constexpr int threads = 9000;

class ReportRowsLargeTest : public test::BillingLedger {
 protected:
  void SetUp() override {
    ledger("EUR");
    project("Site", "Acme");
    // One usage event per agent thread, a minute apart from 2025-06-01 on:
    // each its own line, in the order of the threads.
    db.script(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(threads - 1) +
        ") INSERT INTO entries (id, kind, at, provider, model, session, project, input) "
        "SELECT 'u' || i, 'usage', 1748736000000 + i * 60000, 'codex', 'gpt-5', 's' || i, 'Site', i FROM n");
  }
};

TEST_F(ReportRowsLargeTest, ManyLinesAreBuiltAndWrittenAsOneThreadWould) {
  const Report built = report(db, "2025-06-01", "2025-07-01", "month", std::nullopt, std::nullopt);
  ASSERT_EQ(built.agent.size(), static_cast<std::size_t>(threads));
  for (int n = 0; n < threads; ++n) {
    const Line& line = built.agent[static_cast<std::size_t>(n)].line;
    ASSERT_EQ(line.thread, "s" + std::to_string(n));
    ASSERT_EQ(line.tokens[0], n);
  }
  // Written whole (by stretches on workers) and written a thousand lines at a time.
  const JSON whole = JSON::parse(built.rows(0, built.order.size()).compactText());
  JSON pieces = JSON::array();
  for (std::size_t first = 0; first < built.order.size(); first += 1000) {
    const JSON piece = JSON::parse(built.rows(first, std::min(first + 1000, built.order.size())).compactText());
    for (const JSON& row : *piece.arrayValue()) pieces.append(row);
  }
  EXPECT_EQ(whole, pieces);
  const JSON document = read("report_rows", JSON::object({{"start", "2025-06-01"}, {"end", "2025-07-01"}}));
  EXPECT_EQ(document["rows"], whole);
}

// Billable lines of two invoice lines, more than one worker gathers: each
// invoice line is shared out on a worker of its own, and the report is
// freed on two threads once written.
class ReportRowsSharedTest : public test::BillingLedger {
 protected:
  static constexpr int lines = 12000;

  void SetUp() override {
    ledger("EUR");
    project("Site", "Acme");
    project("Shop", "Acme");
    terms({{"project", "Site"}, {"agent_mode", "time"}, {"agent_rate", "30"}});
    terms({{"project", "Shop"}, {"agent_mode", "usage"}});
    rate("0.9");
    const std::string numbers = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                std::to_string(lines - 1) + ") ";
    db.script(numbers +
              "INSERT INTO entries (id, kind, at, provider, session, project, millis) "
              "SELECT 'r' || i, 'runtime', 1748736000000 + i * 60000, 'codex', 'r' || i, 'Site', 30000 + i FROM n");
    db.script(numbers +
              "INSERT INTO entries (id, kind, at, provider, model, session, project, input, recorded_usd) "
              "SELECT 'u' || i, 'usage', 1748736000001 + i * 60000, 'codex', 'unknown-model', 'u' || i, 'Shop', 10, "
              "printf('%.6f', 0.001 * (i % 97 + 1)) FROM n");
  }
};

TEST_F(ReportRowsSharedTest, InvoiceLinesAddUpAndTheWrittenReportIsTheBuiltOne) {
  const JSON built = build(db, "2025-06-01", "2025-07-01", "month", std::nullopt, std::nullopt, test::noRepos);
  std::string written;
  write(db, "2025-06-01", "2025-07-01", "month", std::nullopt, std::nullopt,
        [&](std::string_view piece) { written.append(piece); }, test::noRepos);
  ASSERT_EQ(written, built.compactText());

  const JSON document = JSON::parse(written);
  ASSERT_EQ(document["rows"].arrayValue()->size(), std::size_t{2 * lines});
  std::map<std::string, PyDecimal> shared;
  for (const JSON& row : *document["rows"].arrayValue()) {
    const auto amount = row["amount"].string();
    ASSERT_TRUE(amount) << row.compactText();
    PyDecimal& sum = shared.try_emplace(*row["project"].string(), PyDecimal::zero()).first->second;
    sum += *PyDecimal::fromText(*amount);
  }
  const JSON& projects = test::item(document["billing"]["clients"], 0)["projects"];
  ASSERT_EQ(projects.arrayValue()->size(), 2u);
  for (const JSON& project : *projects.arrayValue()) {
    const std::string name = *project["project"].string();
    EXPECT_NE(*project["subtotal"].string(), "0.00") << name;
    EXPECT_EQ(shared.at(name).fixedText(2), *project["subtotal"].string()) << name;
  }
}

}  // namespace
}  // namespace pendrel::ReportRows
