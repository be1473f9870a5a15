// A reload reads the clock, the current workday, the oldest date and the shown days' entries of a real ledger.
#include "app/ui/diary/core/diary_page_load.h"

#include <gtest/gtest.h>

#include <set>

#include "core/engine/base/day.h"
#include "core/engine/ledger/database.h"
#include "core/engine/ledger/schema.h"
#include "tests/support/temp_folder.h"

namespace pendrel {
namespace {

// 2026-03-16 12:00 UTC: workday 2026-03-16 under the default clock (UTC, cutoff 05:00).
const std::int64_t now = Day::parse("2026-03-16").midnight(TimeZone::utc()) + 12 * 3600000LL;

class DiaryPageLoadTest : public ::testing::Test {
 protected:
  DiaryPageLoadTest() {
    Database db = Schema::open(ledger);
    db.execute("INSERT INTO projects(name, kind) VALUES ('Atlas', 'internal'), ('Beacon', 'internal')");
    for (const char* day : {"2026-01-10", "2026-03-05", "2026-03-12"}) add(db, "Atlas", day);
    add(db, "Beacon", "2026-03-03");
  }
  static void add(Database& db, const std::string& project, const std::string& day) {
    db.execute("INSERT INTO diary_entries VALUES ('" + project + "', '" + day +
               "', '{\"start\": 0, \"end\": 1, \"timezone\": \"UTC\"}', 1, 1, '{\"headline\": \"On " + day +
               "\", \"summary\": \"s\"}', '{}')");
  }
  static void retro(Database& db, const std::optional<std::string>& project, const std::string& period) {
    db.execute("INSERT INTO diary_retros (project, period, revision, content, written_at) VALUES (?, ?, 1, ?, 1)",
               {project, period, "{\"headline\": \"H\", \"summary\": \"\"}"});
  }
  static std::string ids(const std::vector<DiaryRetro>& retros) {
    std::string text;
    for (const auto& r : retros) text += (text.empty() ? "" : " ") + r.id();
    return text;
  }
  std::vector<std::string> days(const std::vector<DiaryEntry>& entries) {
    std::vector<std::string> list;
    for (const auto& e : entries) list.push_back(e.project + " " + e.day);
    return list;
  }

