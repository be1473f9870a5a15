// Work tables: grouping, line keys, ordering, labels, subtotals and columns.
#include <gtest/gtest.h>

#include "tests/app/ui/reports/core/report_row_fixture.h"

namespace pendrel {
namespace {

using namespace ReportBuilder;
using test::decimal;

ReportOptions optionsOf(ReportDetail detail, ReportGroupBy groupBy, std::set<ReportOptionalColumn> columns = {}) {
  ReportOptions options;
  options.detail = detail;
  options.groupBy = groupBy;
  options.columns = std::move(columns);
  return options;
}

std::vector<ReportLabel> labels(const ReportGroup& group) {
  std::vector<ReportLabel> out;
  for (const ReportLine& line : group.lines) out.push_back(line.label);
  return out;
}

std::vector<std::optional<ReportLabel>> titles(const ReportSection& section) {
  std::vector<std::optional<ReportLabel>> out;
  for (const ReportGroup& group : section.groups) out.push_back(group.title);
  return out;
}

TEST(ReportSections, TaskDetailGroupedByTaskIsOneUntitledGroup) {
  std::vector<ReportRow> rows = {test::you("a", 60000), test::you("b", 60000)};
  rows[0].task = "Login";
  const ReportSection section = workSection(ReportSectionKind::you, test::refs(rows),
                                            optionsOf(ReportDetail::task, ReportGroupBy::task), {});
  ASSERT_EQ(section.groups.size(), 1u);
  EXPECT_EQ(section.groups[0].title, std::nullopt);
  EXPECT_EQ(section.groups[0].subtotal, std::nullopt);
  EXPECT_EQ(labels(section.groups[0]), (std::vector<ReportLabel>{ReportLabels::Task{"Web", "Login"},
                                                                 ReportLabels::Task{"Web", std::nullopt}}));
}

TEST(ReportSections, TaskDetailGroupedByProjectTitlesGroupsAndSubtotals) {
  std::vector<ReportRow> rows = {test::you("a", 60000), test::you("b", 120000), test::you("c", 60000)};
  rows[0].task = "Login";
  rows[1].project = "";
  rows[2].project.reset();
  const ReportSection section = workSection(ReportSectionKind::you, test::refs(rows),
                                            optionsOf(ReportDetail::task, ReportGroupBy::project), {});
  EXPECT_EQ(titles(section), (std::vector<std::optional<ReportLabel>>{ReportLabels::Project{""}, ReportLabels::Project{"Web"}}));
  EXPECT_EQ(labels(section.groups[0]), (std::vector<ReportLabel>{ReportLabels::Task{std::nullopt, std::nullopt}}));
  EXPECT_EQ(section.groups[0].lines[0].rowCount, 2);
  EXPECT_EQ(labels(section.groups[1]), (std::vector<ReportLabel>{ReportLabels::Task{std::nullopt, "Login"}}));
  EXPECT_EQ(section.groups[0].subtotal->billedMillis, 180000);
  EXPECT_EQ(section.groups[0].subtotal->label, ReportLabel(ReportLabels::Subtotal{}));
  EXPECT_TRUE(section.groups[0].subtotal->isTotal);
  EXPECT_EQ(section.total.billedMillis, 240000);
  EXPECT_EQ(section.total.label, ReportLabel(ReportLabels::Total{}));
}

TEST(ReportSections, WhoGroupingIsIgnoredInTheUsersTable) {
  const std::vector<ReportRow> rows = {test::you("a", 60000)};
  const ReportSection section = workSection(ReportSectionKind::you, test::refs(rows),
                                            optionsOf(ReportDetail::project, ReportGroupBy::who), {});
  EXPECT_EQ(titles(section), (std::vector<std::optional<ReportLabel>>{std::nullopt}));
  EXPECT_EQ(section.columns, (std::vector<ReportColumn>{ReportColumn::description}));
}

TEST(ReportSections, UserAndAgentsOfOneProjectGiveTwoLinesUserFirst) {
  const std::vector<ReportRow> rows = {test::agent("a", "codex", 60000), test::you("b", 60000),
                                       test::agent("c", "claude", 60000)};
  const ReportSection section = workSection(ReportSectionKind::work, test::refs(rows),
                                            optionsOf(ReportDetail::project, ReportGroupBy::none), {{"codex", "Codex"}});
  ASSERT_EQ(section.groups.size(), 1u);
  ASSERT_EQ(section.groups[0].lines.size(), 2u);
  EXPECT_EQ(section.groups[0].lines[0].who, (ReportWhoValue{true, {}}));
  EXPECT_EQ(section.groups[0].lines[1].who, (ReportWhoValue{false, {"claude", "Codex"}}));
  EXPECT_EQ(section.columns, (std::vector<ReportColumn>{ReportColumn::description, ReportColumn::who}));
}

TEST(ReportSections, WhoGroupsComeUserFirstThenAgentsInNameOrder) {
  std::vector<ReportRow> rows = {test::agent("1", "claude-lower"), test::agent("2", "alpha"), test::you("3"),
                                 test::agent("4", "claude-upper"), test::agent("5", "beta"), test::agent("6", "")};
  rows[5].provider.reset();
  const Names names = {{"claude-lower", "claude"}, {"claude-upper", "Claude"}, {"beta", "Beta"}};
  const ReportSection section = workSection(ReportSectionKind::work, test::refs(rows),
                                            optionsOf(ReportDetail::entry, ReportGroupBy::who), names);
  const auto who = [](bool you, std::vector<std::string> agents) {
    return std::optional<ReportLabel>(ReportLabels::Who{ReportWhoValue{you, std::move(agents)}});
  };
  EXPECT_EQ(titles(section), (std::vector<std::optional<ReportLabel>>{who(true, {}), who(false, {""}),
                                                                      who(false, {"alpha"}), who(false, {"Beta"}),
                                                                      who(false, {"Claude"}), who(false, {"claude"})}));
  EXPECT_EQ(section.columns, (std::vector<ReportColumn>{ReportColumn::date, ReportColumn::description}));
}

TEST(ReportSections, TasklessLineComesAfterNamedTasks) {
  std::vector<ReportRow> rows = {test::you("a", 1), test::you("b", 1), test::you("c", 1)};
  rows[1].task = "beta";
  rows[2].task = "Alpha";
  const ReportSection section = workSection(ReportSectionKind::you, test::refs(rows),
                                            optionsOf(ReportDetail::task, ReportGroupBy::none), {});
  EXPECT_EQ(labels(section.groups[0]),
            (std::vector<ReportLabel>{ReportLabels::Task{"Web", "Alpha"}, ReportLabels::Task{"Web", "beta"},
                                      ReportLabels::Task{"Web", std::nullopt}}));
}

TEST(ReportSections, EntriesByDateThenTimedFirstThenStartThenId) {
  std::vector<ReportRow> rows = {test::you("e", 1), test::you("d", 1), test::you("c", 1), test::you("b", 1),
                                 test::you("a", 1)};
  rows[0].date = "2025-03-03";
  rows[1].startedAt = 200;
  rows[2].startedAt = 100;
  rows[3].startedAt.reset();
  rows[4].startedAt.reset();
  for (ReportRow& row : rows) row.description = row.id;
  const ReportSection section = workSection(ReportSectionKind::you, test::refs(rows),
                                            optionsOf(ReportDetail::entry, ReportGroupBy::day), {});
  std::vector<std::string> order;
  for (const ReportGroup& group : section.groups) {
    for (const ReportLine& line : group.lines) order.push_back(std::get<ReportLabels::Entry>(line.label).description);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"you:e", "you:c", "you:d", "you:a", "you:b"}));
  EXPECT_EQ(section.columns, (std::vector<ReportColumn>{ReportColumn::description}));
  EXPECT_EQ(section.groups[1].lines[0].startedAt, 100);
}

