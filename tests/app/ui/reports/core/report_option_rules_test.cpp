// The option panels' notes, control states and language-bound placeholders.
#include "app/ui/reports/core/report_option_rules.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using Column = ReportOptionalColumn;

TEST(ReportOptionRules, TheProjectsNoteCountsTheChoiceOrSaysAll) {
  EXPECT_EQ(ReportOptionRules::projectsNote(0, 0), "all 0");
  EXPECT_EQ(ReportOptionRules::projectsNote(0, 1), "1 project");
  EXPECT_EQ(ReportOptionRules::projectsNote(2, 5), "2 of 5");
  EXPECT_EQ(ReportOptionRules::projectsNote(1, 1), "1 of 1");
  EXPECT_EQ(ReportOptionRules::projectsNote(0, 5), "all 5");
  EXPECT_EQ(ReportOptionRules::projectsNote(12, 200), "12 of 200");
}

struct StateCase {
  const char* name;
  std::set<Column> columns;
  ReportDetail detail;
  ReportControlState expenses;
  ReportControlState groupBy;
  ReportControlState timeRange;
  bool expensesNote;
};

const ReportControlState usable{true, 1.0, ""};
const ReportControlState half{false, 0.5, ""};
const ReportControlState timeRangeOff{false, 0.4, "Time range needs the Entry detail"};

TEST(ReportOptionRules, ControlsAreDimmedWhereTheirChoiceCannotApply) {
  const StateCase cases[] = {
      {"rate and amount, task detail", {Column::rate, Column::amount}, ReportDetail::task, usable, usable, timeRangeOff,
       false},
      {"rate alone", {Column::rate}, ReportDetail::entry, usable, usable, usable, false},
      {"amount alone", {Column::amount}, ReportDetail::day, usable, usable, timeRangeOff, false},
      {"no money column", {Column::hours, Column::timeRange}, ReportDetail::entry, half, usable, usable, true},
      {"no column at all", {}, ReportDetail::project, half, usable, timeRangeOff, true},
      {"totals", {Column::amount}, ReportDetail::totals, usable, half, timeRangeOff, false},
  };
  for (const StateCase& row : cases) {
    SCOPED_TRACE(row.name);
    ReportOptions options;
    options.columns = row.columns;
    options.detail = row.detail;
    options.expenses = ReportExpenses::all;
    EXPECT_EQ(ReportOptionRules::expenses(options), row.expenses);
    EXPECT_EQ(ReportOptionRules::groupBy(options), row.groupBy);
    EXPECT_EQ(ReportOptionRules::columnChip(options, Column::timeRange), row.timeRange);
    EXPECT_EQ(ReportOptionRules::expensesNote(options).has_value(), row.expensesNote);
    if (row.expensesNote) {
      EXPECT_EQ(ReportOptionRules::expensesNote(options), "needs Rate or Amount");
    }
    // Every other chip stays usable whatever the detail.
    for (const Column column : {Column::hours, Column::rate, Column::amount, Column::tokens, Column::aiCost,
                                Column::model}) {
      EXPECT_EQ(ReportOptionRules::columnChip(options, column), usable);
    }
  }
}

TEST(ReportOptionRules, HeaderPlaceholdersFollowTheReportLanguage) {
  EXPECT_EQ(ReportOptionRules::titlePlaceholder(ReportLanguage::en), "Work report");
  EXPECT_EQ(ReportOptionRules::namePlaceholder(ReportLanguage::en), "Consultant");
  EXPECT_EQ(ReportOptionRules::titlePlaceholder(ReportLanguage::de), "T\u00e4tigkeitsbericht");
  EXPECT_EQ(ReportOptionRules::namePlaceholder(ReportLanguage::de), "Berater");
}

}  // namespace
}  // namespace pendrel
