// Work tables against a plain partition of the same rows: keys found one by one, sorted whole, sums added one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/app/ui/reports/core/report_row_fixture.h"

namespace pendrel {
namespace {

using namespace ReportBuilder;
using test::decimal;

// The Dimension a row has at one grouping or detail; `who` only for the who grouping.
Dimension dimensionOf(ReportGroupBy grouping, ReportDetail detail, const ReportRow& row, const WhoClass& who) {
  const std::string project = row.project.value_or("");
  switch (grouping) {
    case ReportGroupBy::project:
      return Dimension::ofProject(project);
    case ReportGroupBy::day:
      return Dimension::ofDay(row.date);
    case ReportGroupBy::task:
      return Dimension::ofTask(project, row.task);
    case ReportGroupBy::who:
      return Dimension::ofWho(who);
    case ReportGroupBy::none:
      break;
  }
  switch (detail) {
    case ReportDetail::day:
      return Dimension::ofDay(row.date);
    case ReportDetail::task:
      return Dimension::ofTask(project, row.task);
    case ReportDetail::entry:
      return Dimension::ofEntry(row.id, row.date, row.startedAt);
    case ReportDetail::totals:
    case ReportDetail::project:
      break;
  }
  return Dimension::ofProject(project);
}

ReportLabel titleOf(const Dimension& key) {
  switch (key.kind) {
    case Dimension::Kind::project:
      return ReportLabels::Project{key.project};
    case Dimension::Kind::day:
      return ReportLabels::Day{key.date};
    case Dimension::Kind::task:
      return ReportLabels::Task{key.project, key.task};
    case Dimension::Kind::who:
    case Dimension::Kind::entry:
      break;
  }
  ReportWhoValue who{key.who.kind == WhoClass::Kind::you, {}};
  if (key.who.kind == WhoClass::Kind::provider) who.agents = {key.who.name};
  return ReportLabels::Who{who};
}

// The work table made the plain way: every key compared with every key
// before it, and the groups and lines sorted with std::stable_sort.
ReportSection plainSection(ReportSectionKind kind, const RowRefs& rows, const ReportOptions& options,
                           const Names& names) {
  struct Line {
    Dimension detail;
    WhoClass who;
    RowRefs rows;
  };
  struct Group {
    std::optional<Dimension> key;
    std::vector<Line> lines;
  };
  const ReportGroupBy grouping = effectiveGrouping(kind, options);
  std::vector<Group> groups;
  for (const ReportRow* row : rows) {
    const bool you = row->kind() == ReportRowKind::you;
    const WhoClass provider{WhoClass::Kind::provider, std::string(providerLabel(*row, names))};
    std::optional<Dimension> key;
    if (grouping != ReportGroupBy::none) key = dimensionOf(grouping, options.detail, *row, you ? WhoClass{} : provider);
    const Dimension detail = dimensionOf(ReportGroupBy::none, options.detail, *row, {});
    const WhoClass agents{WhoClass::Kind::agents, ""};
    const WhoClass who = you ? WhoClass{} : grouping == ReportGroupBy::who ? provider : agents;
    auto group = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.key == key; });
    if (group == groups.end()) group = groups.insert(groups.end(), Group{key, {}});
    auto line = std::find_if(group->lines.begin(), group->lines.end(),
                             [&](const Line& l) { return l.detail == detail && l.who == who; });
    if (line == group->lines.end()) line = group->lines.insert(group->lines.end(), Line{detail, who, {}});
    line->rows.push_back(row);
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const Group& a, const Group& b) { return a.key && b.key && dimensionPrecedes(*a.key, *b.key); });
  ReportSection section;
  section.kind = kind;
  for (Group& group : groups) {
    std::stable_sort(group.lines.begin(), group.lines.end(), [](const Line& a, const Line& b) {
      if (dimensionPrecedes(a.detail, b.detail) || dimensionPrecedes(b.detail, a.detail)) {
        return dimensionPrecedes(a.detail, b.detail);
      }
      return dimensionPrecedes(Dimension::ofWho(a.who), Dimension::ofWho(b.who));
    });
    ReportGroup made;
    RowRefs groupRows;
    for (const Line& line : group.lines) {
      made.lines.push_back(merge(line.rows, lineLabel(line.detail, line.rows, grouping), false,
                                 options.detail == ReportDetail::entry, names));
      groupRows.insert(groupRows.end(), line.rows.begin(), line.rows.end());
    }
    if (group.key) {
      made.title = titleOf(*group.key);
      made.subtotal = merge(groupRows, ReportLabels::Subtotal{}, true, false, names);
    }
    section.groups.push_back(std::move(made));
  }
  section.total = merge(rows, ReportLabels::Total{}, true, false, names);
  shareShownHours(section);
  return section;
}

