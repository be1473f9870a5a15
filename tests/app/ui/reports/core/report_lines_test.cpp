// Rows folded into report lines, the name order, and the shown hours shared out by largest remainder.
#include <gtest/gtest.h>

#include "tests/app/ui/reports/core/report_row_fixture.h"

namespace pendrel {
namespace {

using namespace ReportBuilder;
using test::decimal;

const ReportLabel subtotal = ReportLabels::Subtotal{};

TEST(ReportLines, RatesAgreeOnlyWhenNumericallyEqualAndAllPresent) {
  struct Case {
    std::optional<std::string> first, second, expected;
  };
  const std::vector<Case> cases = {
      {"80", "80.0", "80"},
      {"80", std::nullopt, std::nullopt},
      {std::nullopt, "80", std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
      {"80", "81", std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<ReportRow> rows = {test::you("a"), test::you("b")};
    if (c.first) rows[0].rate = decimal(*c.first);
    if (c.second) rows[1].rate = decimal(*c.second);
    const ReportLine line = merge(rows, subtotal, true, false, {});
    EXPECT_EQ(line.rate, c.expected ? std::optional(decimal(*c.expected)) : std::nullopt)
        << c.first.value_or("-") << " " << c.second.value_or("-");
    if (line.rate) {
      EXPECT_EQ(line.rate->plain(), "80");
    }
  }
}

TEST(ReportLines, DatesStartsAndAmountsFoldAsTheLineNeeds) {
  std::vector<ReportRow> rows = {test::you("a", 1000), test::you("b", 2000)};
  rows[0].startedAt = 10;
  rows[0].endedAt = 20;
  rows[1].amount = decimal("12.50");
  rows[1].millis = 5000;
  ReportLine line = merge(rows, subtotal, true, false, {});
  EXPECT_EQ(line.date, "2025-03-04");
  EXPECT_EQ(line.startedAt, std::nullopt);
  EXPECT_EQ(line.amount, decimal("12.50"));
  EXPECT_EQ(line.timeAmount, std::nullopt);
  EXPECT_EQ(line.billedMillis, 3000);
  EXPECT_EQ(line.workedMillis, 6000);
  EXPECT_EQ(line.rowCount, 2);
  EXPECT_TRUE(line.isTotal);

  rows[1].date = "2025-03-05";
  line = merge(rows, subtotal, true, true, {});
  EXPECT_EQ(line.date, std::nullopt);
  EXPECT_EQ(line.startedAt, 10);
  EXPECT_EQ(line.endedAt, 20);

  rows[1].amount.reset();
  EXPECT_EQ(merge(rows, subtotal, true, false, {}).amount, std::nullopt);
}

TEST(ReportLines, AnEmptyFoldHasNothing) {
  const ReportLine line = merge(std::vector<ReportRow>{}, ReportLabels::Total{}, true, true, {});
  EXPECT_EQ(line.billedMillis, 0);
  EXPECT_EQ(line.tokens, 0);
  EXPECT_EQ(line.date, std::nullopt);
  EXPECT_EQ(line.startedAt, std::nullopt);
  EXPECT_EQ(line.rate, std::nullopt);
  EXPECT_EQ(line.amount, std::nullopt);
  EXPECT_EQ(line.rowCount, 0);
  EXPECT_EQ(line.who, ReportWhoValue{});
}

TEST(ReportLines, AgentNamesOnlyFromAgentRowsWithAProviderThroughTheNames) {
  std::vector<ReportRow> rows = {test::agent("a", "codex"), test::agent("b", "zeta"), test::agent("c", "codex"),
                                 test::you("d"), test::expense("e", "1")};
  rows.push_back(test::agent("f", ""));
  rows.back().provider.reset();
  rows[3].provider = "claude";
  rows[4].provider = "claude";
  rows[0].tokens = {1, 2, 3, 4};
  rows[1].tokens = {10, 0, 0, 0};
  const ReportLine line = merge(rows, subtotal, true, false, {{"codex", "Codex"}, {"claude", "Claude Code"}});
  EXPECT_EQ(line.who, (ReportWhoValue{true, {"Codex", "zeta"}}));
  EXPECT_EQ(line.tokens, 20);
}

TEST(ReportLines, ModelsAreDistinctComposedAndInNameOrder) {
  std::vector<ReportRow> rows = {test::agent("a", "codex"), test::agent("b", "codex")};
  rows[0].models = {"gpt-5", "Claude-Sonnet", "caf\u00e9"};
  rows[1].models = {"claude-opus", "gpt-5", "cafe\u0301"};
  EXPECT_EQ(merge(rows, subtotal, true, false, {}).models,
            (std::vector<std::string>{"caf\u00e9", "claude-opus", "Claude-Sonnet", "gpt-5"}));
}

TEST(ReportLines, NameOrderIsCaseFoldedThenPlain) {
  const std::vector<std::string> sorted = {"", "alpha", "Beta", "Claude", "claude", "claudette", "zeta",
                                           "\u00c9cole", "\u00e9cole"};
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_FALSE(namePrecedes(sorted[i], sorted[i])) << sorted[i];
    for (std::size_t j = i + 1; j < sorted.size(); ++j) {
      EXPECT_TRUE(namePrecedes(sorted[i], sorted[j])) << sorted[i] << " < " << sorted[j];
      EXPECT_FALSE(namePrecedes(sorted[j], sorted[i])) << sorted[j] << " !< " << sorted[i];
    }
  }
  EXPECT_FALSE(namePrecedes("e\u0301", "\u00e9"));
  EXPECT_FALSE(namePrecedes("\u00e9", "e\u0301"));
}

TEST(ReportShownHours, Rounding) {
  const std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> cases = {
      {17999, 0, 0}, {18000, 1, 0}, {29999, 1, 0}, {30000, 1, 1}, {3600000, 100, 60}, {-5000, 0, 0}};
  for (const auto& [millis, hundredths, minutes] : cases) {
    EXPECT_EQ(roundedHundredths(millis), hundredths) << millis;
    EXPECT_EQ(roundedMinutes(millis), minutes) << millis;
  }
}

TEST(ReportShownHours, AllocateByLargestRemainder) {
  const std::vector<std::tuple<std::int64_t, std::vector<std::int64_t>, std::vector<std::int64_t>>> cases = {
      {5, {0, 0}, {5, 0}},          {7, {}, {}},           {10, {-3, 2}, {0, 10}},
      {2, {1, 1, 1}, {1, 1, 0}},    {1, {1, 3}, {0, 1}},   {100, {1200000, 1200000, 1200000}, {34, 33, 33}},
      {102, {3600000, 60000}, {100, 2}}, {0, {3, 4}, {0, 0}}, {3, {-1, -1}, {3, 0}},
  };
  for (const auto& [total, weights, expected] : cases) EXPECT_EQ(allocate(total, weights), expected) << total;
}

ReportLine timed(std::int64_t billed, std::int64_t worked = -1) {
  ReportLine line;
  line.billedMillis = billed;
  line.workedMillis = worked < 0 ? billed : worked;
  return line;
}

TEST(ReportShownHours, ThreeTwentyMinuteLinesShowOneHour) {
  ReportSection section;
  section.groups = {ReportGroup{std::nullopt, {timed(1200000), timed(1200000), timed(1200000)}, std::nullopt}};
  section.total = timed(3600000);
  shareShownHours(section);
  const std::vector<std::string> hours = {"0.34", "0.33", "0.33"};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(section.groups[0].lines[i].displayHours->plain(), hours[i]);
    EXPECT_EQ(section.groups[0].lines[i].displayMinutes, 20);
  }
  EXPECT_EQ(section.total.displayHours->plain(), "1.00");
}

TEST(ReportShownHours, SixtyOneMinutesOverTwoGroups) {
  ReportSection section;
  section.groups = {ReportGroup{ReportLabels::Project{"A"}, {timed(3000000), timed(600000)}, timed(3600000)},
                    ReportGroup{ReportLabels::Project{"B"}, {timed(60000)}, timed(60000)}};
  section.total = timed(3660000);
  shareShownHours(section);
  EXPECT_EQ(section.total.displayHours, decimal("1.02"));
  EXPECT_EQ(section.total.displayMinutes, 61);
  EXPECT_EQ(section.groups[0].subtotal->displayHours, decimal("1.00"));
  EXPECT_EQ(section.groups[0].subtotal->displayMinutes, 60);
  EXPECT_EQ(section.groups[1].subtotal->displayHours, decimal("0.02"));
  EXPECT_EQ(section.groups[1].subtotal->displayMinutes, 1);
  EXPECT_EQ(section.groups[0].lines[0].displayHours, decimal("0.83"));
  EXPECT_EQ(section.groups[0].lines[1].displayHours, decimal("0.17"));
  EXPECT_EQ(section.groups[0].lines[0].displayMinutes, 50);
  EXPECT_EQ(section.groups[0].lines[1].displayMinutes, 10);
}

TEST(ReportShownHours, LinesWithoutTimeShowNothingAndWorkedOnlyShowsZero) {
  ReportSection zero;
  zero.groups = {ReportGroup{std::nullopt, {timed(0), timed(0)}, std::nullopt}};
  zero.total = timed(0, 1);
  shareShownHours(zero);
  EXPECT_EQ(zero.groups[0].lines[0].displayHours, std::nullopt);
  EXPECT_EQ(zero.groups[0].lines[0].displayMinutes, std::nullopt);
  EXPECT_EQ(zero.total.displayHours, decimal("0"));

  ReportSection mixed;
  mixed.groups = {ReportGroup{std::nullopt, {timed(3600000), timed(0, 600000)}, std::nullopt}};
  mixed.total = timed(3600000, 4200000);
  shareShownHours(mixed);
  EXPECT_EQ(mixed.groups[0].lines[1].displayHours->plain(), "0.00");
  EXPECT_EQ(mixed.groups[0].lines[1].displayMinutes, 0);
  EXPECT_EQ(shown(timed(0), 5, 5).displayHours, std::nullopt);
}

}  // namespace
}  // namespace pendrel