TEST(ReportSections, EntryLabels) {
  std::vector<ReportRow> rows = {test::agent("a", "codex"), test::you("b")};
  rows[0].description = " \n\t";
  rows[0].task = "T";
  rows[1].description = "  ";
  struct Case {
    ReportGroupBy groupBy;
    std::size_t row;
    ReportLabel expected;
  };
  const std::vector<Case> cases = {
      {ReportGroupBy::none, 0, ReportLabels::AgentSession{"Web", "T"}},
      {ReportGroupBy::project, 0, ReportLabels::AgentSession{std::nullopt, "T"}},
      {ReportGroupBy::task, 0, ReportLabels::AgentSession{std::nullopt, std::nullopt}},
      {ReportGroupBy::day, 1, ReportLabels::Entry{"  ", "Web", std::nullopt}},
  };
  const Dimension entry = Dimension::ofEntry("x", "2025-03-04", std::nullopt);
  for (const Case& c : cases) {
    EXPECT_EQ(lineLabel(entry, {&rows[c.row]}, c.groupBy), c.expected) << static_cast<int>(c.groupBy);
  }
  EXPECT_EQ(lineLabel(entry, {}, ReportGroupBy::none), ReportLabel(ReportLabels::Entry{"", std::nullopt, std::nullopt}));
}

