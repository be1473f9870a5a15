// Report assembly: which rows show, the tables and their order, the summary, cap adjustments, warnings and heading.
#include <gtest/gtest.h>

#include <random>

#include "tests/app/ui/reports/core/report_row_fixture.h"

namespace pendrel {
namespace {

using namespace ReportBuilder;
using namespace ReportSummaryItems;
using test::decimal;

// Two hours of the user's work at 60, half an hour of Codex with a usage
// charge, and a reimbursable expense; March 2025, one cap reduction.
ReportData fixture() {
  ReportData data;
  data.start = "2025-03-01";
  data.endExclusive = "2025-04-01";
  data.timezone = "Europe/Rome";
  data.client = "Acme";
  data.rows = {test::you("1", 7200000), test::agent("2", "codex", 1800000), test::expense("3", "25.00")};
  data.rows[0].rate = decimal("60");
  data.rows[0].timeAmount = decimal("120.00");
  data.rows[0].amount = decimal("120.00");
  data.rows[1].usageAmount = decimal("5.00");
  data.rows[1].amount = decimal("5.00");
  data.rows[1].tokens = {1000, 0, 0, 500};
  data.rows[1].apiUsd = decimal("0.50");
  data.rows[1].agentMode = "usage";
  data.rows[1].tokensWithoutApiPrice = 300;
  data.adjustments = {ReportAdjustment{"Acme", "monthly_cap", decimal("500"), decimal("-120.00")}};
  return data;
}

ReportOptions options(std::set<ReportOptionalColumn> columns = {ReportOptionalColumn::hours, ReportOptionalColumn::rate,
                                                                ReportOptionalColumn::amount}) {
  ReportOptions out;
  out.detail = ReportDetail::task;
  out.groupBy = ReportGroupBy::project;
  out.columns = std::move(columns);
  return out;
}

std::vector<ReportSectionKind> kinds(const ReportDocument& document) {
  std::vector<ReportSectionKind> out;
  for (const ReportSection& section : document.sections) out.push_back(section.kind);
  return out;
}

std::string codexName(std::string_view id) { return id == "codex" ? "Codex" : std::string(id); }

TEST(ReportBuilder, WholeReportOfUserAgentAndExpense) {
  const ReportData data = fixture();
  ReportOptions chosen = options();
  chosen.expenses = ReportExpenses::all;
  chosen.title = "March";
  const ReportDocument document = build(data, chosen, 1743465600000, codexName);
  EXPECT_EQ(kinds(document), (std::vector{ReportSectionKind::work, ReportSectionKind::expenses}));
  EXPECT_EQ(document.summary,
            (std::vector<ReportSummaryItem>{You{7200000, decimal("120.00")}, Agents{1800000, decimal("5.00")},
                                            CapAdjustment{"Acme", decimal("500"), decimal("-120.00")},
                                            Expenses{decimal("25.00")}, Total{decimal("30.00")}}));
  EXPECT_EQ(document.youHours, (ReportShownHours{decimal("2.00"), 120}));
  EXPECT_EQ(document.agentHours, (ReportShownHours{decimal("0.50"), 30}));
  EXPECT_EQ(document.warnings, (std::vector<ReportWarning>{ReportWarnings::TokensWithoutPrice{300}}));
  EXPECT_EQ(document.header.end, "2025-03-31");
  EXPECT_EQ(document.header.start, "2025-03-01");
  EXPECT_EQ(document.header.title, "March");
  EXPECT_EQ(document.header.generatedAt, 1743465600000);
  EXPECT_EQ(document.header.timezone, "Europe/Rome");
  EXPECT_EQ(document.sections[0].groups[0].lines[1].who.agents, (std::vector<std::string>{"Codex"}));
  const ReportSection& expenses = document.sections[1];
  EXPECT_EQ(expenses.columns, (std::vector{ReportColumn::date, ReportColumn::description, ReportColumn::amount}));
  EXPECT_EQ(expenses.total.amount, decimal("25.00"));
  EXPECT_EQ(expenses.groups[0].lines[0].displayHours, std::nullopt);
}

TEST(ReportBuilder, OnlyTheUsersTimeLeavesTheAgentsOut) {
  ReportOptions chosen = options({ReportOptionalColumn::amount, ReportOptionalColumn::tokens, ReportOptionalColumn::aiCost});
  chosen.who = ReportWho::you;
  const ReportDocument document = build(fixture(), chosen, 0);
  EXPECT_EQ(kinds(document), (std::vector{ReportSectionKind::you, ReportSectionKind::expenses}));
  EXPECT_EQ(document.summary, (std::vector<ReportSummaryItem>{You{7200000, decimal("120.00")},
                                                              Expenses{decimal("25.00")}, Total{decimal("145.00")}}));
  EXPECT_EQ(document.agentHours, std::nullopt);
  EXPECT_TRUE(document.warnings.empty());
}

TEST(ReportBuilder, TotalsDetailHasNoTablesAndHoursFromRows) {
  struct Case {
    std::int64_t millis;
    std::string hours;
    std::int64_t minutes;
  };
  for (const Case& c : std::vector<Case>{{5400000, "1.50", 90}, {17999, "0.00", 0}, {18000, "0.01", 0}}) {
    ReportData data = fixture();
    data.rows[0].billedMillis = c.millis;
    ReportOptions chosen = options();
    chosen.detail = ReportDetail::totals;
    const ReportDocument document = build(data, chosen, 0);
    EXPECT_TRUE(document.sections.empty());
    EXPECT_EQ(document.youHours, (ReportShownHours{decimal(c.hours), c.minutes})) << c.millis;
    EXPECT_EQ(document.grandTotal(), decimal("30.00"));
    EXPECT_EQ(document.summary[3], ReportSummaryItem(Expenses{decimal("25.00")}));
  }
}

TEST(ReportBuilder, WithoutMoneyNoExpensesTotalsCapsOrMoneyWarnings) {
  ReportData data = fixture();
  data.needsExchangeRate = true;
  data.missingHumanRate = true;
  data.rows[0].rate.reset();
  const ReportDocument plain = build(data, options({ReportOptionalColumn::hours}), 0);
  EXPECT_EQ(kinds(plain), (std::vector{ReportSectionKind::work}));
  EXPECT_EQ(plain.summary, (std::vector<ReportSummaryItem>{You{7200000, std::nullopt}, Agents{1800000, std::nullopt}}));
  EXPECT_TRUE(plain.warnings.empty());
  const ReportDocument cost = build(data, options({ReportOptionalColumn::aiCost}), 0);
  EXPECT_EQ(cost.warnings, (std::vector<ReportWarning>{ReportWarnings::TokensWithoutPrice{300}}));
  EXPECT_EQ(cost.summary[2], ReportSummaryItem(AiCost{decimal("0.50")}));
  const ReportDocument money = build(data, options(), 0);
  EXPECT_EQ(money.warnings,
            (std::vector<ReportWarning>{ReportWarnings::MissingHumanRate{}, ReportWarnings::NeedsExchangeRate{},
                                        ReportWarnings::TokensWithoutPrice{300}}));
}

TEST(ReportBuilder, ProjectlessWorkIsDroppedAndProjectlessExpensesSurviveBillableOnly) {
  ReportData data = fixture();
  data.rows[0].project.reset();
  data.rows[2].project.reset();
  data.rows.push_back(test::expense("4", "9.00"));
  data.rows.back().projectKind = "personal";
  data.rows.push_back(test::you("5", 60000));
  data.rows.back().projectKind = "personal";
  data.rows.push_back(test::reportRow("You", "x", 60000));
  const ReportDocument document = build(data, options(), 0);
  EXPECT_EQ(document.youHours, std::nullopt);
  EXPECT_EQ(document.sections.back().total.amount, decimal("25.00"));
  ReportOptions unfiltered = options();
  unfiltered.billableOnly = false;
  EXPECT_EQ(build(data, unfiltered, 0).sections.back().total.amount, decimal("34.00"));
}

TEST(ReportBuilder, SeparateAgentsWithOnlyAgentRows) {
  ReportData data = fixture();
  data.rows.erase(data.rows.begin());
  ReportOptions chosen = options();
  chosen.separateAgents = true;
  const ReportDocument document = build(data, chosen, 0);
  EXPECT_EQ(kinds(document), (std::vector{ReportSectionKind::agents, ReportSectionKind::expenses}));
  EXPECT_TRUE(std::holds_alternative<Agents>(document.summary.front()));
}

TEST(ReportBuilder, ExpensesSortByDayTimedFirstThenId) {
  ReportData data = fixture();
  data.rows = {test::expense("b", "1"), test::expense("a", "2"), test::expense("c", "3")};
  data.rows[0].startedAt = 5;
  data.rows[2].date = "2025-03-01";
  data.rows[2].description = "first";
  const ReportDocument document = build(data, options(), 0);
  std::vector<std::string> amounts;
  for (const ReportLine& line : document.sections.at(0).groups[0].lines) amounts.push_back(line.amount->plain());
  EXPECT_EQ(amounts, (std::vector<std::string>{"3", "1", "2"}));
  EXPECT_EQ(document.sections[0].groups[0].lines[1].startedAt, 5);
  EXPECT_EQ(document.sections[0].groups[0].lines[0].label,
            ReportLabel(ReportLabels::Entry{"first", "Web", std::nullopt}));
}

TEST(ReportBuilder, AgentNamesComeFromEveryRowBeforeSelection) {
  ReportData data = fixture();
  data.rows[1].project.reset();
  data.rows[2].provider = "codex";
  int calls = 0;
  const ReportDocument document = build(data, options(), 0, [&](std::string_view id) {
    ++calls;
    return std::string(id) + "!";
  });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(document.agentHours, std::nullopt);
}

// Shown lines add up to their subtotals and subtotals to the total, in both
// forms, whatever the rows.
TEST(ReportBuilder, ShownHoursAddUpOverRandomReports) {
  std::mt19937_64 random(76);
  const std::vector<std::string> projects = {"Web", "App", "", "api"};
  for (int round = 0; round < 200; ++round) {
    ReportData data = fixture();
    data.rows.clear();
    const int count = static_cast<int>(random() % 30);
    for (int i = 0; i < count; ++i) {
      const std::int64_t billed = random() % 4 == 0 ? 0 : static_cast<std::int64_t>(random() % 5400000);
      ReportRow row = random() % 5 == 0   ? test::expense(std::to_string(i), "3.10")
                      : random() % 2 == 0 ? test::agent(std::to_string(i), random() % 2 ? "codex" : "claude", billed)
                                          : test::you(std::to_string(i), billed);
      row.project = projects[random() % projects.size()];
      row.date = "2025-03-0" + std::to_string(1 + random() % 5);
      if (random() % 3 == 0) row.millis = billed + static_cast<std::int64_t>(random() % 600000);
      if (random() % 2 == 0) row.task = "t" + std::to_string(random() % 3);
      data.rows.push_back(row);
    }
    ReportOptions chosen = options();
    chosen.expenses = ReportExpenses::all;
    chosen.detail = static_cast<ReportDetail>(1 + random() % 4);
    chosen.groupBy = static_cast<ReportGroupBy>(random() % 5);
    chosen.separateAgents = random() % 2 == 0;
    const ReportDocument document = build(data, chosen, 0);
    for (const ReportSection& section : document.sections) {
      if (section.kind == ReportSectionKind::expenses) continue;
      PyDecimal hours = PyDecimal::zero();
      std::int64_t minutes = 0;
      for (const ReportGroup& group : section.groups) {
        PyDecimal groupHours = PyDecimal::zero();
        std::int64_t groupMinutes = 0;
        for (const ReportLine& line : group.lines) {
          groupHours += line.displayHours.value_or(PyDecimal::zero());
          groupMinutes += line.displayMinutes.value_or(0);
        }
        if (group.subtotal && group.subtotal->hasTime()) {
          EXPECT_EQ(groupHours, *group.subtotal->displayHours);
          EXPECT_EQ(groupMinutes, *group.subtotal->displayMinutes);
        }
        hours += groupHours;
        minutes += groupMinutes;
      }
      EXPECT_EQ(hours, section.total.displayHours.value_or(PyDecimal::zero())) << round;
      EXPECT_EQ(minutes, section.total.displayMinutes.value_or(0)) << round;
    }
  }
}

}  // namespace
}  // namespace pendrel
