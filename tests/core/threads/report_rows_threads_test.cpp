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
  ASSERT_EQ(lineCount(built.agent), static_cast<std::size_t>(threads));
  int n = 0;
  for (const auto& slice : built.agent) {
    for (const WeightedLine& row : slice) {
      ASSERT_EQ(row.line.thread, "s" + std::to_string(n));
      ASSERT_EQ(row.line.tokens[0], n);
      ++n;
    }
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

// Human time of more lines than one worker makes, each on a task of its own
// and overlapping the one before by half a minute, in one project, a working
// day after another over a month's end and a change of the clocks: each
// project and month bills overlapping time once, to the line that starts
// first, whichever worker makes the lines.
class ReportRowsHumanTest : public test::BillingLedger {
 protected:
  static constexpr int lines = 9000;
  static constexpr int perDay = 500;

  void SetUp() override {
    ledger("EUR", "Europe/Berlin");
    project("Site", "Acme");
    // A minute and a half each, a minute apart, from 08:00 on 2025-10-20
    // (the clocks go back on 2025-10-26), 500 a day: 18 days.
    db.script("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
              std::to_string(lines - 1) +
              ") INSERT INTO entries (id, kind, at, project, task, millis) "
              "SELECT printf('h%05d', i), 'human', " +
              std::to_string(at("2025-10-20T08:00")) + " + (i / " + std::to_string(perDay) +
              ") * 86400000 + (i % " + std::to_string(perDay) + ") * 60000, 'Site', 'task ' || i, 90000 FROM n");
  }
};

TEST_F(ReportRowsHumanTest, OverlapsAreBilledOnceToTheEarlierLineAcrossWorkers) {
  const Report built = report(db, "2025-10-20", "2025-11-20", "month", std::nullopt, std::nullopt);
  ASSERT_EQ(lineCount(built.human), static_cast<std::size_t>(lines));
  // A day's first line bills all its time, each after it the minute the one before does not cover.
  int n = 0;
  std::int64_t previous = 0;
  for (const auto& slice : built.human) {
    for (const WeightedLine& row : slice) {
      const Line& line = row.line;
      const std::string number = std::to_string(n);
      ASSERT_EQ(*line.idEntry, "h" + std::string(5 - number.size(), '0') + number);
      ASSERT_EQ(line.millis, 90000);
      ASSERT_EQ(line.billedMillis, n % perDay == 0 ? 90000 : 60000) << *line.idEntry;
      ASSERT_GT(*line.startedAt, previous);
      previous = *line.startedAt;
      ++n;
    }
  }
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