TEST(ReportSections, DimensionOrderAcrossAndWithinCases) {
  const std::vector<Dimension> sorted = {
      Dimension::ofProject(""),
      Dimension::ofProject("alpha"),
      Dimension::ofProject("Beta"),
      Dimension::ofDay("2025-03-01"),
      Dimension::ofTask("Web", "a"),
      Dimension::ofTask("Web", std::nullopt),
      Dimension::ofWho({WhoClass::Kind::you, ""}),
      Dimension::ofWho({WhoClass::Kind::agents, ""}),
      Dimension::ofWho({WhoClass::Kind::provider, "Claude"}),
      Dimension::ofWho({WhoClass::Kind::provider, "claude"}),
      Dimension::ofEntry("z", "2025-03-01", 5),
      Dimension::ofEntry("a", "2025-03-01", std::nullopt),
      Dimension::ofEntry("b", "2025-03-01", std::nullopt),
  };
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    EXPECT_FALSE(dimensionPrecedes(sorted[i], sorted[i])) << i;
    for (std::size_t j = i + 1; j < sorted.size(); ++j) {
      EXPECT_TRUE(dimensionPrecedes(sorted[i], sorted[j])) << i << " < " << j;
      EXPECT_FALSE(dimensionPrecedes(sorted[j], sorted[i])) << j << " !< " << i;
    }
  }
}

TEST(ReportSections, SplitAmountColumnsNeedAmountAndBothKindsOfLine) {
  const std::set<ReportOptionalColumn> all = {ReportOptionalColumn::timeRange, ReportOptionalColumn::hours,
                                              ReportOptionalColumn::rate,      ReportOptionalColumn::amount,
                                              ReportOptionalColumn::tokens,    ReportOptionalColumn::aiCost,
                                              ReportOptionalColumn::model};
  std::vector<ReportRow> rows = {test::you("a", 1), test::agent("b", "codex", 1)};
  rows[0].timeAmount = decimal("1");
  rows[1].usageAmount = decimal("2");
  using C = ReportColumn;
  struct Case {
    ReportSectionKind kind;
    std::set<ReportOptionalColumn> columns;
    bool usage;
    std::vector<ReportColumn> expected;
  };
  const std::vector<Case> cases = {
      {ReportSectionKind::work, all, true,
       {C::date, C::timeRange, C::description, C::who, C::model, C::tokens, C::aiCost, C::hours, C::rate,
        C::timeAmount, C::usageAmount, C::amount}},
      {ReportSectionKind::work, all, false,
       {C::date, C::timeRange, C::description, C::who, C::model, C::tokens, C::aiCost, C::hours, C::rate, C::amount}},
      {ReportSectionKind::work, {ReportOptionalColumn::hours}, true, {C::date, C::description, C::who, C::hours}},
      {ReportSectionKind::you, all, true,
       {C::date, C::timeRange, C::description, C::hours, C::rate, C::timeAmount, C::usageAmount, C::amount}},
  };
  for (const Case& c : cases) {
    std::vector<ReportRow> table = rows;
    if (!c.usage) table[1].usageAmount.reset();
    EXPECT_EQ(workSection(c.kind, test::refs(table), optionsOf(ReportDetail::entry, ReportGroupBy::none, c.columns), {})
                  .columns,
              c.expected);
  }
  EXPECT_EQ(workSection(ReportSectionKind::work, {}, optionsOf(ReportDetail::project, ReportGroupBy::none, all), {}),
            (ReportSection{ReportSectionKind::work,
                           {C::description, C::who, C::model, C::tokens, C::aiCost, C::hours, C::rate, C::amount},
                           {},
                           shown(merge(RowRefs{}, ReportLabels::Total{}, true, false, {}), 0, 0)}));
}

}  // namespace
}  // namespace pendrel