  test::TempFolder folder;
  std::string ledger = folder / "ledger.sqlite";
};

TEST_F(DiaryPageLoadTest, ReadsTheShownDaysOfEveryProjectAndTheOldestDate) {
  const auto loaded = DiaryPageLoad::load({ledger, 14, std::nullopt, now});
  ASSERT_FALSE(loaded.error) << *loaded.error;
  EXPECT_EQ(loaded.currentDay, "2026-03-16");
  EXPECT_EQ(loaded.clock->cutoff, 300);
  EXPECT_EQ(loaded.oldest, std::optional<std::string>("2026-01-10"));
  EXPECT_EQ(days(*loaded.entries), (std::vector<std::string>{"Atlas 2026-03-12", "Atlas 2026-03-05", "Beacon 2026-03-03"}));
  EXPECT_EQ(loaded.presence, AgentPresence::Status::never());

  const auto wider = DiaryPageLoad::load({ledger, 70, std::nullopt, now});
  EXPECT_EQ(wider.entries->size(), 4u);
}

TEST_F(DiaryPageLoadTest, AtTheDaysScaleTheTimelineRowsComeWithTheEntriesUnderTheFilters) {
  const auto loaded = DiaryPageLoad::load({ledger, 14, "Atlas", now});
  ASSERT_FALSE(loaded.error) << *loaded.error;
  EXPECT_EQ(days(*loaded.shown), (std::vector<std::string>{"Atlas 2026-03-12", "Atlas 2026-03-05"}));
  std::vector<std::string> shownDays;
  for (const auto& row : *loaded.rows) {
    if (row.kind == DiaryTimeline::Row::Kind::day) shownDays.push_back(row.day);
  }
  EXPECT_EQ(shownDays, (std::vector<std::string>{"2026-03-12", "2026-03-05"}));
  EXPECT_EQ(loaded.rows->back().from, "2026-03-03");

  const auto months = DiaryPageLoad::load({ledger, 14, "Atlas", now, DiaryPeriod::Kind::month});
  EXPECT_FALSE(months.shown);
  EXPECT_FALSE(months.rows);
}

TEST_F(DiaryPageLoadTest, AFailureKeepsWhatTheEarlierStepsReadAndSaysWhy) {
  // The first load runs the ledger's one-time diary step; afterwards only reading the entries fails.
  ASSERT_FALSE(DiaryPageLoad::load({ledger, 14, std::nullopt, now}).error);
  Database db = Schema::open(ledger);
  db.execute("DROP TABLE diary_entries");
  db.execute("CREATE TABLE diary_entries (work_date TEXT)");
  const auto loaded = DiaryPageLoad::load({ledger, 14, std::nullopt, now});
  ASSERT_TRUE(loaded.error);
  EXPECT_EQ(loaded.error->rfind("Couldn\u2019t load the diary. ", 0), 0u) << *loaded.error;
  EXPECT_GT(loaded.error->size(), std::string("Couldn\u2019t load the diary. ").size());
  EXPECT_EQ(loaded.currentDay, "2026-03-16");
  ASSERT_TRUE(loaded.oldest);
  EXPECT_FALSE(*loaded.oldest);
  EXPECT_FALSE(loaded.entries);
  EXPECT_FALSE(loaded.presence);
}

TEST_F(DiaryPageLoadTest, APeriodScaleReadsTheFiltersRetrospectivesEveryWorkDateAndEachStatistics) {
  {
    Database db = Schema::open(ledger);
    retro(db, std::nullopt, "2026-03");
    retro(db, "Atlas", "2026-01");
    retro(db, "Beacon", "2026-03");
    retro(db, "Atlas", "2026-Q1");
    add(db, "Atlas", "someday");
  }
  using Kind = DiaryPeriod::Kind;
  struct Case {
    Kind kind;
    std::optional<std::string> project, client;
    std::string ids;
  };
  const Case cases[] = {
      {Kind::month, std::nullopt, std::nullopt, "/2026-03"},
      // A client filter reads every project's own; the page keeps those of its projects.
      {Kind::month, std::nullopt, "Acme", "Beacon/2026-03 Atlas/2026-01"},
      {Kind::month, "Atlas", std::nullopt, "Atlas/2026-01"},
      {Kind::month, "Atlas", "Acme", "Atlas/2026-01"},
      {Kind::quarter, std::nullopt, "Acme", "Atlas/2026-Q1"},
      {Kind::year, std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const auto loaded = DiaryPageLoad::load({ledger, 14, c.project, now, c.kind, c.client});
    ASSERT_FALSE(loaded.error) << *loaded.error;
    EXPECT_EQ(ids(*loaded.retros), c.ids);
    std::set<std::string> statsIds, retroIds;
    for (const auto& [id, stats] : *loaded.retroStats) statsIds.insert(id);
    for (const auto& r : *loaded.retros) retroIds.insert(r.id());
    EXPECT_EQ(statsIds, retroIds);
    EXPECT_EQ(loaded.entryDays,
              (DiaryRetroList::EntryDays{{"Atlas", {"2026-01-10", "2026-03-05", "2026-03-12", "someday"}},
                                         {"Beacon", {"2026-03-03"}}}));
    EXPECT_TRUE(loaded.presence);
  }
  const auto month = DiaryPageLoad::load({ledger, 14, std::nullopt, now, Kind::month, "Acme"});
  EXPECT_EQ(month.retroStats->at("Beacon/2026-03")["active_days"], JSON(1));
  EXPECT_EQ(month.retroStats->at("Atlas/2026-01")["from"], JSON("2026-01-01"));

  // The days scale reads none of it.
  const auto days = DiaryPageLoad::load({ledger, 14, std::nullopt, now});
  EXPECT_FALSE(days.retros || days.entryDays || days.retroStats);
}

TEST_F(DiaryPageLoadTest, AFailedRetrospectiveStepKeepsWhatTheStepsBeforeItRead) {
  ASSERT_FALSE(DiaryPageLoad::load({ledger, 14, std::nullopt, now}).error);
  Database db = Schema::open(ledger);
  retro(db, "Atlas", "2026-03");
  const DiaryPageLoad::Request request{ledger, 14, std::nullopt, now, DiaryPeriod::Kind::month, "Acme"};
  const auto load = [&] {
    DiaryPageLoad::Loaded loaded;
    EXPECT_ANY_THROW(DiaryPageLoad::loadRetros(db, request, loaded));
    return loaded;
  };
  // The statistics fail.
  db.execute("PRAGMA foreign_keys = OFF");
  db.execute("DROP TABLE focus_details");
  db.execute("DROP TABLE focus_blocks");
  auto loaded = load();
  EXPECT_EQ(ids(*loaded.retros), "Atlas/2026-03");
  EXPECT_EQ(loaded.entryDays->size(), 2u);
  EXPECT_FALSE(loaded.retroStats);
  // The work dates fail.
  db.execute("DROP TABLE diary_entries");
  db.execute("CREATE TABLE diary_entries (work_date TEXT)");
  loaded = load();
  EXPECT_TRUE(loaded.retros);
  EXPECT_FALSE(loaded.entryDays || loaded.retroStats);
  // The retrospectives fail.
  db.execute("DROP TABLE diary_retros");
  loaded = load();
  EXPECT_FALSE(loaded.retros || loaded.entryDays || loaded.retroStats);
}

TEST_F(DiaryPageLoadTest, PresenceIsAbsentWithoutALedgerAndReadOtherwise) {
  EXPECT_EQ(DiaryPageLoad::presence(folder / "missing.sqlite", std::nullopt, now), std::nullopt);
  EXPECT_EQ(DiaryPageLoad::presence(ledger, "Atlas", now), AgentPresence::Status::never());
}

}  // namespace
}  // namespace pendrel
