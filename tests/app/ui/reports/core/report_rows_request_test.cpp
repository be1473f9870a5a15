// The report rows request: its exact argument vector, and a real ledger's rows and refusals through the runner.
#include "app/ui/reports/core/report_rows_request.h"

#include <gtest/gtest.h>

#include "app/model/core/ledger.h"
#include "tests/core/billing/billing_ledger.h"
#include "tests/support/scoped_variable.h"

namespace pendrel {
namespace {

using Vector = std::vector<std::string>;

TEST(ReportRowsArguments, DaysAsWordsThenTheClientThenEachProject) {
  EXPECT_EQ(Ledger::reportRowsArguments("2024-03-01", "2024-04-01", std::nullopt, {}),
            (Vector{"report-rows", "--start", "2024-03-01", "--end", "2024-04-01"}));
  EXPECT_EQ(Ledger::reportRowsArguments("2024-03-01", "2024-04-01", "Acme", {"Web", "App", "Web"}),
            (Vector{"report-rows", "--start", "2024-03-01", "--end", "2024-04-01", "--client=Acme", "--project=Web",
                    "--project=App", "--project=Web"}));
  EXPECT_EQ(Ledger::reportRowsArguments("a", "b", "", {}), (Vector{"report-rows", "--start", "a", "--end", "b", "--client="}));
  EXPECT_EQ(Ledger::reportRowsArguments("a", "b", "-Acme", {"--db=x"}),
            (Vector{"report-rows", "--start", "a", "--end", "b", "--client=-Acme", "--project=--db=x"}));
}

class ReportRowsRun : public test::BillingLedger {
 protected:
  test::ScopedVariable database{"PENDREL_DB", path};

  static std::string failure(const std::string& start, const std::string& end) {
    try {
      Ledger::reportRows(start, end, std::nullopt, {});
    } catch (const Ledger::CommandError& error) {
      return error.message();
    }
    return "";
  }
};

TEST_F(ReportRowsRun, AClientsPricedRowsComeBackDecoded) {
  ledger("EUR", "Europe/Rome");
  project("Web", "-Acme");
  project("Home", std::nullopt, "personal");
  terms({{"client", "-Acme"}, {"human_rate", "80"}});
  human("Web", at("2025-04-02T09:00"), 5'400'000);
  human("Home", at("2025-04-02T11:00"), 600'000);
  const ReportData data = Ledger::reportRows("2025-04-01", "2025-05-01", "-Acme", {"Web"});
  EXPECT_EQ(data.timezone, "Europe/Rome");
  EXPECT_EQ(data.client, "-Acme");
  EXPECT_EQ(data.projects, (Vector{"Web"}));
  ASSERT_EQ(data.rows.size(), 1u);
  const ReportRow& row = data.rows[0];
  EXPECT_EQ(row.kind(), ReportRowKind::you);
  EXPECT_EQ(row.project, "Web");
  EXPECT_TRUE(row.isBillable());
  EXPECT_EQ(row.reportMillis(), 5'400'000);
  EXPECT_EQ(row.amount, PyDecimal::fromText("120"));
  EXPECT_EQ(Ledger::reportRows("2025-04-01", "2025-05-01", std::nullopt, {}).rows.size(), 2u);
}

TEST_F(ReportRowsRun, TheOperationsOwnMessagesReachTheCaller) {
  ledger("EUR");
  EXPECT_EQ(failure("2025-05-01", "2025-04-01"), "End must be later than start");
  EXPECT_EQ(failure("2025-04-01", ""), "Provide both start and end dates (end is exclusive)");
  EXPECT_NE(failure("2025-13-01", "2025-14-01"), "");
}

}  // namespace
}  // namespace pendrel
