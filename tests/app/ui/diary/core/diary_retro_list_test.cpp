// The retrospective list's periods, what each row shows under the filters, and the statistics line.
#include "app/ui/diary/core/diary_retro_list.h"

#include <gtest/gtest.h>

namespace pendrel {
namespace {

using Kind = DiaryPeriod::Kind;

TEST(DiaryRetroListTest, PeriodsRunFromTheOldestEntryToTodayNewestFirst) {
  struct Case {
    Kind kind;
    std::optional<std::string> today;
    DiaryRetroList::EntryDays days;
    std::string periods;
  };
  const Case cases[] = {
      {Kind::month, "2026-03-16", {{"Zeta", {"2026-02-01", "2025-11-20"}}, {"Atlas", {"2026-03-02"}}},
       "2026-03 2026-02 2026-01 2025-12 2025-11 "},
      {Kind::quarter, "2026-03-16", {{"Atlas", {"2025-05-01"}}}, "2026-Q1 2025-Q4 2025-Q3 2025-Q2 "},
      {Kind::year, "2026-01-01", {{"Atlas", {"2024-12-31"}}}, "2026 2025 2024 "},
      // Without entries, or with an oldest date that is no day, only the current period.
      {Kind::month, "2026-03-16", {}, "2026-03 "},
      {Kind::month, "2026-03-16", {{"Atlas", {}}}, "2026-03 "},
      {Kind::month, "2026-03-16", {{"Atlas", {"2025-13-01", "2026-01-05"}}}, "2026-03 "},
      // An entry after today (another zone's clock) adds nothing beyond the current period.
      {Kind::month, "2026-03-16", {{"Atlas", {"2026-02-10", "2026-04-01"}}}, "2026-03 2026-02 "},
      {Kind::month, std::nullopt, {{"Atlas", {"2026-01-05"}}}, ""},
      {Kind::month, "16.03.2026", {{"Atlas", {"2026-01-05"}}}, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const auto& period : DiaryRetroList::periods(c.kind, c.today, c.days)) shown += period.key() + " ";
    EXPECT_EQ(shown, c.periods) << c.periods;
  }
}

TEST(DiaryRetroListTest, AListLongerThanTheCapKeepsTheNewestPeriods) {
  struct Case {
    Kind kind;
    std::string oldest;
    std::size_t count;
    std::string last;
  };
  const Case cases[] = {
      // 71 months from May 2020: the newest 60 run back to April 2021.
      {Kind::month, "2020-05-09", 60, "2021-04"},
      {Kind::month, "2021-04-30", 60, "2021-04"},
      {Kind::month, "2021-05-01", 59, "2021-05"},
      {Kind::quarter, "2000-01-01", 60, "2011-Q2"},
      {Kind::year, "0001-01-01", 60, "1967"},
  };
  for (const Case& c : cases) {
    const auto periods = DiaryRetroList::periods(c.kind, "2026-03-16", {{"Atlas", {c.oldest}}});
    ASSERT_EQ(periods.size(), c.count) << c.oldest;
    EXPECT_EQ(periods.front(), DiaryPeriod::containing(c.kind, Day::parse("2026-03-16")));
    EXPECT_EQ(periods.back().key(), c.last);
  }
}

DiaryRetro retro(std::optional<std::string> project, const std::string& period) {
  DiaryRetro made;
  made.project = std::move(project);
  made.period = DiaryPeriod::parse(period);
  made.content.headline = made.id();
  return made;
}

// Each row as its key, "*" when current, then its cards, "write" (not written, with entries) or "-" (no entries).
std::string describe(const std::vector<DiaryRetroList::Row>& rows) {
  std::string text;
  for (const auto& row : rows) {
    text += (text.empty() ? "" : " | ") + row.period.key() + (row.current ? "*" : "") + " ";
    if (row.retros.empty()) text += row.hasEntries ? "write" : "-";
    for (std::size_t i = 0; i < row.retros.size(); ++i) text += (i ? "," : "") + row.retros[i].id();
  }
  return text;
}

TEST(DiaryRetroListTest, RowsShowTheRetrospectivesAndEntriesOfTheFilteredScope) {
  const std::vector<Project> projects = {{"Atlas", "Acme"}, {"Zeta", "Globex"}, {"Beacon", "Acme"}, {"Solo"}};
  const DiaryRetroList::EntryDays days = {
      {"Atlas", {"2026-01-15", "2026-03-02"}},
      {"Zeta", {"2025-12-05", "2026-02-10"}},
      {"Solo", {"2025-12-20"}},
      // Dates that are no days count for nothing.
      {"Beacon", {"2026-03-xx", "2026-01-32"}},
      {"Gone", {"2026-01-02"}},
  };
  const std::vector<DiaryRetro> retros = {retro("Beacon", "2026-02"), retro("Zeta", "2026-02"),
                                          retro("Atlas", "2026-02"),  retro(std::nullopt, "2026-01"),
                                          retro("Atlas", "2026-01"),  retro("Gone", "2025-12")};
  struct Case {
    std::optional<std::string> client, project;
    bool request;
    std::string rows;
  };
  const Case cases[] = {
      // Neither filter: the combined retrospectives only; project ones leave a month "not written".
      {std::nullopt, std::nullopt, true, "2026-03* write | 2026-02 write | 2026-01 /2026-01 | 2025-12 write"},
      // A client: its projects' own retrospectives, in list order; other clients' entries count for nothing.
      {"Acme", std::nullopt, false, "2026-03* write | 2026-02 Beacon/2026-02,Atlas/2026-02 | 2026-01 Atlas/2026-01 | 2025-12 -"},
      {"Globex", std::nullopt, false, "2026-03* - | 2026-02 Zeta/2026-02 | 2026-01 - | 2025-12 write"},
      {"Initech", std::nullopt, false, "2026-03* - | 2026-02 - | 2026-01 - | 2025-12 -"},
      // A project: its own, whatever the client filter says.
      {std::nullopt, "Atlas", true, "2026-03* write | 2026-02 Atlas/2026-02 | 2026-01 Atlas/2026-01 | 2025-12 -"},
      {"Globex", "Atlas", true, "2026-03* write | 2026-02 Atlas/2026-02 | 2026-01 Atlas/2026-01 | 2025-12 -"},
      {std::nullopt, "Beacon", true, "2026-03* - | 2026-02 Beacon/2026-02 | 2026-01 - | 2025-12 -"},
      // A project the snapshot no longer lists still has its entries and retrospectives.
      {std::nullopt, "Gone", true, "2026-03* - | 2026-02 - | 2026-01 write | 2025-12 Gone/2025-12"},
  };
  for (const Case& c : cases) {
    const DiaryRetroList::Filters filters{c.client, c.project, projects};
    EXPECT_EQ(describe(DiaryRetroList::rows(Kind::month, "2026-03-16", filters, retros, days)), c.rows)
        << c.client.value_or("-") << " " << c.project.value_or("-");
    EXPECT_EQ(DiaryRetroList::canRequest(filters), c.request);
  }
}

TEST(DiaryRetroListTest, ScopesAndTexts) {
  const std::vector<Project> projects = {{"Zeta", "Acme"}, {"Atlas", "Acme"}, {"Solo"}};
  const DiaryRetroList::EntryDays days = {{"Beacon", {"2026-01-02"}}, {"Solo", {}}, {"Atlas", {"2026-01-03"}}};
  using Names = std::vector<std::string>;
  EXPECT_EQ(DiaryRetroList::scopeProjects({std::nullopt, std::nullopt, projects}, days), (Names{"Atlas", "Beacon"}));
  // A client's projects in snapshot order, with entries or not.
  EXPECT_EQ(DiaryRetroList::scopeProjects({"Acme", std::nullopt, projects}, days), (Names{"Zeta", "Atlas"}));
  EXPECT_EQ(DiaryRetroList::scopeProjects({"Acme", "Solo", projects}, days), (Names{"Solo"}));

  EXPECT_EQ(DiaryRetroList::notWritten(true), "Not written yet. You can write it so far.");
  EXPECT_EQ(DiaryRetroList::notWritten(false), "Not written yet.");
  EXPECT_EQ(DiaryRetroList::requestTitle(true), "Write so far");
  EXPECT_EQ(DiaryRetroList::requestTitle(false), "Write now");
}

TEST(DiaryRetroListTest, StatisticsLine) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"active_days": 12, "your_hours": 34.5, "agent_hours": 3.0})", "12 active days · 34.5 h yours · 3 h agents"},
      {R"({"active_days": 1, "your_hours": 0.0, "agent_hours": 2.5})", "1 active day · 0 h yours · 2.5 h agents"},
      {R"({"active_days": 0, "your_hours": 7.25, "agent_hours": 0.96})", "0 active days · 7.2 h yours · 1.0 h agents"},
      {"{}", "0 active days · 0 h yours · 0 h agents"},
      {R"({"active_days": "3", "your_hours": 2, "agent_hours": null})", "0 active days · 0 h yours · 0 h agents"},
      {R"({"active_days": 2.0, "your_hours": 1.5})", "2 active days · 1.5 h yours · 0 h agents"},
      {R"({"active_days": 2.5})", "0 active days · 0 h yours · 0 h agents"},
      {"[]", "0 active days · 0 h yours · 0 h agents"},
  };
  for (const auto& [stats, line] : cases) EXPECT_EQ(DiaryRetroList::statsLine(JSON::parse(stats)), line) << stats;
}

}  // namespace
}  // namespace pendrel