// Every decimal of the table in the scientific form, which shows exponents
// and the sign of zero that numeric equality passes over.
std::vector<std::string> decimalTexts(const ReportSection& section) {
  std::vector<std::string> out;
  const auto add = [&](const ReportLine& line) {
    for (const std::optional<PyDecimal>* value :
         {&line.rate, &line.timeAmount, &line.usageAmount, &line.apiUsd, &line.amount, &line.displayHours}) {
      out.push_back(*value ? (*value)->description() : "-");
    }
  };
  for (const ReportGroup& group : section.groups) {
    for (const ReportLine& line : group.lines) add(line);
    if (group.subtotal) add(*group.subtotal);
  }
  add(section.total);
  return out;
}

std::optional<PyDecimal> anyOf(std::mt19937_64& random, const std::vector<std::string>& texts) {
  const std::string& text = texts[random() % texts.size()];
  return text.empty() ? std::nullopt : PyDecimal::fromText(text);
}

// Small pools, so that keys repeat: entries with one id, day and start, names
// that differ only in case or only in how they are composed, zeros of both signs and of several exponents, and
// coefficients beyond 64 bits.
std::vector<ReportRow> randomRows(std::mt19937_64& random) {
  const std::vector<std::optional<std::string>> projects = {"Web", "web", "", "\u00e9t\u00e9", "e\u0301te\u0301",
                                                            std::nullopt};
  const std::vector<std::optional<std::string>> tasks = {std::nullopt, "t1", "T1", "\u00e9", "e\u0301"};
  const std::vector<std::optional<std::string>> providers = {"codex", "claude", "claude-upper", std::nullopt};
  const std::vector<std::string> amounts = {"", "0", "-0", "0.00", "-0.000", "1.5", "-1.50", "12.345", "0E+3",
                                            "18446744073709551616.5", "-3", "1E-30"};
  const std::vector<std::string> rates = {"", "80", "80.0", "60"};
  std::vector<ReportRow> rows(random() % 25);
  for (ReportRow& row : rows) {
    const std::string id = std::string(1, static_cast<char>('a' + random() % 3));
    const std::int64_t billed = random() % 4 == 0 ? 0 : static_cast<std::int64_t>(random() % 5400000);
    row = random() % 2 == 0 ? test::you(id, billed) : test::agent(id, "", billed);
    row.id = id;
    if (row.kind() == ReportRowKind::agent) row.provider = providers[random() % providers.size()];
    row.date = "2025-03-0" + std::to_string(1 + random() % 3);
    if (random() % 3 != 0) row.startedAt = 100 * static_cast<std::int64_t>(random() % 3);
    row.endedAt = static_cast<std::int64_t>(random() % 1000);
    row.project = projects[random() % projects.size()];
    row.task = tasks[random() % tasks.size()];
    row.description = random() % 4 == 0 ? " " : row.id;
    if (random() % 3 == 0) row.models = {random() % 2 == 0 ? "gpt" : "GPT"};
    row.rate = anyOf(random, rates);
    row.timeAmount = anyOf(random, amounts);
    row.usageAmount = anyOf(random, amounts);
    row.apiUsd = anyOf(random, amounts);
    row.amount = anyOf(random, amounts);
  }
  // Half the tables come as report rows do: each kind's rows in time order, the user's first.
  if (random() % 2 == 0) {
    std::stable_sort(rows.begin(), rows.end(), [](const ReportRow& a, const ReportRow& b) {
      if (a.kind() != b.kind()) return a.kind() == ReportRowKind::you;
      return entryPrecedes(a, b);
    });
  }
  return rows;
}

