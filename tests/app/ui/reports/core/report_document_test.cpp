// The values a built report derives: shown hours, the grand total, the cap adjustments, and line and column facts.
#include "app/ui/reports/core/report_document.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

PyDecimal decimal(std::string_view text) { return *PyDecimal::fromText(text); }

TEST(ReportDocument, ShownHoursAddBothForms) {
  ReportDocument document;
  EXPECT_EQ(document.shownHours(), std::nullopt);
  document.agentHours = ReportShownHours{decimal("1.25"), 75};
  EXPECT_EQ(document.shownHours(), (ReportShownHours{decimal("1.25"), 75}));
  document.youHours = ReportShownHours{decimal("0.50"), 31};
  EXPECT_EQ(document.shownHours(), (ReportShownHours{decimal("1.75"), 106}));
  document.agentHours.reset();
  EXPECT_EQ(document.shownHours(), (ReportShownHours{decimal("0.50"), 31}));
}

TEST(ReportDocument, GrandTotalAndAdjustmentsFromTheSummary) {
  using namespace ReportSummaryItems;
  ReportDocument document;
  document.summary = {You{60000, decimal("10")}, CapAdjustment{"Acme", decimal("500"), decimal("-20")},
                      Expenses{decimal("0")}, CapAdjustment{"Beta", std::nullopt, decimal("-1")}};
  EXPECT_EQ(document.grandTotal(), std::nullopt);
  EXPECT_EQ(document.adjustments(), (std::vector<ReportSummaryItem>{CapAdjustment{"Acme", decimal("500"), decimal("-20")},
                                                                    CapAdjustment{"Beta", std::nullopt, decimal("-1")}}));
  document.summary.push_back(Total{decimal("42")});
  document.summary.push_back(Total{decimal("7")});
  EXPECT_EQ(document.grandTotal(), decimal("42"));
}

TEST(ReportDocument, LinesHaveTimeWhenBilledOrWorked) {
  ReportLine billed;
  EXPECT_FALSE(billed.hasTime());
  billed.billedMillis = 1;
  EXPECT_TRUE(billed.hasTime());
  ReportLine worked;
  worked.workedMillis = 1;
  EXPECT_TRUE(worked.hasTime());
}

TEST(ReportDocument, NumericColumnsRunFromTokensToAmount) {
  std::vector<ReportColumn> numeric;
  for (ReportColumn column : allCases<ReportColumn>()) {
    if (isNumeric(column)) numeric.push_back(column);
  }
  EXPECT_EQ(numeric, (std::vector<ReportColumn>{ReportColumn::tokens, ReportColumn::aiCost, ReportColumn::hours,
                                                ReportColumn::rate, ReportColumn::timeAmount, ReportColumn::usageAmount,
                                                ReportColumn::amount}));
  EXPECT_EQ(name(ReportColumn::usageAmount), "usageAmount");
  EXPECT_EQ(name(ReportSectionKind::expenses), "expenses");
}

}  // namespace
}  // namespace pendrel
