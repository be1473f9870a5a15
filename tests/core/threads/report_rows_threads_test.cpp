// Report rows of more lines than one worker builds or writes, and of more entries than one side connection reads: the same lines in the same order as one thread gives.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pendrel::ReportRows