TEST(ReportPartition, TablesMatchThePlainPartitionOverRandomRows) {
  std::mt19937_64 random(7676);
  const Names names = {{"codex", "Codex"}, {"claude", "claude"}, {"claude-upper", "Claude"}};
  for (int round = 0; round < 400; ++round) {
    const std::vector<ReportRow> rows = randomRows(random);
    ReportOptions options;
    options.detail = static_cast<ReportDetail>(1 + random() % 4);
    options.groupBy = static_cast<ReportGroupBy>(random() % 5);
    const ReportSectionKind kind = static_cast<ReportSectionKind>(random() % 3);
    ReportSection expected = plainSection(kind, test::refs(rows), options, names);
    const ReportSection section = workSection(kind, test::refs(rows), options, names);
    expected.columns = section.columns;
    ASSERT_EQ(section, expected) << "round " << round;
    ASSERT_EQ(decimalTexts(section), decimalTexts(expected)) << "round " << round;
  }
}

// A name composed two ways is one name to the order, so the member after it decides.
TEST(ReportPartition, NamesComposedTwoWaysAreLevel) {
  const std::string composed = "\u00e9t\u00e9";
  const std::string decomposed = "e\u0301te\u0301";
  EXPECT_FALSE(dimensionPrecedes(Dimension::ofProject(composed), Dimension::ofProject(decomposed)));
  EXPECT_FALSE(dimensionPrecedes(Dimension::ofProject(decomposed), Dimension::ofProject(composed)));
  EXPECT_TRUE(dimensionPrecedes(Dimension::ofTask(decomposed, "a"), Dimension::ofTask(composed, "b")));
  EXPECT_FALSE(dimensionPrecedes(Dimension::ofTask(composed, "b"), Dimension::ofTask(decomposed, "a")));
}

// Rows of one entry fold into one line per who class, the user's first, with
// the first row's times; its sums are those of adding one by one.
TEST(ReportPartition, EqualEntryKeysFoldWithExactSums) {
  struct Case {
    std::vector<std::string> amounts;
    std::string sum;
  };
  const std::vector<Case> cases = {
      {{"0.00", "-0"}, "0.00"},
      {{"-0", "-0.000"}, "-0.000"},
      {{"1.5", "-1.50"}, "0.00"},
      {{"1E+2", "0.5"}, "100.5"},
      {{"18446744073709551616", "1"}, "18446744073709551617"},
      {{"0E-40", "1"}, "1.000000000000000000000000000"},  // rounded to 28 digits
      {{"-3", "0", "3.000"}, "0.000"},
  };
  for (const Case& c : cases) {
    std::vector<ReportRow> rows;
    for (std::size_t i = 0; i < c.amounts.size(); ++i) {
      ReportRow row = test::you("x", 60000);
      row.startedAt = 100;
      row.endedAt = 200 + static_cast<std::int64_t>(i);
      row.amount = decimal(c.amounts[i]);
      rows.push_back(row);
    }
    rows.push_back(test::agent("x", "codex", 60000));
    rows.back().id = rows.front().id;
    rows.back().startedAt = 100;
    ReportOptions options;
    options.detail = ReportDetail::entry;
    options.groupBy = ReportGroupBy::none;
    const ReportSection section = workSection(ReportSectionKind::work, test::refs(rows), options, {});
    ASSERT_EQ(section.groups.size(), 1u);
    ASSERT_EQ(section.groups[0].lines.size(), 2u) << c.sum;
    const ReportLine& line = section.groups[0].lines[0];
    EXPECT_TRUE(line.who.you);
    EXPECT_EQ(line.rowCount, static_cast<std::int64_t>(c.amounts.size()));
    EXPECT_EQ(line.endedAt, 200);
    EXPECT_EQ(line.amount->description(), c.sum);
    EXPECT_EQ(section.total.amount->description(), c.sum);
    EXPECT_FALSE(section.groups[0].lines[1].who.you);
  }
}

}  // namespace
}  // namespace pendrel
